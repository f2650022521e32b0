/*
 * Provides the designer's drop-down pickers: a borderless, stay-on-top popup form and the colour
 * and line-style selector panels shown in it. A selector creates its own TfrxPopupForm, places
 * itself in it, opens it under the opener control and sizes it with FitForm. Mouse down and mouse
 * move redraw a 3D edge over the cell under the pointer; mouse up picks the value, raises the
 * change event and closes the form. The form closes itself when it loses focus unless KeepOpen is
 * set, records the tick count of that close in frxPopupFormCloseTime, and frees itself on close.
 * The colour table holds 32 fixed colours and 8 recent-colour slots shared by every colour picker.
 */
#include "report/designer/frxDesgnPickers.h"

#include <algorithm>

#include "platform/gui/Dialogs.h"
#include "platform/gui/Graphics.h"
#include "platform/rtl/SysUtils.h"
#include "report/core/frxClass.h"

KAROMIL_IMPLEMENT_CLASS(TfrxPopupForm, TForm)
KAROMIL_IMPLEMENT_CLASS(TfrxCustomSelector, TPanel)
KAROMIL_IMPLEMENT_CLASS(TfrxColorSelector, TfrxCustomSelector)
KAROMIL_IMPLEMENT_CLASS(TfrxLineSelector, TfrxCustomSelector)

uint32_t& frxPopupFormCloseTime() {
    // One close time is shared by all popup forms; it stays 0 until a form first closes on
    // deactivation.
    static uint32_t time = 0;
    return time;
}

// --- popup form --------------------------------------------------------------------------------

TfrxPopupForm::TfrxPopupForm(TComponent* owner) : TForm(owner) {
    SetBorderStyle(bsNone);
    SetFormStyle(fsStayOnTop);
    SetColor(clBtnFace);
    GetFont()->SetName("Tahoma");
    GetFont()->SetHeight(-11);
    SetCaption(" ");
}

void TfrxPopupForm::Deactivate() {
    TForm::Deactivate();
    // While KeepOpen is set, losing focus leaves the form open.
    if (KeepOpen) return;
    frxPopupFormCloseTime() = GetTickCount();
    Close();
}

void TfrxPopupForm::DoClose(TCloseAction& action) {
    TForm::DoClose(action);
    // caFree makes closing free the form, and with it the selector it owns.
    action = caFree;
}

// --- selector base -----------------------------------------------------------------------------

TfrxCustomSelector::TfrxCustomSelector(TControl* opener) : TPanel(nullptr), FForm(new TfrxPopupForm(nullptr)) {
    // The panel is created without an owner and added to the form's components, so the form frees
    // it.
    FForm->InsertComponent(this);
    SetParent(FForm);
    SetBevelOuter(bvNone);
    // The opener's Tag is copied, so a handler can tell which control opened the picker.
    if (opener) SetTag(opener->GetTag());
    // The form opens 2 pixels below the opener's bottom-left corner in screen coordinates, or at
    // 0,0 without an opener. The 20 by 20 size holds until FitForm sets the real one.
    const TPoint p = opener ? opener->ClientToScreen(TPoint{0, opener->GetHeight() + 2}) : TPoint{0, 0};
    FForm->SetBounds(p.X, p.Y, 20, 20);
    FForm->Show();
}

void TfrxCustomSelector::FitForm(int width, int height) {
    SetBounds(0, 0, width, height);
    FForm->SetClientWidth(width);
    FForm->SetClientHeight(height);
}

void TfrxCustomSelector::Frame3D(const TRect& r, bool isDown) {
    TCanvas* c = Canvas();
    // A raised edge is light at the top and left and dark at the bottom and right; isDown swaps
    // the two for a sunken look. Right and Bottom are exclusive, hence the minus ones.
    const TColor topLeft = isDown ? clBtnShadow : clBtnHighlight, bottomRight = isDown ? clBtnHighlight : clBtnShadow;
    c->Pen()->SetStyle(psSolid);
    c->Pen()->SetWidth(1);
    c->Pen()->SetColor(topLeft);
    c->MoveTo(r.Left, r.Bottom - 1);
    c->LineTo(r.Left, r.Top);
    c->LineTo(r.Right - 1, r.Top);
    c->Pen()->SetColor(bottomRight);
    c->LineTo(r.Right - 1, r.Bottom - 1);
    c->LineTo(r.Left, r.Bottom - 1);
}

