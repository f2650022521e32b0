/*
 * Edits an owned TfrxFrame through three tool bars and two width boxes, all routed to ButtonClick.
 * Each control's Tag holds a TfrxFrameCommand from the kButtons and kBoxes tables. ButtonClick
 * switches on that command, changes the frame, then refreshes the controls from it through
 * UpdateControls, with FUpdating muting events raised meanwhile. The colour and style buttons
 * instead open a picker tagged with the matching picked command; the picker's change event stores
 * the choice in PickedColor or PickedStyle before calling ButtonClick again. On OK the close query
 * reads both typed widths and refuses to close while either is bad.
 */
#include "report/designer/frxEditFrame.h"

#include <utility>

#include "platform/gui/ComCtrls.h"
#include "platform/gui/StdCtrls.h"
#include "platform/rtl/SysUtils.h"
#include "report/core/frxRes.h"
#include "report/core/frxText.h"
#include "report/designer/frxDesgnImages.h"
#include "report/designer/frxDesgnPickers.h"
#include "report/designer/frxEditorTexts.h"
#include "report/output/frxCtrls.h"
#include "report/output/frxErrorBox.h"
#include "report/output/frxFormBuilder.h"

KAROMIL_IMPLEMENT_CLASS(TfrxFrameEditorForm, TForm)

namespace {
using FC = TfrxFrameCommand;
using F = TfrxFrameEditorForm;

// The buttons and boxes and the commands they carry.
constexpr std::pair<TToolButton * F::*, FC> kButtons[] = {
    {&F::FrameTopB, FC::Top},
    {&F::FrameBottomB, FC::Bottom},
    {&F::FrameLeftB, FC::Left},
    {&F::FrameRightB, FC::Right},
    {&F::FrameAllB, FC::All},
    {&F::FrameNoB, FC::None},
    {&F::FrameColorB, FC::Color},
    {&F::FrameStyleB, FC::Style},
    {&F::ShadowB, FC::Shadow},
    {&F::ShadowColorB, FC::ShadowColor},
};
// The width boxes carry a command too; ButtonClick reads their text through ReadWidth.
constexpr std::pair<TfrxComboBox * F::*, FC> kBoxes[] = {
    {&F::FrameWidthCB, FC::Width},
    {&F::ShadowWidthCB, FC::ShadowWidth},
};
// The pickers a command opens and the command their pick comes back with.
constexpr std::pair<FC, FC> kPicks[] = {
    {FC::Color, FC::ColorPicked},
    {FC::Style, FC::StylePicked},
    {FC::ShadowColor, FC::ShadowColorPicked},
};

// True when a control or a picker result delivers the command. Openers such as Color count through
// kButtons, and their results through kPicks.
constexpr bool Carried(FC command) {
    for (const auto& b : kButtons)
        if (b.second == command) return true;
    for (const auto& b : kBoxes)
        if (b.second == command) return true;
    for (const auto& p : kPicks)
        if (p.second == command) return true;
    return false;
}
// Walks every number up to Last and skips the gaps frxIsFrameCommand rejects. So 13 to 69 are
// ignored, while 70, 80 and 110 must be carried.
constexpr bool EveryFrameCommandCarried() {
    for (int v = 0; v <= int(FC::Last); ++v)
        if (frxIsFrameCommand(FC(v)) && !Carried(FC(v))) return false;
    return true;
}
// Fails the build if a command in the enum has no control or picker mapped to it, which would
// leave its case in ButtonClick unreachable.
static_assert(EveryFrameCommandCarried(), "a frame command no control or picker carries");

// Maps an opener to the command its picker returns, so Style gives StylePicked (80); a command
// with no picker maps to itself.
constexpr FC PickOf(FC opener) {
    for (const auto& p : kPicks)
        if (p.first == opener) return p.second;
    return opener;
}
}  // namespace

