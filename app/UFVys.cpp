/*
 * Edits one report card, the current row of DM->QVys, through data-aware controls on three tabs.
 * The front tab has a conduct row and 19 subject rows, each with a print flag and grades for both
 * halves. The back tab has eight optional subjects with grades, missed hours, evaluations and
 * closing lines. The third tab holds the four template paths. Every control receives DM.DSVys only
 * when the loader finishes at the end of the constructor. Column buttons clear, cross out or fill
 * the fields that ColumnFields names. OK checks the teacher and posts, retrying on a locked
 * database; Storno and closing the window cancel the edit.
 */
#include "app/UFVys.h"

#include <memory>

#include "app/Colors.h"
#include "app/Glyphs.h"
#include "app/UFDM.h"
#include "app/UFSelProskrt.h"
#include "platform/daoengine/DaoErrors.h"
#include "platform/rtl/Strings.h"

KAROMIL_IMPLEMENT_CLASS(TFVys, TForm)

namespace {

// Both strings are UTF-8. The em dash takes three bytes and the soft hyphen two, so byte lengths
// differ from character counts.
const std::string kEmDash = "\u2014";
const std::string kSoftHyphen = "\u00AD";

// Concatenates s n times; n of zero or less gives an empty string. For example, Repeat(kEmDash, 6)
// gives six em dashes, 18 bytes.
std::string Repeat(const std::string& s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
}

// The conduct row's choices for the first half (true) and the second half (false). The two lists
// differ in their blank entry ("  " against " ") and in how many soft hyphens precede the six em
// dashes (7 against 5). Both are built once, so the returned references stay valid.
const std::vector<std::string>& ConductItems(bool firstHalf) {
    static const std::vector<std::string> a = {
        "velmi dobré", "uspokojivé", "neuspokojivé", "  ", Repeat(kSoftHyphen, 7) + Repeat(kEmDash, 6)};
    static const std::vector<std::string> b = {
        "velmi dobré", "uspokojivé", "neuspokojivé", " ", Repeat(kSoftHyphen, 5) + Repeat(kEmDash, 6)};
    return firstHalf ? a : b;
}

// The last entry equals CrossOutText, so a crossed-out subject grade shows as one of the combo's
// own items.
const std::vector<std::string>& SubjectGradeItems() {
    static const std::vector<std::string> items = {
        "výborný", "chvalitebný", "dobrý", "dostatečný", "nedostatečný", " ", Repeat(kEmDash, 6)};
    return items;
}

// The optional subjects add the two work-based entries, and their last entry is 17 ASCII hyphens
// rather than em dashes.
const std::vector<std::string>& OptionalGradeItems() {
    static const std::vector<std::string> items = {"výborný", "chvalitebný", "dobrý", "dostatečný", "nedostatečný",
        "pracoval(a) úspěšně", "pracoval(a)", " ", std::string(17, '-')};
    return items;
}

// Edit or insert means the row holds changes that are neither posted nor cancelled; FormClose
// relies on this.
bool Editing(TDataSet* d) { return d->State() == dsEdit || d->State() == dsInsert; }

// Builds the controls of one window; every data-aware control names DM's data sources, which
// are fixed up by name when the loader finishes.
struct TBuilder {
    TFormLoader& L;
    // One counter serves every auto-named kind. For example, the first label is "Label1", and a
    // group made after five labels is "GroupBox6", not "GroupBox1".
    int Counter = 0;

    std::string AutoName(const char* kind) { return std::string(kind) + std::to_string(++Counter); }

