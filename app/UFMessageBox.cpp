#include "app/UFMessageBox.h"

#include <algorithm>

#include "app/Colors.h"
#include "app/Glyphs.h"
#include "platform/gui/Application.h"
#include "platform/rtl/Strings.h"

KAROMIL_IMPLEMENT_CLASS(TFMessageBox, TForm)

TFMessageBox* FMessageBox = nullptr;

namespace {

constexpr int kStoredMsgHeight = 90;

void MessageFont(TFont* f) {
    f->SetName("Arial");
    f->SetHeight(-20);
    f->SetStyle(TFontStyles{fsBold});
    f->SetCharset(238);  // Central European
}

// Sound: a message asked with no caption (the delete question) is titled with the program's
// name rather than an empty title bar.
std::string CaptionOrTitle(const std::string& caption) {
    return caption.empty() && Application ? Application->GetTitle() : caption;
}

}  // namespace

TFMessageBox::TFMessageBox(TComponent* owner) : TForm(owner) {
    TFormLoader l(this);
    SetName(UniqueFormName(owner, "FMessageBox"));
    SetCaption("Zpráva");
    SetBorderStyle(bsDialog);
    SetBorderIcons(TBorderIcons{});
    SetClientWidth(692);
    SetClientHeight(178);
    SetColor(clMessageFrame);
    SetKeyPreview(true);
    SetPosition(poOwnerFormCenter);
    OnKeyDown = [this](TObject* s, WORD& key, TShiftState shift) { FormKeyDown(s, key, shift); };
    // The platform focuses a control only on a window that shows: the button takes the focus then.
    OnShow = [this](TObject*) {
        if (FocusOnShow) SetActiveControl(FocusOnShow);
    };

    Panel1 = l.Add<TPanel>("Panel1", this);
    Panel1->SetBounds(10, 10, 671, 159);
    Panel1->SetBevelOuter(bvNone);
    Panel1->SetColor(clMessagePanel);

    auto button = [&](const char* name, const char* caption, TModalResult result, int x, int y, TAppGlyph glyph,
                      int width = 150) {
        TBitBtn* b = l.Add<TBitBtn>(name, Panel1);
        b->SetBounds(x, y, width, 41);
        b->SetCaption(caption);
        b->SetModalResult(result);
        b->SetParentFont(false);
        MessageFont(b->GetFont());
        b->SetVisible(false);
        b->SetTabStop(true);
        SetButtonGlyph(b, glyph);
        return b;
    };
    OKButton = button("OKButton", " OK ", mrOk, 263, 107, TAppGlyph::Ok);
    OKButton->SetDefault(true);
    NoButton = button("NoButton", "  NE", mrNo, 60, 108, TAppGlyph::Cancel);
    YesButton = button("YesButton", " ANO", mrYes, 468, 105, TAppGlyph::Ok);
    YesButton->SetDefault(true);
    RetryButton = button("RetryButton", "Zkusit znovu", mrRetry, 418, 107, TAppGlyph::Ok, 200);
    CancelButton = button("CancelButton", "Zrušit", mrCancel, 60, 107, TAppGlyph::Cancel);

    Msg = l.Add<TMemo>("Msg", this);
    Msg->SetBounds(20, 20, 651, kStoredMsgHeight);
    Msg->SetAlignment(taCenter);
    Msg->SetBorderStyle(bsNone);
    Msg->SetReadOnly(true);
    Msg->SetScrollBars(ssVertical);
    Msg->SetColor(clMessagePanel);
    Msg->SetParentFont(false);
    MessageFont(Msg->GetFont());
    Msg->GetFont()->SetColor(clBlack);
    Msg->SetTabStop(false);
    Msg->GetLines()->SetText("Text");

    l.Finish();
}

TFMessageBox::~TFMessageBox() {
    if (FMessageBox == this) FMessageBox = nullptr;
}

void TFMessageBox::SetMessage(const std::string& text) {
    Msg->GetLines()->SetText(text);
    // Sound: the box grows to show the whole message above its buttons (the stored one holds
    // three lines), laid out as the memo lays it out, a path wider than a line broken where the
    // memo breaks it. Only a message taller than the screen keeps a scroll bar.
    Msg->SetScrollBars(ssNone);
    const int need = std::max(kStoredMsgHeight, Msg->WholeTextHeight());
    const int frame = GetHeight() - GetClientHeight();
    const int room = Screen->WorkAreaRect().Height() - frame - (GetClientHeight() - Msg->GetHeight());
    const int height = room > kStoredMsgHeight ? std::min(need, room) : kStoredMsgHeight;
    Msg->SetScrollBars(height < need ? ssVertical : ssNone);
    const int grow = height - Msg->GetHeight();
    if (grow == 0) return;
    Msg->SetHeight(height);
    Panel1->SetHeight(Panel1->GetHeight() + grow);
    for (TBitBtn* b : {OKButton, NoButton, YesButton, RetryButton, CancelButton}) b->SetTop(b->GetTop() + grow);
    SetClientHeight(GetClientHeight() + grow);
}

void TFMessageBox::SetColors(TColor formColor, TColor panelColor) {
    SetColor(formColor);
    Panel1->SetColor(panelColor);
    Msg->SetColor(panelColor);
}

void TFMessageBox::ShowOk(const std::string& caption, const std::string& text, TColor formColor, TColor panelColor) {
    OKButton->SetVisible(true);
    OKButton->SetDefault(true);
    SetMessage(text);
    SetColors(formColor, panelColor);
    SetCaption(CaptionOrTitle(caption));
    FocusOnShow = OKButton;
    ShowModal();
    OKButton->SetVisible(false);
    OKButton->SetDefault(false);
}

int TFMessageBox::ShowYesNo(const std::string& caption, const std::string& text, TColor formColor, TColor panelColor) {
    YesButton->SetVisible(true);
    NoButton->SetVisible(true);
    // "NE" is the safe answer: it is the default and holds the focus, so Enter never says yes.
    YesButton->SetDefault(false);
    NoButton->SetDefault(true);
    SetColors(formColor, panelColor);
    SetMessage(text);
    FocusOnShow = NoButton;
    SetCaption(CaptionOrTitle(caption));
    const int result = ShowModal();
    YesButton->SetVisible(false);
    NoButton->SetVisible(false);
    NoButton->SetDefault(false);
    return result;
}

int TFMessageBox::ShowRetryCancel(
    const std::string& caption, const std::string& text, TColor formColor, TColor panelColor) {
    RetryButton->SetVisible(true);
    CancelButton->SetVisible(true);
    RetryButton->SetDefault(true);
    SetColors(formColor, panelColor);
    SetMessage(text);
    FocusOnShow = RetryButton;
    SetCaption(CaptionOrTitle(caption));
    const int result = ShowModal();
    RetryButton->SetVisible(false);
    CancelButton->SetVisible(false);
    RetryButton->SetDefault(false);
    return result == mrRetry ? mrRetry : mrCancel;
}

void TFMessageBox::FormKeyDown(TObject*, WORD& key, TShiftState) {
    if (key == VK_ESCAPE) {
        SetModalResult(mrCancel);
        Close();
    }
}