void TfrxCustomSelector::Paint() {
    TCanvas* c = Canvas();
    c->Brush()->SetColor(clBtnFace);
    c->Brush()->SetStyle(bsSolid);
    c->FillRect(Rect(0, 0, GetWidth(), GetHeight()));
    Frame3D(Rect(0, 0, GetWidth(), GetHeight()), false);
}

void TfrxCustomSelector::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TPanel::MouseDown(button, shift, x, y);
    DrawEdge(x, y, true);
}

void TfrxCustomSelector::MouseMove(TShiftState shift, int x, int y) {
    TPanel::MouseMove(shift, x, y);
    DrawEdge(x, y, false);
}

// --- colour picker -----------------------------------------------------------------------------

std::array<TColor, 40>& frxColorTable() {
    // Entries 0 to 31 are fixed, entry 0 being transparent. Entries 32 to 39 hold recent colours,
    // with clBtnFace marking a free slot.
    static std::array<TColor, 40> table = [] {
        const TColor fixed[32] = {clTransparent, RGB(255, 255, 255), RGB(0, 0, 0), RGB(128, 0, 0), RGB(0, 128, 0),
            RGB(128, 128, 0), RGB(0, 0, 128), RGB(128, 0, 128), RGB(128, 128, 128), RGB(192, 192, 192),
            RGB(0, 128, 128), RGB(255, 0, 0), RGB(0, 255, 0), RGB(255, 255, 0), RGB(0, 0, 255), RGB(255, 0, 255),
            RGB(204, 204, 204), RGB(228, 228, 228), RGB(0, 255, 255), RGB(255, 204, 0), RGB(152, 204, 0),
            RGB(255, 255, 152), RGB(0, 204, 255), RGB(204, 152, 255), RGB(216, 216, 216), RGB(240, 240, 240),
            RGB(220, 255, 255), RGB(255, 228, 202), RGB(204, 255, 204), RGB(255, 255, 204), RGB(204, 244, 255),
            RGB(255, 152, 204)};
        std::array<TColor, 40> t{};
        std::copy(std::begin(fixed), std::end(fixed), t.begin());
        std::fill(t.begin() + 32, t.end(), clBtnFace);
        return t;
    }();
    return table;
}

void frxAddRecentColor(TColor color) {
    auto& t = frxColorTable();
    // A colour already anywhere in the table is not added again.
    if (std::find(t.begin(), t.end(), color) != t.end()) return;
    const auto empty = std::find(t.begin() + 32, t.end(), clBtnFace);
    if (empty != t.end()) {
        *empty = color;
        return;
    }
    // With all recent slots taken, the oldest colour at 32 is dropped, the rest move up one and
    // the new colour goes to 39.
    std::rotate(t.begin() + 32, t.begin() + 33, t.end());
    t[39] = color;
}

TfrxColorSelector::TfrxColorSelector(TControl* opener) : TfrxCustomSelector(opener) { FitForm(155, 125); }

int TfrxColorSelector::CellAt(int x, int y) {
    // Integer division toward zero, as the picker's cells are laid out.
    const int c = std::min((x - 5) / 18, 7), r = (y - 5) / 18;
    if (r > 4) return 40;
    return std::clamp(r * 8 + c, 0, 39);
}

void TfrxColorSelector::DrawEdge(int x, int y, bool isDown) {
    FEdgeCell = CellAt(x, y);
    FEdgeDown = isDown;
    Repaint();
}