    // Transparent, so a label placed in a group or tab shows that parent's background.
    TLabel* Label(TWinControl* parent, const std::string& caption, int x, int y) {
        TLabel* t = L.Add<TLabel>(AutoName("Label"), parent);
        t->SetLeft(x);
        t->SetTop(y);
        t->SetCaption(caption);
        t->SetTransparent(true);
        return t;
    }
    // The setter runs only when the loader finishes and resolves "DM.DSVys". Each caller's lambda
    // captures its own control by value.
    void BindVys(TComponent* holder, std::function<void(TDataSource*)> set) {
        L.Reference(holder, "DM.DSVys", [set](TComponent* c) { set(static_cast<TDataSource*>(c)); });
    }
    // The component name and the field are given separately. Most callers pass the field name for
    // both, and every edit is 23 pixels high.
    TDBEdit* Edit(TWinControl* parent, const std::string& name, const std::string& field, int x, int y, int w) {
        TDBEdit* e = L.Add<TDBEdit>(name, parent);
        e->SetBounds(x, y, w, 23);
        e->SetDataField(field);
        e->SetTabStop(true);
        BindVys(e, [e](TDataSource* s) { e->SetDataSource(s); });
        return e;
    }
    // The memo is named after its field, so each field can have only one memo on the form.
    TDBMemo* Memo(TWinControl* parent, const std::string& field, int x, int y, int w, int h) {
        TDBMemo* m = L.Add<TDBMemo>(field, parent);
        m->SetBounds(x, y, w, h);
        m->SetDataField(field);
        m->SetScrollBars(ssVertical);
        m->SetTabStop(true);
        BindVys(m, [m](TDataSource* s) { m->SetDataSource(s); });
        return m;
    }
    // The combo writes the chosen "Nazev" of the subject list into field. It needs two references:
    // DM.DSVys for the card and DM.DSPredmety for the list.
    TRxDBLookupCombo* Subject(TWinControl* parent, const std::string& field, int x, int y, int w) {
        TRxDBLookupCombo* c = L.Add<TRxDBLookupCombo>("RxDBLookupCombo" + field, parent);
        c->SetBounds(x, y, w, 23);
        c->SetDataField(field);
        c->SetLookupField("Nazev");
        c->SetLookupDisplay("Nazev");
        c->SetDropDownCount(15);
        c->SetTabStop(true);
        BindVys(c, [c](TDataSource* s) { c->SetDataSource(s); });
        L.Reference(c, "DM.DSPredmety", [c](TComponent* s) { c->SetLookupSource(static_cast<TDataSource*>(s)); });
        return c;
    }
    // The field receives the strings "True" and "False", not a boolean.
    TDBCheckBox* Check(TWinControl* parent, const std::string& field, const std::string& caption, int x, int y, int w) {
        TDBCheckBox* c = L.Add<TDBCheckBox>("DBCheckBox" + field, parent);
        c->SetBounds(x, y, w, 21);
        c->SetCaption(caption);
        c->SetDataField(field);
        c->SetValueChecked("True");
        c->SetValueUnchecked("False");
        c->SetTabStop(true);
        BindVys(c, [c](TDataSource* s) { c->SetDataSource(s); });
        return c;
    }
    // The items are only the combo's drop-down entries. The field keeps whatever text the user
    // types or a handler writes.
    TDBComboBox* Grade(
        TWinControl* parent, const std::string& field, const std::vector<std::string>& items, int x, int y, int w) {
        TDBComboBox* c = L.Add<TDBComboBox>("DBComboBox" + field, parent);
        c->SetBounds(x, y, w, 23);
        c->SetDataField(field);
        for (const std::string& item : items) c->GetItems()->Add(item);
        c->SetTabStop(true);
        BindVys(c, [c](TDataSource* s) { c->SetDataSource(s); });
        return c;
    }
    // The hint shows only when it is non-empty. Buttons start outside the tab order, and the
    // callers that want Tab to reach one switch it on afterwards.
    TBitBtn* Button(TWinControl* parent, const std::string& name, const std::string& caption, const std::string& hint,
        int x, int y, int w, int h = 24) {
        TBitBtn* b = L.Add<TBitBtn>(name, parent);
        b->SetBounds(x, y, w, h);
        b->SetCaption(caption);
        b->SetHint(hint);
        b->SetShowHint(!hint.empty());
        b->SetTabStop(false);
        return b;
    }
    // The group takes its parent's colour, so on a tab it matches the sheet rather than the
    // window.
    TGroupBox* Group(TWinControl* parent, const std::string& caption, int x, int y, int w, int h) {
        TGroupBox* g = L.Add<TGroupBox>(AutoName("GroupBox"), parent);
        g->SetBounds(x, y, w, h);
        g->SetCaption(caption);
        g->SetColor(parent->GetColor());
        return g;
    }
};

// Column geometry of the front and back tabs.
constexpr int kSubjectX = 8, kSubjectW = 290;
// Grade column A spans 354 to 599 and B spans 607 to 852, leaving an 8-pixel gap between them.
constexpr int kGradeAX = 354, kGradeBX = 607, kGradeW = 245;
// The front tab's larger font needs wider column buttons and grade columns wide enough for the
// heading beside them: its subject column gives way.
constexpr int kFrontSubjectW = 250, kFrontCheckX = 264, kFrontGradeAX = 306, kFrontGradeBX = 584, kFrontGradeW = 270;
// The cross button stands flush with the column's right edge and the clear button 2 pixels left of
// it. For grade column A on the front tab (right edge 576), cross starts at 476 and clear at 450.
constexpr int kFrontCrossW = 100, kFrontClearW = 24;
// The column buttons stand at the right end of their column, beside (never over) its heading.
constexpr int kCrossW = 92, kClearW = 22;

}  // namespace

