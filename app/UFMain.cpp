#include "app/UFMain.h"

#include <memory>
#include <string>

#include "app/Colors.h"
#include "app/Glyphs.h"
#include "app/MainGrid.h"
#include "app/UFDM.h"
#include "app/UFNastaveni.h"
#include "app/UFSplashLogo.h"
#include "app/UFTisk.h"
#include "app/UFVys.h"
#include "platform/daoengine/DaoEngine.h"
#include "platform/daoengine/DaoMessages.h"
#include "platform/gui/Application.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/Shell.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"

KAROMIL_IMPLEMENT_CLASS(TFMain, TForm)

TFMain* FMain = nullptr;

TFMain::TFMain(TComponent* owner) : TForm(owner) {
    TFormLoader l(this);
    SetName(UniqueFormName(owner, "FMain"));
    SetCaption("Program pro tisk vysvědčení KAROMIL");
    SetBounds(0, 0, 1024, 600);
    SetColor(clAppWindow);
    GetFont()->SetName("Arial");
    GetFont()->SetHeight(-17);
    SetPosition(poScreenCenter);
    OnCreate = [this](TObject* s) { FormCreate(s); };

    Panel2 = l.Add<TPanel>("Panel2", this);
    Panel2->SetAlign(alTop);
    Panel2->SetHeight(95);
    Panel2->SetColor(clAppWindow);
    Panel2->SetBevelOuter(bvNone);

    ShockwaveFlash1 = l.Add<TBannerControl>("ShockwaveFlash1", Panel2);
    ShockwaveFlash1->SetBounds(8, 4, 601, 85);
    ShockwaveFlash1->SetCursor(crHandPoint);

    const struct {
        TDBText** text;
        const char* name;
        const char* field;
        int top;
    } texts[] = {
        {&DBText1, "DBText1", "SkolaNazev", 6},
        {&DBText3, "DBText3", "SkolaAdr1", 28},
        {&DBText2, "DBText2", "SkolaAdr2", 50},
        {&DBText4, "DBText4", "IZO", 72},
    };
    for (const auto& t : texts) {
        TDBText* d = l.Add<TDBText>(t.name, Panel2);
        d->SetAutoSize(false);
        d->SetBounds(628, t.top, 388, 21);
        d->SetTransparent(true);
        d->SetDataField(t.field);
        l.Reference(d, "DM.DSPrefs", [d](TComponent* c) { d->SetDataSource(static_cast<TDataSource*>(c)); });
        *t.text = d;
    }

    Panel3 = l.Add<TPanel>("Panel3", this);
    Panel3->SetAlign(alTop);
    Panel3->SetHeight(60);
    Panel3->SetColor(clAppWindow);
    Panel3->SetBevelOuter(bvNone);

    int x = 8;
    auto button = [&](TBitBtn** slot, const char* name, const char* caption, const char* hint, int width,
                      TAppGlyph glyph, void (TFMain::*handler)(TObject*)) {
        TBitBtn* b = l.Add<TBitBtn>(name, Panel3);
        b->SetBounds(x, 8, width, 44);
        x += width + 6;
        b->SetCaption(caption);
        b->SetHint(hint);
        b->SetShowHint(true);
        b->SetParentFont(false);
        b->GetFont()->SetName("Arial");
        b->GetFont()->SetHeight(-17);
        b->GetFont()->SetStyle(TFontStyles{fsBold});
        b->SetTabStop(true);
        SetButtonGlyph(b, glyph);
        b->OnClick = [this, handler](TObject* s) { (this->*handler)(s); };
        *slot = b;
    };
    using G = TAppGlyph;
    button(&bNew, "bNew", "Nové", "Vložení nového záznamu", 100, G::New, &TFMain::bNewClick);
    button(&bEdit, "bEdit", "Oprava", "Oprava vybraného záznamu", 110, G::Edit, &TFMain::bEditClick);
    button(&bCopy, "bCopy", "Kopie", "Kopie vybraného záznamu", 100, G::Copy, &TFMain::bCopyClick);
    button(&bDelete, "bDelete", "Smazat", "Odstranění vybraného záznamu", 110, G::Delete, &TFMain::bDeleteClick);
    button(&bTisk, "bTisk", "Tisk", "Tisk vybraného záznamu", 90, G::Print, &TFMain::bTiskClick);
    button(&bNastaveni, "bNastaveni", "Nastavení", "Nastavení a definice programu", 130, G::Settings,
        &TFMain::bNastaveniClick);
    button(&bHelp, "bHelp", "", "Nápověda", 50, G::Help, &TFMain::bHelpClick);
    button(&bInfo, "bInfo", "Info", "O programu", 90, G::About, &TFMain::bInfoClick);
    x = GetClientWidth() - 8 - 110;  // "Konec" stands apart at the right end
    button(&BitBtn2, "BitBtn2", "Konec", "Ukončení programu", 110, G::Exit, &TFMain::bExitClick);

    // The list of cards, as app/MainGrid.cpp sets it up.
    TMainGridColumns columns;
    dxDBGrid1 = AddMainGrid(l, this, columns);
    dxDBGrid1SkolniRok = columns.SkolniRok;
    dxDBGrid1Trida = columns.Trida;
    dxDBGrid1Rocnik = columns.Rocnik;
    dxDBGrid1Jmeno = columns.Jmeno;
    dxDBGrid1Ucitel = columns.Ucitel;
    dxDBGrid1Column6 = columns.VzdelProgram;
    dxDBGrid1->OnDblClick = [this](TObject* s) { dxDBGrid1DblClick(s); };
    dxDBGrid1->WindowProc = [this](TMessage& m) { GridMessage(m); };
    l.Reference(
        dxDBGrid1, "DM.DSVys", [this](TComponent* c) { dxDBGrid1->SetDataSource(static_cast<TDataSource*>(c)); });

    l.Finish();
}

