// The formatting commands of the text and frame tool bars, the rotation and dot-matrix style
// menus and the fit-to-grid button: one handler keyed by the command the control carries as its
// Tag applies the change to every selected object that may be modified. And the copy-formatting
// sample.

#include <cmath>
#include <optional>

#include "platform/gui/ComCtrls.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/Menus.h"
#include "platform/gui/StdCtrls.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/SysUtils.h"
#include "report/core/frxDMPClass.h"
#include "report/core/frxMemoView.h"
#include "report/core/frxReport.h"
#include "report/core/frxReportPage.h"
#include "report/core/frxText.h"
#include "report/designer/frxDesgn.h"
#include "report/designer/frxDesgnEditCommands.h"
#include "report/designer/frxDesignerSelection.h"
#include "report/designer/frxDesignerTools.h"
#include "report/designer/frxEditHighlight.h"
#include "report/output/frxCtrls.h"

// --- the sample ----------------------------------------------------------------------------------

TSampleFormat::TSampleFormat() : SampleMemo(std::make_unique<TfrxMemoView>(nullptr)) {}
TSampleFormat::~TSampleFormat() = default;

// A null source returns before anything is copied, so the previous sample stays in force.
void TSampleFormat::SetAsSample(TfrxComponent* source) {
    if (!source) return;
    SampleMemo->Assign(source);
    // The flow link is cleared after the copy, so the sample points at no following object of the
    // report.
    SampleMemo->SetFlowTo(nullptr);
}

// Only appearance is copied: colour, font, frame, brush, both alignments, line spacing and the
// parent-font flag. Text, position and size of the target stay as they were. The target must not
// be null.
void TSampleFormat::ApplySample(TfrxCustomMemoView* target) const {
    target->Color = SampleMemo->Color;
    target->SetFont(SampleMemo->GetFont());
    target->SetFrame(SampleMemo->GetFrame());
    target->BrushStyle = SampleMemo->BrushStyle;
    target->HAlign = SampleMemo->HAlign;
    target->VAlign = SampleMemo->VAlign;
    target->LineSpacing = SampleMemo->LineSpacing;
    // This comes after SetFont because writing the font through the setter stops inheritance. It
    // puts back the sample's own flag.
    target->SetParentFont(SampleMemo->GetParentFont());
}

// --- the formatting handler ----------------------------------------------------------------------

namespace {
using F = TfrxDesignerForm;
using FC = TfrxFormatCommand;

// The angles of the rotation menu's items, in their order.
constexpr int kRotations[] = {0, 45, 90, 180, 270};

// The style set is read, one style is added or removed, and the whole set is written back. For
// example, {fsBold} with fsItalic on becomes {fsBold, fsItalic}.
void SetFontStyle(TFont* font, TFontStyle style, bool on) {
    TFontStyles s = font->GetStyle();
    if (on) s.Include(style);
    else s.Exclude(style);
    font->SetStyle(s);
}

// The value is rounded to the nearest multiple of step. nearbyint follows the current rounding
// mode, which by default rounds halves to even. With step 4: 13 gives 3.25, then 3, so 12. 10
// gives 2.5, then 2, so 8.
double FitTo(double value, double step) { return std::nearbyint(value / step) * step; }

// The range test holds only while the dot-matrix commands stay contiguous in TfrxFormatCommand,
// with DMPBold first and DMP15cpi last.
bool IsDMPStyle(FC command) { return command >= FC::DMPBold && command <= FC::DMP15cpi; }

// Formatting by hand (font, colour, frame, shadow) detaches a memo from its style.
bool DetachesStyle(FC command) {
    // Both ranges depend on the declaration order of TfrxFormatCommand. A command inserted inside
    // either range is counted as detaching.
    return (command >= FC::FontName && command <= FC::FontColor) ||
        (command >= FC::FrameTop && command <= FC::FrameWidth) || command == FC::Shadow;
}
}  // namespace

// What a formatting command reads before it changes anything: the typed numbers, the font
// dialog's answer, the rotation menu's angle and the dot-matrix item's check.
struct TfrxFormatInputs {
    // Filled only for the FontSize command, and left empty otherwise.
    std::optional<int> FontSize;
    // Filled only for the FrameWidth command.
    std::optional<double> FrameWidth;
    // Owns a copy of the dialog's font so that it outlives the dialog. Set only for FontDialog.
    std::unique_ptr<TFont> DialogFont;
    // Set only for Rotation, and stays 0 for every other command.
    int Rotation = 0;
    // Stays false unless the sender is a menu item.
    bool DMPChecked = false;
};