// Six em dashes, identical to the last entry of SubjectGradeItems.
const std::string TFVys::CrossOutText = Repeat(kEmDash, 6);

// An empty first is skipped. For example, ("ZnamkaChovA", "Znamka", 19, "A") gives ZnamkaChovA,
// Znamka1A … Znamka19A, 20 names, while ("", "NZnamka", 8, "B") gives NZnamka1B … NZnamka8B. A
// count of zero or less leaves only first.
std::vector<std::string> TFVys::ColumnFields(
    const std::string& first, const std::string& prefix, int count, const std::string& suffix) {
    std::vector<std::string> fields;
    if (!first.empty()) fields.push_back(first);
    for (int i = 1; i <= count; ++i) fields.push_back(prefix + std::to_string(i) + suffix);
    return fields;
}

// Controls are created first and bound to DM's data sources in l.Finish, so nothing here may read
// a control's data before that call.
TFVys::TFVys(TComponent* owner) : TForm(owner) {
    TFormLoader l(this);
    TBuilder b{l};
    SetName(UniqueFormName(owner, "FVys"));
    SetCaption("Vysvědčení");
    SetBorderStyle(bsDialog);
    SetClientWidth(895);
    SetClientHeight(758);
    SetColor(clAppWindow);
    GetFont()->SetName("Arial");
    GetFont()->SetHeight(-14);
    GetFont()->SetCharset(238);
    SetPosition(poOwnerFormCenter);
    GetVertScrollBar()->Smooth = true;
    GetVertScrollBar()->Tracking = true;
    // Routes every close, including the window manager's, through FormClose.
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };

    PageControl1 = l.Add<TPageControl>("PageControl1", this);
    PageControl1->SetBounds(8, 10, 869, 685);
    PageControl1->SetTabStop(true);

    // --- front side
    TSStrana1 = l.Add<TTabSheet>("TSStrana1");
    // The sheet is created without a parent and joins the page control here.
    TSStrana1->SetPageControl(PageControl1);
    TSStrana1->SetCaption("Přední strana");
    TSStrana1->SetParentFont(false);
    TSStrana1->GetFont()->SetName("MS Sans Serif");
    TSStrana1->GetFont()->SetHeight(-15);
    {
        // Each edit's label shows the field name itself, 17 pixels above the edit, and the edit is
        // named after its field.
        const struct {
            const char* field;
            int x, y, w;
        } edits[] = {
            {"SkolniRok", 8, 22, 100},
            {"Trida", 116, 22, 120},
            {"Rocnik", 244, 22, 60},
            {"Jmeno", 312, 22, 400},
            {"CisloTV", 720, 22, 60},
            {"DatumNar", 8, 68, 120},
            {"RodneCislo", 136, 68, 150},
            {"MistoNar", 294, 68, 300},
        };
        for (const auto& e : edits) {
            b.Label(TSStrana1, e.field, e.x, e.y - 17);
            b.Edit(TSStrana1, e.field, e.field, e.x, e.y, e.w);
        }
        SoucastiListB = b.Check(TSStrana1, "SoucastiListB", "Součástí vysvědčení je list B", 612, 70, 240);

        b.Label(TSStrana1, "Předmět", kSubjectX, 98);
        b.Label(TSStrana1, "Tisk", kFrontCheckX, 98);
        b.Label(TSStrana1, "Známka 1.pololetí", kFrontGradeAX, 98);
        b.Label(TSStrana1, "Známka 2.pololetí", kFrontGradeBX, 98);
        // Places a column's two buttons at its right edge, both at y 92. The handlers are member
        // pointers so one lambda serves all three columns.
        auto columnButtons = [&](int right, TBitBtn** clear, const char* clearName, TBitBtn** cross,
                                 const char* crossName, const char* crossHint, void (TFVys::*onClear)(TObject*),
                                 void (TFVys::*onCross)(TObject*)) {
            *cross = b.Button(TSStrana1, crossName, "Proškrtnout", crossHint, right - kFrontCrossW, 92, kFrontCrossW);
            *clear = b.Button(TSStrana1, clearName, "X", "Vymaže všechny známky",
                right - kFrontCrossW - 2 - kFrontClearW, 92, kFrontClearW);
            (*clear)->OnClick = [this, onClear](TObject* s) { (this->*onClear)(s); };
            (*cross)->OnClick = [this, onCross](TObject* s) { (this->*onCross)(s); };
        };
        // The subject column's right edge is 8 + 250 = 258. Its "Proškrtnout" button fills empty
        // subject rows through FillSubjects rather than crossing them out.
        columnButtons(kSubjectX + kFrontSubjectW, &BitBtn17, "BitBtn17", &BitBtn8, "BitBtn8",
            "Proškrtne nevyplněné předměty", &TFVys::BitBtn17Click, &TFVys::BitBtn8Click);
        columnButtons(kFrontGradeAX + kFrontGradeW, &BitBtn12, "BitBtn12", &BitBtn6, "BitBtn6",
            "Proškrtne nevyplněné známky", &TFVys::BitBtn12Click, &TFVys::BitBtn6Click);
        columnButtons(kFrontGradeBX + kFrontGradeW, &BitBtn13, "BitBtn13", &BitBtn7, "BitBtn7",
            "Proškrtne nevyplněné známky", &TFVys::BitBtn13Click, &TFVys::BitBtn7Click);

        // Each list has 20 names: index 0 is the conduct row and indices 1 to 19 are subjects. The
        // loop below indexes all four by row.
        const auto subjects = ColumnFields("Chovani", "Predmet", 19, "");
        const auto flags = ColumnFields("CHovaniTisk", "Predmet", 19, "Tisk");
        const auto gradesA = ColumnFields("ZnamkaChovA", "Znamka", 19, "A");
        const auto gradesB = ColumnFields("ZnamkaChovB", "Znamka", 19, "B");
        // Rows 0 to 19 inclusive, 26 pixels apart, so the last row stands at y 614. The control
        // vectors are filled in row order, so an index equals a row.
        for (int row = 0; row <= 19; ++row) {
            const int y = 120 + row * 26;
            const size_t i = size_t(row);
            SubjectCombos.push_back(b.Subject(TSStrana1, subjects[i], kSubjectX, y, kFrontSubjectW));
            // The check box is offset 10 pixels into its "Tisk" column.
            PrintChecks.push_back(b.Check(TSStrana1, flags[i], "", kFrontCheckX + 10, y + 1, 24));
            // Only row 0 takes the conduct lists. Every subject row shares SubjectGradeItems.
            GradesA.push_back(b.Grade(TSStrana1, gradesA[i], row == 0 ? ConductItems(true) : SubjectGradeItems(),
                kFrontGradeAX, y, kFrontGradeW));
            GradesB.push_back(b.Grade(TSStrana1, gradesB[i], row == 0 ? ConductItems(false) : SubjectGradeItems(),
                kFrontGradeBX, y, kFrontGradeW));
        }
    }

    // --- back side
    TSStrana2 = l.Add<TTabSheet>("TSStrana2");
    TSStrana2->SetPageControl(PageControl1);
    TSStrana2->SetCaption("Zadní strana");
    {
        b.Label(TSStrana2, "Nepovinný předmět, zájm. útvar", kSubjectX, 10);
        b.Label(TSStrana2, "Známka 1.pololetí", kGradeAX, 10);
        b.Label(TSStrana2, "Známka 2.pololetí", kGradeBX, 10);
        auto columnButtons = [&](int right, TBitBtn** clear, const char* clearName, TBitBtn** cross,
                                 const char* crossName, const char* crossHint, void (TFVys::*onClear)(TObject*),
                                 void (TFVys::*onCross)(TObject*)) {
            *cross = b.Button(TSStrana2, crossName, "Proškrtnout", crossHint, right - kCrossW, 4, kCrossW);
            *clear = b.Button(
                TSStrana2, clearName, "X", "Vymaže všechny známky", right - kCrossW - 2 - kClearW, 4, kClearW);
            (*clear)->OnClick = [this, onClear](TObject* s) { (this->*onClear)(s); };
            (*cross)->OnClick = [this, onCross](TObject* s) { (this->*onCross)(s); };
        };
        // The heading of the subject column is long: its buttons go past the grade column's left edge.
        columnButtons(kGradeAX - 8, &BitBtn16, "BitBtn16", &BitBtn9, "BitBtn9", "Proškrtne nevyplněné předměty",
            &TFVys::BitBtn16Click, &TFVys::BitBtn9Click);
        // Grade column A's right edge is 354 + 245 = 599, so its cross button starts at 507 and
        // its clear button at 483.
        columnButtons(kGradeAX + kGradeW, &BitBtn14, "BitBtn14", &BitBtn10, "BitBtn10", "Proškrtne nevyplněné známky",
            &TFVys::BitBtn14Click, &TFVys::BitBtn10Click);
        columnButtons(kGradeBX + kGradeW, &BitBtn15, "BitBtn15", &BitBtn11, "BitBtn11", "Proškrtne nevyplněné známky",
            &TFVys::BitBtn15Click, &TFVys::BitBtn11Click);
        // No leading field here: each list holds exactly the eight optional rows.
        const auto subjects = ColumnFields("", "NPredmet", 8, "");
        const auto gradesA = ColumnFields("", "NZnamka", 8, "A");
        const auto gradesB = ColumnFields("", "NZnamka", 8, "B");
        // Rows stand at y 32 to 214, which leaves room above the hours groups at 248.
        for (size_t i = 0; i < 8; ++i) {
            const int y = 32 + int(i) * 26;
            OptionalCombos.push_back(b.Subject(TSStrana2, subjects[i], kSubjectX, y, kSubjectW));
            OptionalGradesA.push_back(b.Grade(TSStrana2, gradesA[i], OptionalGradeItems(), kGradeAX, y, kGradeW));
            OptionalGradesB.push_back(b.Grade(TSStrana2, gradesB[i], OptionalGradeItems(), kGradeBX, y, kGradeW));
        }

        // Two groups side by side, each 414 wide, at x 8 and x 430. Every field name is written
        // out per half.
        const struct {
            const char* caption;
            const char* oml;
            const char* neoml;
            int x;
        } hours[] = {
            {"Zameškané hodiny první pololetí", "ZamHodinyOmlA", "ZamHodinyNeomlA", 8},
            {"Zameškané hodiny druhé pololetí", "ZamHodinyOmlB", "ZamHodinyNeomlB", 430},
        };
        for (const auto& h : hours) {
            // The labels and edits below are placed relative to the group, not the tab.
            TGroupBox* g = b.Group(TSStrana2, h.caption, h.x, 248, 414, 58);
            b.Label(g, "Omluvené", 12, 26);
            b.Edit(g, h.oml, h.oml, 92, 22, 80);
            b.Label(g, "Neomluvené", 200, 26);
            b.Edit(g, h.neoml, h.neoml, 296, 22, 80);
        }
        b.Label(TSStrana2, "Celkové hodnocení první pololetí", 8, 314);
        b.Edit(TSStrana2, "CelkHodnA", "CelkHodnA", 8, 332, 414);
        b.Label(TSStrana2, "Celkové hodnocení druhé pololetí", 430, 314);
        b.Edit(TSStrana2, "CelkHodnB", "CelkHodnB", 430, 332, 414);
        b.Label(TSStrana2, "Pochvaly a jiná ocenění první pololetí", 8, 362);
        b.Memo(TSStrana2, "PochvalyA", 8, 380, 414, 56);
        b.Label(TSStrana2, "Pochvaly a jiná ocenění druhé pololetí", 430, 362);
        b.Memo(TSStrana2, "PochvalyB", 430, 380, 414, 56);

        // Two edits and three labels form one sentence across the line, the edits standing between
        // the labels.
        b.Label(TSStrana2, "Splnil", 8, 450);
        b.Edit(TSStrana2, "SplnilLet", "SplnilLet", 56, 446, 60);
        b.Label(TSStrana2, "let/rok", 124, 450);
        b.Edit(TSStrana2, "LetDochazky", "LetDochazky", 180, 446, 60);
        b.Label(TSStrana2, "povinné školní docházky", 248, 450);

        b.Label(TSStrana2, "Vzdělávání se uskutečnilo podle vzdělávacího programu", 8, 480);
        b.Memo(TSStrana2, "VzdelProgram", 8, 498, 836, 44);
        b.Label(TSStrana2, "Doložka o získání stupně základního vzdělání", 8, 550);
        b.Edit(TSStrana2, "Dolozka", "Dolozka", 8, 568, 836);
        // One "V … Dne …" line per half, 28 pixels apart.
        const struct {
            const char* v;
            const char* dne;
            int y;
        } places[] = {{"VA", "DneA", 600}, {"VB", "DneB", 628}};
        for (const auto& p : places) {
            b.Label(TSStrana2, "V", 8, p.y + 4);
            b.Edit(TSStrana2, p.v, p.v, 28, p.y, 300);
            b.Label(TSStrana2, "Dne", 344, p.y + 4);
            b.Edit(TSStrana2, p.dne, p.dne, 380, p.y, 200);
        }
    }

    // --- print settings
    TabSheet1 = l.Add<TTabSheet>("TabSheet1");
    TabSheet1->SetPageControl(PageControl1);
    TabSheet1->SetCaption("Nastavení tisku");
    {
        // The leading blank lines push the text down inside the label's own box.
        TLabel* note = b.Label(TabSheet1,
            "\n\n"
            "Tiskový formulář definuje vzhled tisku údajů vysvědčení. \n"
            "U každého vysvědčení musí být nastaven. \n"
            "V dialogovém okně TISK můžete tiskový formulář upravit. \n"
            "Doporučujeme uložit již funkční formulář pod novým jménem volbou Uložit Jako ...\n"
            "a potom teprve ho upravovat. Podrobnosti viz Nápověda k programu.",
            8, 8);
        // Without autosize the label keeps its 845 × 170 box, so taCenter centres each line across
        // the whole tab.
        note->SetAutoSize(false);
        note->SetBounds(8, 8, 845, 170);
        note->SetAlignment(taCenter);
        note->SetParentFont(false);
        note->GetFont()->SetName("Arial");
        note->GetFont()->SetHeight(-17);

        struct TTemplateLine {
            TDBEdit** edit;
            const char* editName;
            const char* field;
            TBitBtn** button;
            const char* buttonName;
            const char* caption;
            void (TFVys::*handler)(TObject*);
        };
        // Each group holds the opis line first and then the plain one. Their tops are 26 and 86,
        // each edit sits 20 pixels below its caption, and each button sits 17 pixels below it.
        auto group = [&](const char* caption, int y, TTemplateLine opis, TTemplateLine plain) {
            TGroupBox* g = b.Group(TabSheet1, caption, 8, y, 845, 150);
            int top = 26;
            for (const TTemplateLine& line : {opis, plain}) {
                b.Label(g, line.caption, 16, top);
                *line.edit = b.Edit(g, line.editName, line.field, 16, top + 20, 630);
                *line.button = b.Button(g, line.buttonName, "Vybrat formulář", "", 660, top + 17, 170, 30);
                (*line.button)->SetTabStop(true);
                // Unlike the column buttons, these are given a glyph and a place in the tab order.
                SetButtonGlyph(*line.button, TAppGlyph::Open);
                // The member pointer is copied out so the click lambda holds its own value rather
                // than a reference into the loop's list, which ends with this call.
                auto handler = line.handler;
                (*line.button)->OnClick = [this, handler](TObject* s) { (this->*handler)(s); };
                top += 60;
            }
        };
        // The groups are 150 high, so the back group at 360 leaves a 20-pixel gap.
        group("Přední strana", 190,
            {&Form1o, "Form1o", "ReportOpisFront", &BitBtn5, "BitBtn5", "Formulář pro tisk OPISU přední strany",
                &TFVys::BitBtn5Click},
            {&Form1, "Form1", "ReportFront", &BitBtn3, "BitBtn3", "Formulář pro tisk přední strany",
                &TFVys::BitBtn3Click});
        group("Zadní strana", 360,
            {&Form2o, "Form2o", "ReportOpisBack", &bLoad, "bLoad", "Formulář pro tisk OPISU zadní strany",
                &TFVys::bLoadClick},
            {&Form2, "Form2", "ReportBack", &BitBtn4, "BitBtn4", "Formulář pro tisk zadní strany",
                &TFVys::BitBtn4Click});
    }
    // The window always opens on the front tab, whatever page was active when the sheets were
    // added.
    PageControl1->SetActivePage(TSStrana1);

    // --- below the tabs
    LabelUcitel = b.Label(this, "Zapsal (učitel)", 10, 702);
    Ucitel = b.Edit(this, "Ucitel", "Ucitel", 10, 722, 300);
    // Its mrCancel ends the modal loop after BitBtn1Click has cancelled the edit.
    BitBtn1 = b.Button(this, "BitBtn1", "Storno", "", 600, 712, 130, 36);
    BitBtn1->SetTabStop(true);
    BitBtn1->SetModalResult(mrCancel);
    SetButtonGlyph(BitBtn1, TAppGlyph::Cancel);
    BitBtn1->OnClick = [this](TObject* s) { BitBtn1Click(s); };
    // No modal result is set: the window closes only through Close() in BitBtn2Click, after a
    // successful post.
    BitBtn2 = b.Button(this, "BitBtn2", "OK", "", 746, 712, 130, 36);
    SetButtonGlyph(BitBtn2, TAppGlyph::Ok);
    BitBtn2->SetTabStop(true);
    BitBtn2->SetDefault(true);
    BitBtn2->OnClick = [this](TObject* s) { BitBtn2Click(s); };

    OpenDialog1 = l.Add<TOpenDialog>("OpenDialog1");
    // Choosing a template must not move the process's current folder: relative paths and the
    // help page would otherwise be looked for somewhere else afterwards.
    OpenDialog1->SetOptions(OpenDialog1->GetOptions().Include(ofNoChangeDir));

    l.Finish();
}

