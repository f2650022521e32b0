#pragma once
// The list boxes the list kinds of the drop-down editors open below themselves. They live in
// their own top-level tool window and never take the focus: the editor keeps it and forwards
// its keys. Owner-drawn rows, hot tracking under the mouse, the popup frame and shadow in the
// non-client area, no hints. The pick list adds a typed prefix search (2000 ms between
// characters, at most 32 of them); a left release in it closes its editor's list. GUI thread only.

#include <string>

#include "grid/editors/dxCntner.h"
#include "platform/gui/StdCtrls.h"

class TCustomdxPopupListBox : public TCustomListBox {
    KAROMIL_CLASS(TCustomdxPopupListBox, TCustomListBox)
public:
    explicit TCustomdxPopupListBox(TComponent* owner);

    bool GetHotTrack() const noexcept { return FHotTrack; }
    void SetHotTrack(bool v) noexcept { FHotTrack = v; }
    int GetShadowSize() const noexcept { return FShadowSize; }
    void SetShadowSize(int v) noexcept { FShadowSize = v; }
    TdxPopupBorder GetPopupBorderStyle() const noexcept { return FPopupBorderStyle; }
    void SetPopupBorderStyle(TdxPopupBorder value);  // re-creates the window when changed
    bool GetShadow() const noexcept { return FShadow; }
    void SetShadow(bool value);  // re-creates the window when changed
    // The row height the last measuring gave; owners size the list by it.
    int MeasuredItemHeight() const noexcept { return FMeasuredItemHeight; }
    // Measures a row now (the list measures lazily) and answers MeasuredItemHeight.
    int UpdateMeasuredItemHeight();
    // The list never takes the focus.
    bool CanFocus() const override { return false; }

    void Dispatch(TMessage& message) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MeasureItem(int index, int& height) override;
    void SetMeasuredItemHeight(int h) noexcept { FMeasuredItemHeight = h; }

private:
    bool FHotTrack = true;
    int FShadowSize = 2;
    TdxPopupBorder FPopupBorderStyle = pbDefault;
    bool FShadow = false;
    int FMeasuredItemHeight = 0;
};

class TCustomdxPopupPickListBox : public TCustomdxPopupListBox {
    KAROMIL_CLASS(TCustomdxPopupPickListBox, TCustomdxPopupListBox)
public:
    explicit TCustomdxPopupPickListBox(TComponent* owner) : TCustomdxPopupListBox(owner) {}
    const std::string& SearchText() const noexcept { return FSearchText; }
    // A typed character: Backspace and Esc clear the search, a printable one extends it (after
    // a pause over 2000 ms it starts anew) and selects the first item from the top beginning
    // with it, case ignored; a character that matches nothing is dropped again.
    void SearchKey(char32_t& key);

protected:
    void KeyPress(char32_t& key) override;

private:
    std::string FSearchText;
    DWORD FSearchTime = 0;
};

// The list of the pick-list and recent-values editors; its owner is the editor.
class TdxPopupPickListBox : public TCustomdxPopupPickListBox {
    KAROMIL_CLASS(TdxPopupPickListBox, TCustomdxPopupPickListBox)
public:
    explicit TdxPopupPickListBox(TComponent* owner) : TCustomdxPopupPickListBox(owner) {}

protected:
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
};