// Returns false to abort the command. This happens when the font dialog is cancelled or when the
// rotation item is not found in the popup.
bool TfrxDesignerForm::ReadFormatInputs(TfrxFormatCommand command, TObject* sender, TfrxFormatInputs& in) {
    // Sound: every text is read and the font dialog answered before anything changes, so
    // that a bad number or a cancelled dialog leaves the objects and the history untouched.
    if (command == FC::FontSize) in.FontSize = StrToInt(FontSizeCB->GetText());
    if (command == FC::FrameWidth) in.FrameWidth = frxStrToFloat(FrameWidthCB->GetText());
    if (command == FC::FontDialog) {
        // The first selected component seeds the dialog. With an empty selection, the dialog opens
        // with its default font.
        auto* first = frxSelectionOf<TfrxComponent>(SelectedObjects()).Head();
        TFontDialog dialog(nullptr);
        if (first) dialog.GetFont()->Assign(first->GetFont());
        if (!dialog.Execute()) return false;
        // The dialog is destroyed at the end of this block, so its font is copied into storage
        // owned by the inputs.
        in.DialogFont = std::make_unique<TFont>();
        in.DialogFont->Assign(dialog.GetFont());
    }
    if (command == FC::Rotation) {
        auto* item = dynamic_cast<TMenuItem*>(sender);
        // A sender that is not a menu item gives -1, which is then rejected.
        const int index = item ? RotationPopup->GetItems()->IndexOf(item) : -1;
        // The item's position in RotationPopup selects the angle. For example, the third item
        // (index 2) gives 90. Items beyond the five angles are refused.
        if (index < 0 || index >= int(std::size(kRotations))) return false;
        in.Rotation = kRotations[index];
    }
    if (IsDMPStyle(command))
        if (auto* item = dynamic_cast<TMenuItem*>(sender)) in.DMPChecked = item->GetChecked();

    return true;
}