void TFVys::BitBtn2Click(TObject*) {
    // The focused edit may not have written its text into the field yet (Enter on the default
    // button): collect the controls' data first, so the check sees what the user typed.
    DM->QVys->UpdateRecord();
    // An empty teacher name keeps the window open with the focus on that edit, and nothing is
    // posted.
    if (DM->QVys->FieldByName("Ucitel")->GetAsString().empty()) {
        DM->MessageOk("Upozornění", "Musíte vyplnit jméno učitele", clRed, clYellow);
        Ucitel->SetFocus();
        return;
    }
    // A failed or abandoned post leaves the window open with the row still in edit.
    if (!PostCard()) return;
    Close();
}

// Another program holding the database is told at once (a save waits a second at most for the
// lock, all its statements together) and the user decides: "Zkusit znovu" stores the same edits again, "Zrušit" returns to the card
// with everything typed still in it. Any other failure is reported as before.
bool TFVys::PostCard() {
    // Repeats until the post succeeds, the user declines to retry, or an error other than a lock
    // is raised.
    for (;;) {
        try {
            DM->QVys->Post();
            return true;
        } catch (const Dao::EDaoError& e) {
            // Any other DAO error, and any non-DAO exception, goes to this method's caller.
            if (e.Number() != Dao::errLocked) throw;
            const int answer = DM->MessageRetryCancel("Uložení vysvědčení",
                std::string(DatabaseInUseText) +
                    "\nVysvědčení zatím není uloženo. Až druhý program databázi uvolní, "
                    "zvolte „Zkusit znovu“.",
                clRed, clYellow);
            // Cancel or closing the box returns false without cancelling, so the typed values
            // remain in the row.
            if (answer != mrRetry) return false;
        }
    }
}