TFMain::~TFMain() {
    // The grid's window goes after this window's part of it: its last messages are its own.
    if (dxDBGrid1) dxDBGrid1->WindowProc = nullptr;
    if (FMain == this) FMain = nullptr;
}

// The movie control cannot run here: the banner shows a picture beside the program or nothing.
// It never asks whether the machine is online and never loads anything from the network.
void TFMain::FormCreate(TObject*) {
    ShockwaveFlash1->SetMovie(ProgramDir() + "banner1.swf");
    ShockwaveFlash1->LoadLocalPicture(ProgramDir());
}

void TFMain::bNewClick(TObject*) {
    std::unique_ptr<TFVys> editor = MakeDialog<TFVys>(this);
    DM->QVys->Insert();
    DM->QVys->FieldByName("ReportFront")->SetAsString(DM->QPrefs->FieldByName("DefaultReportFront")->GetAsString());
    DM->QVys->FieldByName("ReportBack")->SetAsString(DM->QPrefs->FieldByName("DefaultReportBack")->GetAsString());
    // The duplicate's templates too: the school's defaults for them would otherwise never reach a card.
    DM->QVys->FieldByName("ReportOpisFront")
        ->SetAsString(DM->QPrefs->FieldByName("DefaultReportOpisFront")->GetAsString());
    DM->QVys->FieldByName("ReportOpisBack")
        ->SetAsString(DM->QPrefs->FieldByName("DefaultReportOpisBack")->GetAsString());
    editor->ShowModal();
}

// Sound: the commands act on the highlighted card only; with a filter that lists no card there is
// none, and acting on the table's hidden current card would edit, copy or print a card the list
// does not show.
bool TFMain::CardListed() { return !DM->QVys->IsEmpty() && dxDBGrid1->Count() > 0; }