TfrxFrameEditorForm::TfrxFrameEditorForm(TComponent* owner) : TForm(owner), FFrame(std::make_unique<TfrxFrame>()) {
    // Registered first, as ReadWidth later looks up an editor text and the tool bars below take
    // their images from the resources.
    frxRegisterEditorTexts();
    frxAddDesignerButtonImages();
    TFormLoader loader(this);
    SetName("frxFrameEditorForm");
    SetCaption("Edit Frame");
    SetBorderStyle(bsDialog);
    TForm::SetPosition(poScreenCenter);
    GetFont()->SetName("Tahoma");
    GetFont()->SetSize(8);
    SetClientWidth(223);
    SetClientHeight(147);

    constexpr TfrxField<F> form;
    constexpr auto frame = frxField<&F::FrameTB>, color = frxField<&F::ColorTB>, shadow = frxField<&F::ShadowTB>;
    const TfrxControlRow<F> rows[] = {
        {frame, "FrameTB", form, {8, 8, 207, 24}},
        {frxToolButton<&F::FrameTopB, dbiFrameTop, tbsCheck>, "FrameTopB", frame, {}, nullptr, &F::ButtonClick},
        {frxToolButton<&F::FrameBottomB, dbiFrameBottom, tbsCheck>, "FrameBottomB", frame, {}, nullptr,
            &F::ButtonClick},
        {frxToolButton<&F::FrameLeftB, dbiFrameLeft, tbsCheck>, "FrameLeftB", frame, {}, nullptr, &F::ButtonClick},
        {frxToolButton<&F::FrameRightB, dbiFrameRight, tbsCheck>, "FrameRightB", frame, {}, nullptr, &F::ButtonClick},
        {frxToolButton<&F::FrameAllB, dbiFrameAll>, "FrameAllB", frame, {}, nullptr, &F::ButtonClick},
        {frxToolButton<&F::FrameNoB, dbiFrameNo>, "FrameNoB", frame, {}, nullptr, &F::ButtonClick},
        {color, "ColorTB", form, {8, 38, 207, 24}},
        {frxToolButton<&F::FrameColorB, dbiFrameColor>, "FrameColorB", color, {}, nullptr, &F::ButtonClick},
        {frxToolButton<&F::FrameStyleB, dbiFrameStyle>, "FrameStyleB", color, {}, nullptr, &F::ButtonClick},
        {frxField<&F::FrameWidthCB>, "FrameWidthCB", color, {0, 0, 60, 21}},
        {shadow, "ShadowTB", form, {8, 68, 207, 24}},
        {frxToolButton<&F::ShadowB, dbiShadow, tbsCheck>, "ShadowB", shadow, {}, nullptr, &F::ButtonClick},
        {frxToolButton<&F::ShadowColorB, dbiFrameColor>, "ShadowColorB", shadow, {}, nullptr, &F::ButtonClick},
        {frxField<&F::ShadowWidthCB>, "ShadowWidthCB", shadow, {0, 0, 60, 21}},
        {frxField<&F::OkB>, "OkB", form, {60, 112, 75, 25}, "OK"},
        {frxField<&F::CancelB>, "CancelB", form, {140, 112, 75, 25}, "Cancel"},
    };
    frxBuildRows(loader, *this, rows);
    // These Tags are what ButtonClick dispatches on, one command per listed control.
    for (auto [button, command] : kButtons) (this->*button)->SetTag(int(command));
    for (auto [box, command] : kBoxes) (this->*box)->SetTag(int(command));
    for (TToolBar* bar : {FrameTB, ColorTB, ShadowTB}) {
        bar->SetImages(frxGetResources()->GetButtonImages());
        bar->SetFlat(true);
    }
    for (const char* w : {"0,1", "0,5", "1", "1,5", "2", "3", "4", "5", "6", "7", "8", "9", "10"})
        FrameWidthCB->GetItems()->Add(w);
    for (int i = 1; i <= 10; ++i) ShadowWidthCB->GetItems()->Add(std::to_string(i));
    // A list entry chosen applies at once; a typed width is read when OK is pressed.
    FrameWidthCB->OnClick = [this](TObject* s) { ButtonClick(s); };
    ShadowWidthCB->OnClick = [this](TObject* s) { ButtonClick(s); };
    OkB->SetModalResult(mrOk);
    OkB->SetDefault(true);
    CancelB->SetModalResult(mrCancel);
    CancelB->SetCancel(true);
    OnShow = [this](TObject*) { UpdateControls(); };
    // Both widths are read into locals and written only when both parse, so a bad shadow width
    // never leaves a half-applied frame. The && stops at the first bad box, giving one message,
    // and canClose false keeps the dialog open on the typed text.
    OnCloseQuery = [this](TObject*, bool& canClose) {
        if (GetModalResult() != mrOk) return;
        double width = FFrame->Width, shadowWidth = FFrame->ShadowWidth;
        canClose = ReadWidth(FrameWidthCB, width) && ReadWidth(ShadowWidthCB, shadowWidth);
        if (!canClose) return;
        FFrame->Width = width;
        FFrame->ShadowWidth = shadowWidth;
    };
    loader.Finish();
    frxGetResources()->LocalizeForm(this);
}

TfrxFrameEditorForm::~TfrxFrameEditorForm() = default;