// Discards every unposted change to the card before the button's mrCancel closes the window.
void TFVys::BitBtn1Click(TObject*) { DM->QVys->Cancel(); }

// A window-manager close counts as Storno; the row must not stay half-edited for the next
// operation to post unchecked or drop silently.
void TFVys::FormClose(TObject*, TCloseAction&) {
    // After OK's successful post the row is no longer in edit, so nothing is cancelled then.
    if (Editing(DM->QVys)) DM->QVys->Cancel();
}

// The dialog starts among the user's templates, beside the database.
void TFVys::ChooseTemplate(const std::string& field) {
    // Reset on every choice, so the dialog always starts in DM's data folder, not where the last
    // choice was made.
    OpenDialog1->SetInitialDir(DM->DataFolder());
    OpenDialog1->SetFileName("*.fr3");
    // The chosen file name is written into the card's field and is stored only when OK posts the
    // row.
    if (OpenDialog1->Execute()) DM->QVys->FieldByName(field)->SetAsString(OpenDialog1->GetFileName());
}

// Each button writes one of the four template fields, matching the edit beside it.
void TFVys::BitBtn3Click(TObject*) { ChooseTemplate("ReportFront"); }
void TFVys::BitBtn5Click(TObject*) { ChooseTemplate("ReportOpisFront"); }
void TFVys::BitBtn4Click(TObject*) { ChooseTemplate("ReportBack"); }
void TFVys::bLoadClick(TObject*) { ChooseTemplate("ReportOpisBack"); }