void TfrxColorSelector::Paint() {
    TfrxCustomSelector::Paint();
    TCanvas* c = Canvas();
    const auto& table = frxColorTable();
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 8; ++j) {
            const int x = j * 18, y = i * 18;
            c->Pen()->SetColor(RGB(128, 128, 128));
            c->Brush()->SetStyle(bsSolid);
            const TColor color = table[size_t(i * 8 + j)];
            // Cell 0, the transparent entry, is drawn white with a cross.
            c->Brush()->SetColor(i == 0 && j == 0 ? clWhite : color);
            c->Rectangle(x + 8, y + 8, x + 20, y + 20);
            if (i == 0 && j == 0) {
                c->MoveTo(x + 10, y + 10);
                c->LineTo(x + 18, y + 18);
                c->MoveTo(x + 17, y + 10);
                c->LineTo(x + 9, y + 18);
            }
        }
    c->Pen()->SetColor(RGB(128, 128, 128));
    c->Brush()->SetColor(clBtnFace);
    c->Rectangle(8, 98, GetWidth() - 9, GetHeight() - 9);
    c->Brush()->SetStyle(bsClear);
    c->Font()->Assign(GetFont());
    const std::string other = "Other...";
    c->TextOut((GetWidth() - c->TextWidth(other)) / 2, 100, other);
    if (FEdgeCell == 40) Frame3D(Rect(5, 95, GetWidth() - 6, GetHeight() - 6), FEdgeDown);
    else if (FEdgeCell >= 0) {
        const int col = FEdgeCell % 8, row = FEdgeCell / 8;
        Frame3D(Rect(col * 18 + 5, row * 18 + 5, col * 18 + 23, row * 18 + 23), FEdgeDown);
    }
}

void TfrxColorSelector::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TfrxCustomSelector::MouseUp(button, shift, x, y);
    Pick(CellAt(x, y));
}

void TfrxColorSelector::Pick(int cell) {
    if (cell == 40) {
        // Sound: the popup stays until the dialog it opens has been answered. Shrunk to nothing
        // it loses the focus at once, so it is kept open before; and the dialog belongs to no
        // one here, so that nothing but this frame frees it.
        FForm->KeepOpen = true;
        FForm->SetHeight(0);
        TColorDialog dialog(nullptr);
        dialog.SetColor(Color);
        const bool ok = dialog.Execute();
        FForm->KeepOpen = false;
        if (!ok) {
            FForm->Close();
            return;
        }
        Color = dialog.GetColor();
        frxAddRecentColor(Color);
    } else {
        // A free recent slot yields clBtnFace like any other colour.
        Color = frxColorTable()[size_t(cell)];
    }
    Repaint();
    if (OnColorChanged) OnColorChanged(this);
    FForm->Hide();
    FForm->Close();
}

// --- line-style picker -------------------------------------------------------------------------

TfrxLineSelector::TfrxLineSelector(TControl* opener) : TfrxCustomSelector(opener) { FitForm(98, 106); }

// Six rows of 16 pixels each: y 40 gives 35/16 = 2, the third row. A y out of range is clamped to
// rows 0 to 5.
int TfrxLineSelector::ItemAt(int y) { return std::clamp((y - 5) / 16, 0, 5); }

void TfrxLineSelector::DrawEdge(int, int y, bool isDown) {
    FEdgeItem = ItemAt(y);
    FEdgeDown = isDown;
    Repaint();
}

void TfrxLineSelector::Paint() {
    TfrxCustomSelector::Paint();
    TCanvas* c = Canvas();
    c->Brush()->SetStyle(bsClear);
    c->Pen()->SetColor(clBlack);
    c->Pen()->SetWidth(1);
    auto pair = [&](int y) {
        c->MoveTo(7, y);
        c->LineTo(GetWidth() - 8, y);
        c->MoveTo(7, y + 1);
        c->LineTo(GetWidth() - 8, y + 1);
    };
    static const TPenStyle styles[] = {psSolid, psDash, psDot, psDashDot, psDashDotDot};
    for (int i = 0; i < 6; ++i) {
        const int y = i * 16 + 12;
        if (i < 5) {
            c->Pen()->SetStyle(styles[i]);
            pair(y);
        } else {
            c->Pen()->SetStyle(psSolid);
            pair(y - 2);
            pair(y + 2);
        }
    }
    if (FEdgeItem >= 0) Frame3D(Rect(5, FEdgeItem * 16 + 5, GetWidth() - 5, FEdgeItem * 16 + 21), FEdgeDown);
}

void TfrxLineSelector::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TfrxCustomSelector::MouseUp(button, shift, x, y);
    // The row index becomes the frame style value directly, so the rows' order matches the style
    // values 0 to 5.
    Style = TfrxFrameStyle(ItemAt(y));
    Repaint();
    if (OnStyleChanged) OnStyleChanged(this);
    FForm->Hide();
    FForm->Close();
}