// Each command is applied to one component. The component is cast once to a memo, a view or a
// page, and each case uses only the kinds it supports. Other kinds pass through unchanged.
void TfrxDesignerForm::ApplyFormat(TfrxFormatCommand command, TfrxComponent* c, const TfrxFormatInputs& in) {
    auto* memo = dynamic_cast<TfrxCustomMemoView*>(c);
    auto* view = dynamic_cast<TfrxView*>(c);
    auto* page = dynamic_cast<TfrxReportPage*>(c);
    // A frame is taken from a view first, then from a page. Anything else gets null, and then
    // every frame command skips it.
    TfrxFrame* frame = view ? view->GetFrame() : page ? page->GetFrame() : nullptr;
    // A report page's frame is read as a copy: it is written back through its setter.
    auto writeFrame = [&](auto change) {
        if (!frame) return;
        TfrxFrame copy;
        copy.Assign(frame);
        change(copy);
        if (view) view->SetFrame(&copy);
        else page->SetFrame(&copy);
    };
    // The font is edited in place, and fontChanged then writes it back through the setter.
    TFont* font = c->GetFont();
    auto fontChanged = [&] {
        // Writing the font through the setter stops it inheriting from the parent.
        TFont copy;
        copy.Assign(font);
        c->SetFont(&copy);
    };
    switch (command) {
    case FC::FontName:
        font->SetName(FontNameCB->GetText());
        fontChanged();
        break;
    case FC::FontSize:
        // This relies on ReadFormatInputs having filled FontSize for this command.
        font->SetSize(*in.FontSize);
        fontChanged();
        break;
    // The button's down state after the click decides on or off. Every selected object therefore
    // gets the same state, rather than each one toggling its own.
    case FC::Bold: SetFontStyle(font, fsBold, BoldB->GetDown()), fontChanged(); break;
    case FC::Italic: SetFontStyle(font, fsItalic, ItalicB->GetDown()), fontChanged(); break;
    case FC::Underline: SetFontStyle(font, fsUnderline, UnderlineB->GetDown()), fontChanged(); break;
    case FC::FontColor:
        font->SetColor(PickedColor);
        fontChanged();
        break;
    case FC::TextAlignLeft:
    case FC::TextAlignCenter:
    case FC::TextAlignRight:
    case FC::TextAlignBlock:
        // The alignment comes from whichever button is down, not from the command. If none of
        // left, centre or right is down, the result is haBlock. Objects that are not memos are
        // left alone.
        if (memo)
            memo->HAlign = TextAlignLeftB->GetDown() ? haLeft
                : TextAlignCenterB->GetDown()        ? haCenter
                : TextAlignRightB->GetDown()         ? haRight
                                                     : haBlock;
        break;
    case FC::TextAlignTop:
    case FC::TextAlignMiddle:
    case FC::TextAlignBottom:
        // If neither top nor middle is down, the result is vaBottom.
        if (memo) memo->VAlign = TextAlignTopB->GetDown() ? vaTop : TextAlignMiddleB->GetDown() ? vaCenter : vaBottom;
        break;
    case FC::FrameTop:
    case FC::FrameBottom:
    case FC::FrameLeft:
    case FC::FrameRight: {
        static const TfrxFrameType sides[] = {ftTop, ftBottom, ftLeft, ftRight};
        static TToolButton* F::*const buttons[] = {&F::FrameTopB, &F::FrameBottomB, &F::FrameLeftB, &F::FrameRightB};
        // The offset relies on FrameTop, FrameBottom, FrameLeft and FrameRight being contiguous in
        // that order, matching both arrays. For example, FrameLeft gives 2, which selects ftLeft
        // and FrameLeftB.
        const int side = int(command) - int(FC::FrameTop);
        const bool down = (this->*buttons[side])->GetDown();
        writeFrame([&](TfrxFrame& f) {
            if (down) f.Typ.Include(sides[side]);
            else f.Typ.Exclude(sides[side]);
        });
        break;
    }
    case FC::FrameAll: writeFrame([](TfrxFrame& f) { f.Typ = frxAllSides; }); break;
    case FC::FrameNone: writeFrame([](TfrxFrame& f) { f.Typ = {}; }); break;
    case FC::FillColor:
        // Views take the colour in their Color field and pages through SetColor. Other components
        // are unchanged.
        if (view) view->Color = PickedColor;
        else if (page) page->SetColor(PickedColor);
        break;
    case FC::FrameColor: writeFrame([&](TfrxFrame& f) { f.Color = PickedColor; }); break;
    case FC::FrameStyle: writeFrame([&](TfrxFrame& f) { f.Style = PickedFrameStyle; }); break;
    // This relies on the width having been parsed in ReadFormatInputs.
    case FC::FrameWidth: writeFrame([&](TfrxFrame& f) { f.Width = *in.FrameWidth; }); break;
    case FC::Rotation:
        if (memo) memo->SetRotation(in.Rotation);
        break;
    case FC::FitToGrid: {
        // Left and top are rounded to the grid. Width and height are rounded too, and a size that
        // rounds to 0 becomes one grid step. For example, with gx 4 a width of 1.5 gives 0.375,
        // which rounds to 0, so the width is set to 4.
        const double gx = Workspace->GridX, gy = Workspace->GridY;
        c->SetLeft(FitTo(c->GetLeft(), gx));
        c->SetTop(FitTo(c->GetTop(), gy));
        const double w = FitTo(c->GetWidth(), gx), h = FitTo(c->GetHeight(), gy);
        c->SetWidth(w == 0 ? gx : w);
        c->SetHeight(h == 0 ? gy : h);
        break;
    }
    case FC::Shadow: writeFrame([&](TfrxFrame& f) { f.DropShadow = ShadowB->GetDown(); }); break;
    case FC::Style:
        // Item 0 of the style list stands for no style and is stored as an empty string.
        if (memo) memo->SetStyle(StyleCB->GetItemIndex() != 0 ? StyleCB->GetText() : std::string());
        break;
    case FC::DMPBold:
    case FC::DMPItalic:
    case FC::DMPUnderline:
    case FC::DMPSuperScript:
    case FC::DMPSubScript:
    case FC::DMPCondensed:
    case FC::DMPWide:
    case FC::DMP12cpi:
    case FC::DMP15cpi: {
        // The bit is the offset from DMPBold, so DMPItalic gives 1. This requires TfrxDMPFontStyle
        // to list its styles in the same order.
        const auto bit = TfrxDMPFontStyle(int(command) - int(FC::DMPBold));
        // A checked item removes the bit and an unchecked item adds it. The same result goes to
        // every selected object.
        auto flip = [&](TfrxDMPFontStyles s) {
            if (in.DMPChecked) s.Exclude(bit);
            else s.Include(bit);
            return s;
        };
        // Only dot-matrix memos, lines and pages carry this style. Other components are ignored.
        if (auto* m = dynamic_cast<TfrxDMPMemoView*>(c)) m->SetFontStyle(flip(m->GetFontStyle()));
        else if (auto* l = dynamic_cast<TfrxDMPLineView*>(c)) l->SetFontStyle(flip(l->GetFontStyle()));
        else if (auto* p = dynamic_cast<TfrxDMPPage*>(c)) p->SetFontStyle(flip(p->GetFontStyle()));
        break;
    }
    // The dialog's font replaces the whole font, including name, size, style and colour.
    case FC::FontDialog: c->SetFont(in.DialogFont.get()); break;
    case FC::Highlight: break;  // its button opens the highlight editor instead
    }
}