void TFVys::ClearColumn(const std::vector<std::string>& fields) {
    // Every listed field is emptied, including filled ones. For example, a column of 20 fields
    // becomes 20 empty strings.
    for (const std::string& f : fields) DM->QVys->FieldByName(f)->SetAsString("");
}

// Only empty fields change. For example, Znamka3A holding "dobrý" stays as it is, while an empty
// Znamka4A becomes CrossOutText.
void TFVys::CrossOutColumn(const std::vector<std::string>& fields) {
    for (const std::string& f : fields) {
        TField* field = DM->QVys->FieldByName(f);
        if (field->GetAsString().empty()) field->SetAsString(CrossOutText);
    }
}

void TFVys::FillSubjects(const std::vector<std::string>& fields) {
    // The chooser is destroyed when this method returns, whichever way it returns.
    std::unique_ptr<TFSelProskrt> chooser = MakeDialog<TFSelProskrt>(this);
    // Only a confirmed choice fills the rows; closing the chooser otherwise changes nothing.
    if (chooser->ShowModal() != mrOk) return;
    // The subject list's current row after the chooser closes supplies the text, cut by Utf8Copy
    // to 20 characters from the first.
    const std::string text = Utf8Copy(DM->QPredmety->FieldByName("Nazev")->GetAsString(), 1, 20);
    // Every empty field gets the same name and filled rows keep theirs. For example, with rows 5
    // to 19 empty, all fifteen receive the chosen subject.
    for (const std::string& f : fields) {
        TField* field = DM->QVys->FieldByName(f);
        if (field->GetAsString().empty()) field->SetAsString(text);
    }
}