void TfrxFrameEditorForm::UpdateControls() {
    // FUpdating makes ButtonClick ignore any event these setters raise, so refreshing the controls
    // never feeds back into the frame.
    FUpdating = true;
    FrameTopB->SetDown(FFrame->Typ.Contains(ftTop));
    FrameBottomB->SetDown(FFrame->Typ.Contains(ftBottom));
    FrameLeftB->SetDown(FFrame->Typ.Contains(ftLeft));
    FrameRightB->SetDown(FFrame->Typ.Contains(ftRight));
    ShadowB->SetDown(FFrame->DropShadow);
    FrameWidthCB->SetText(FloatToStr(FFrame->Width));
    ShadowWidthCB->SetText(FloatToStr(FFrame->ShadowWidth));
    FUpdating = false;
}

bool TfrxFrameEditorForm::ReadWidth(TfrxComboBox* box, double& value) {
    const std::string text = box->GetText();
    try {
        const double v = frxStrToFloat(text);
        // A negative width has no drawing; it is refused like text that is no number.
        if (v < 0) throw EConvertError(text);
        value = v;
        return true;
    } catch (const EConvertError&) {
        // The message names the offending text. value is left as it was, so ButtonClick's direct
        // write into FFrame keeps the old width.
        frxErrorMsg(Format(frxEditorText("edBadWidth"), {Variant(text)}));
        return false;
    }
}

TfrxColorSelector* TfrxFrameEditorForm::PickColor(TToolButton* button, TfrxFrameCommand picked, TColor start) {
    // The picker's Tag is the picked command, for example ShadowColorPicked (110) for the shadow
    // button; ButtonClick later switches on it.
    auto* picker = new TfrxColorSelector(button);
    picker->SetTag(int(picked));
    picker->Color = start;
    // Both colour pickers share PickedColor. It is set just before the callback, so ButtonClick
    // copies it into Color or ShadowColor according to the sender's Tag.
    picker->OnColorChanged = [this](TObject* sender) {
        PickedColor = static_cast<TfrxColorSelector*>(sender)->Color;
        ButtonClick(sender);
    };
    return picker;
}

TfrxLineSelector* TfrxFrameEditorForm::PickStyle() {
    auto* picker = new TfrxLineSelector(FrameStyleB);
    // PickOf(FC::Style) yields StylePicked (80).
    picker->SetTag(int(PickOf(FC::Style)));
    picker->Style = FFrame->Style;
    picker->OnStyleChanged = [this](TObject* sender) {
        PickedStyle = static_cast<TfrxLineSelector*>(sender)->Style;
        ButtonClick(sender);
    };
    return picker;
}

void TfrxFrameEditorForm::ButtonClick(TObject* sender) {
    if (FUpdating) return;
    // Only components carry a Tag; any other sender is ignored.
    auto* c = dynamic_cast<TComponent*>(sender);
    if (!c) return;
    // The side buttons are check buttons, so their state after the click decides whether the side
    // is added to or removed from Typ.
    auto side = [&](TfrxFrameType t, TToolButton* b) {
        if (b->GetDown()) FFrame->Typ.Include(t);
        else FFrame->Typ.Exclude(t);
    };
    const int tag = c->GetTag();
    // Tags outside 0 to 110, and those in the gaps, are dropped before the cast is switched on. A
    // tag of 13, for example, passes the range test but fails frxIsFrameCommand.
    if (tag < 0 || tag > int(FC::Last) || !frxIsFrameCommand(FC(tag))) return;
    switch (FC(tag)) {
    case FC::Top: side(ftTop, FrameTopB); break;
    case FC::Bottom: side(ftBottom, FrameBottomB); break;
    case FC::Left: side(ftLeft, FrameLeftB); break;
    case FC::Right: side(ftRight, FrameRightB); break;
    case FC::All: FFrame->Typ = {ftLeft, ftRight, ftTop, ftBottom}; break;
    case FC::None: FFrame->Typ = {}; break;
    // Openers return without UpdateControls: the frame changes only when the picker calls back
    // with its picked command.
    case FC::Color: PickColor(FrameColorB, PickOf(FC::Color), FFrame->Color); return;
    case FC::Style: PickStyle(); return;
    // A width chosen from the list is written straight into the frame when it parses; a bad one
    // shows the message and keeps the old width.
    case FC::Width: ReadWidth(FrameWidthCB, FFrame->Width); break;
    case FC::Shadow: FFrame->DropShadow = ShadowB->GetDown(); break;
    case FC::ShadowColor: PickColor(ShadowColorB, PickOf(FC::ShadowColor), FFrame->ShadowColor); return;
    case FC::ShadowWidth: ReadWidth(ShadowWidthCB, FFrame->ShadowWidth); break;
    case FC::ColorPicked: FFrame->Color = PickedColor; break;
    case FC::StylePicked: FFrame->Style = PickedStyle; break;
    case FC::ShadowColorPicked: FFrame->ShadowColor = PickedColor; break;
    }
    // Refreshes from the frame, so All and None show in the side buttons; with FUpdating set,
    // these updates do not re-enter.
    UpdateControls();
}