// Runs for every formatting control. The control's Tag names the command, the inputs are read
// once, and the command is applied to each selected object that may be modified.
void TfrxDesignerForm::ToolButtonClick(TObject* sender) {
    // Returns at once while IsUpdating is set, so control changes made during that time apply
    // nothing.
    if (IsUpdating) return;
    auto* senderComponent = dynamic_cast<TComponent*>(sender);
    if (!senderComponent) return;
    // The Tag is cast to a command without a range check.
    const auto command = FC(senderComponent->GetTag());
    TfrxFormatInputs in;
    // Nothing has been touched yet when this returns.
    if (!ReadFormatInputs(command, sender, in)) return;

    bool changed = false;
    for (TfrxComponent* c : frxSelectionOf<TfrxComponent>(SelectedObjects())) {
        // Objects restricted with rfDontModify are skipped and do not count as changed.
        if (c->GetRestrictions().Contains(rfDontModify)) continue;
        ApplyFormat(command, c, in);
        auto* memo = dynamic_cast<TfrxCustomMemoView*>(c);
        // Hand formatting detaches a memo from its style.
        if (memo && DetachesStyle(command)) memo->SetStyle("");
        // This counts the object even when ApplyFormat did nothing for its kind, such as Rotation
        // on a non-memo.
        changed = true;
    }
    // Focus returns to the scroll box even when nothing changed.
    if (GetVisible() && ScrollBox->CanFocus()) ScrollBox->SetFocus();
    if (!changed) return;
    // ModifiedBy is set before SetModified, so the change is marked as coming from this form.
    ModifiedBy = this;
    SetModified(true);
    // For these commands the clicked control alone does not show the new state: all four sides at
    // once, or a menu check. The controls are therefore refreshed.
    if (command == FC::FrameAll || command == FC::FrameNone || IsDMPStyle(command)) UpdateControls();
}

void TfrxDesignerForm::HighlightBClick() {
    // The first selected memo is the one the editor works on.
    TfrxCustomMemoView* first = frxSelectionOf<TfrxCustomMemoView>(SelectedObjects()).First();
    if (!first) return;
    std::unique_ptr<TfrxHighlightEditorForm> editor(new TfrxHighlightEditorForm(this));
    editor->Memo = first;
    // On cancel the function returns before copying or marking the report modified.
    if (editor->ShowModal() != mrOk) return;
    // Only TfrxMemoView objects receive the edited highlight. Other custom memos in the selection
    // keep theirs.
    for (TfrxMemoView* memo : frxSelectionOf<TfrxMemoView>(SelectedObjects()))
        if (memo != first) memo->SetHighlight(first->GetHighlight());
    SetModified(true);
}

void TfrxDesignerForm::SampleFormatBClick() {
    auto* first = frxSelectionOf<TfrxComponent>(SelectedObjects()).Head();
    // A selection headed by the page itself, or an empty selection, leaves the sample unchanged.
    if (!first || first == Page) return;
    FSampleFormat->SetAsSample(first);
}