// These name lists must match the ones the front-tab loop bound its controls to, or the buttons
// change fields other than those shown.
void TFVys::BitBtn17Click(TObject*) { ClearColumn(ColumnFields("Chovani", "Predmet", 19, "")); }
void TFVys::BitBtn8Click(TObject*) { FillSubjects(ColumnFields("Chovani", "Predmet", 19, "")); }
void TFVys::BitBtn12Click(TObject*) { ClearColumn(ColumnFields("ZnamkaChovA", "Znamka", 19, "A")); }
void TFVys::BitBtn6Click(TObject*) { CrossOutColumn(ColumnFields("ZnamkaChovA", "Znamka", 19, "A")); }
void TFVys::BitBtn13Click(TObject*) { ClearColumn(ColumnFields("ZnamkaChovB", "Znamka", 19, "B")); }
void TFVys::BitBtn7Click(TObject*) { CrossOutColumn(ColumnFields("ZnamkaChovB", "Znamka", 19, "B")); }
// The back tab's subject handlers repaint the window after changing the fields; the other column
// handlers do not.
void TFVys::BitBtn16Click(TObject*) {
    ClearColumn(ColumnFields("", "NPredmet", 8, ""));
    Repaint();
}
void TFVys::BitBtn9Click(TObject*) {
    FillSubjects(ColumnFields("", "NPredmet", 8, ""));
    Repaint();
}
// The optional grade columns have no leading field, so clearing or crossing out touches exactly
// eight fields.
void TFVys::BitBtn14Click(TObject*) { ClearColumn(ColumnFields("", "NZnamka", 8, "A")); }
void TFVys::BitBtn10Click(TObject*) { CrossOutColumn(ColumnFields("", "NZnamka", 8, "A")); }
void TFVys::BitBtn15Click(TObject*) { ClearColumn(ColumnFields("", "NZnamka", 8, "B")); }
void TFVys::BitBtn11Click(TObject*) { CrossOutColumn(ColumnFields("", "NZnamka", 8, "B")); }