// Sound: another program may have changed the database since the list was read: deleted the
// highlighted card, changed its fields or its class, added cards. A command on the list as read
// would edit, copy or print values no longer stored, or a card that is gone, and a filter would
// choose among stale rows. Before a command acts, the list is read again where the database
// changed (one cheap question where it did not), keeping the highlighted card; the command then
// acts on that card with its stored values, or says why not and does nothing.
bool TFMain::ReadCardToActOn() {
    return CardListed() && (!DM->CardsChangedElsewhere() || ReadListedCard(DM->CurrentCard()));
}

bool TFMain::ReadListedCard(const Variant& id) {
    if (DM->ReadCardAsStored(id) && dxDBGrid1->FindNodeByKey(id)) return true;
    // The table goes back to the highlighted row's card: the commands act on what the list shows.
    if (auto* focused = dynamic_cast<TdxDBTreeListControlNode*>(dxDBGrid1->GetFocusedNode()))
        DM->GoToCard(focused->KeyValue);
    DM->SayCardNotAtHand(id);
    return false;
}

void TFMain::GridMessage(TMessage& m) {
    if ((m.Msg == WM_LBUTTONDOWN || m.Msg == WM_LBUTTONDBLCLK) && AnswerPressOnChangedList(m)) return;
    dxDBGrid1->WndProc(m);
}

Variant TFMain::CardAt(TPoint p) {
    TdxTreeListHitInfo hit;
    dxDBGrid1->GetHitInfo(p, hit);
    auto* node = dynamic_cast<TdxDBTreeListControlNode*>(hit.Node);
    return node ? node->KeyValue : Variant::Null();
}

// Sound: a press when another program changed the database reads the list again before the grid
// acts on it: a drop-down opened on the list as read offers values no card holds any more and
// filters stale rows, and a header sorts them. A press on a row means the card that row showed;
// the reread moves the rows under the pointer, so the card is highlighted where its row now
// stands, and the second press of a double click opens it, not the card that moved under the
// pointer meanwhile. A card another program deleted says so and opens nothing.
bool TFMain::AnswerPressOnChangedList(TMessage& m) {
    const TPoint at = PointFromLParam(m.LParam);
    const bool dbl = m.Msg == WM_LBUTTONDBLCLK;
    Variant card = dbl && at == FPressedAt ? FPressedCard : Variant::Null();
    FPressedCard = Variant::Null();
    FPressedAt = TPoint{-1, -1};
    const bool changed = DM->CardsChangedElsewhere();
    if (!changed && card.IsNull()) return false;
    if (changed) {
        if (card.IsNull()) card = CardAt(at);
        const Variant highlighted = DM->CurrentCard();
        DM->ReopenCards(card.IsNull() ? highlighted : card);
        if (card.IsNull()) return false;  // beside the rows: the grid acts on the list read again
        // The row pressed is gone: the highlight stays where it was, where that card is listed.
        if (!dxDBGrid1->FindNodeByKey(card) && !highlighted.IsNull() && dxDBGrid1->FindNodeByKey(highlighted))
            DM->GoToCard(highlighted);
    }
    if (!dbl) {
        FPressedCard = card;
        FPressedAt = at;
    }
    if (!dxDBGrid1->FindNodeByKey(card)) {
        if (dbl) DM->SayCardNotAtHand(card);
        return true;
    }
    DM->GoToCard(card);
    if (dxDBGrid1->CanFocus()) dxDBGrid1->SetFocus();
    if (dbl) dxDBGrid1DblClick(dxDBGrid1);
    return true;
}

void TFMain::bEditClick(TObject*) {
    if (!ReadCardToActOn()) return;
    std::unique_ptr<TFVys> editor = MakeDialog<TFVys>(this);
    DM->QVys->Edit();
    editor->ShowModal();
}

void TFMain::dxDBGrid1DblClick(TObject* sender) { bEditClick(sender); }

// Sound: the list is read again and the copy becomes the current card, so that the next
// "Oprava" edits the copy; with the table's first row left current it would edit another pupil.
void TFMain::bCopyClick(TObject*) {
    if (!ReadCardToActOn()) return;
    // Reopened and moved to the copy before the grid hears of it: it reads the cards once.
    DM->ReopenCards(CopyVysRecord());
}

// Copies the current card field by field (both tables list the same columns in the same order).
// The record key is numbered by the database, so fields that cannot be written are left out on
// purpose; any other failure abandons the copy and says so, instead of saving a partial copy.
// Sound: a column the card stores without a value is left unwritten, so that the copy has none
// either; written, a Null would become '' in a text that takes empty texts and No in a Yes/No
// column, and the copy would not match what the original matches.
Variant TFMain::CopyVysRecord() {
    TKDaoTable* src = DM->QVys;
    TKDaoTable* dst = DM->QTemp;
    dst->Open();
    Variant copy = Variant::Null();
    try {
        dst->Insert();
        for (int i = 0; i < src->FieldCount(); ++i) {
            TField* to = dst->Fields()->Fields(i);
            if (to->DataType() == ftAutoInc || to->ReadOnly() || !to->CanModify()) continue;
            if (src->StoresNull(src->Fields()->Fields(i))) continue;
            // An empty text read as no value is written as such: stored as '' again.
            to->SetAsVariant(src->Fields()->Fields(i)->GetAsVariant());
        }
        dst->Post();
        copy = dst->FieldByName("ID")->GetAsVariant();
    } catch (const Exception&) {
        try {
            dst->Cancel();
        } catch (const Exception&) {}
        Application->MessageBox("Kopírovaný záznam se nepodařilo uložit!", "Chyba ?", MB_ICONSTOP | MB_DEFBUTTON2);
    }
    dst->Close();
    return copy;
}

void TFMain::bDeleteClick(TObject*) {
    if (!ReadCardToActOn()) return;
    const std::string name = DM->QVys->FieldByName("Jmeno")->GetAsString();
    const bool yes = DM->MessageYesNo("", "Přejete si opravdu smazat vysvědčení " + name + "?", clRed, clYellow) ==
        mrYes;
    // Deleted and reopened before the grid hears of it: it reads the cards once, not once for
    // the delete and again for the reopen.
    TKDaoTable* cards = DM->QVys;
    cards->DisableControls();
    TryFinally(
        [&] {
            if (yes) cards->Delete();
            DM->ReopenCards();
        },
        [cards] { cards->EnableControls(); });
}

// The print window is made for the current card and freed when it closes.
void TFMain::bTiskClick(TObject*) {
    if (!ReadCardToActOn()) return;
    std::unique_ptr<TFTisk> print = MakeDialog<TFTisk>(this);
    print->ShowModal();
}

void TFMain::bNastaveniClick(TObject*) {
    std::unique_ptr<TFNastaveni> settings = MakeDialog<TFNastaveni>(this);
    DM->QPrefs->Edit();
    settings->ShowModal();
}

// The help page lives with the user's data, or beside the program; never relative to whatever
// folder a file dialog last left the process in.
std::string TFMain::HelpFile() {
    const std::string name = "karomil.htm";
    if (DM) {
        const std::string inData = DM->DataFolder() + name;
        if (FileExists(inData)) return inData;
    }
    return ProgramDir() + name;
}

// A missing page or no program to show it is said to the user, not only on the terminal.
void TFMain::bHelpClick(TObject*) {
    const std::string file = HelpFile();
    if (!FileExists(file)) {
        DM->MessageOk("Nápověda",
            "Soubor nápovědy „karomil.htm“ chybí.\nHledán ve složce dat i ve složce programu:\n" + file, clRed,
            clYellow);
        return;
    }
    const std::string why = ShellOpenDocument(file);
    if (!why.empty())
        DM->MessageOk(
            "Nápověda", "Nápovědu „karomil.htm“ se nepodařilo otevřít: " + why + ".\n" + file, clRed, clYellow);
}

void TFMain::bInfoClick(TObject*) {
    std::unique_ptr<TFSplashLogo> about = MakeDialog<TFSplashLogo>(this);
    about->ShowModal();
}

void TFMain::bExitClick(TObject*) { Close(); }
