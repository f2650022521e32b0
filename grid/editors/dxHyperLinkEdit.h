#pragma once
// The hyperlink editor: a text editor whose text is a link (a web or mail address, a document),
// drawn underlined in the link colour. The start key (Ctrl+Enter), a double click, or with
// SingleClick a single one, starts the link: the owner's OnStartClick when assigned, else the
// desktop opens it through the platform's shell hook, which opens only web and mail addresses
// and existing documents. GUI thread only.

#include <memory>

#include "grid/editors/dxTextEdit.h"

class TdxHyperLinkEditViewData : public TdxTextEditViewData {
public:
    bool LinkCursor = false;  // the hand cursor over the cell
};

class TdxInplaceHyperLinkEditClass : public TdxInplaceTextEditClass {
public:
    const char* ClassName() const override { return "TdxInplaceHyperLinkEdit"; }
    TdxEditViewDataClass GetViewDataClass() const override;
    TCursor GetCursorAt(int x, int y, const TdxEditViewData& viewData) const override;
};
const TdxInplaceHyperLinkEditClass& dxInplaceHyperLinkEditClass();

class TdxInplaceHyperLinkEdit : public TdxInplaceTextEdit {
    KAROMIL_CLASS(TdxInplaceHyperLinkEdit, TdxInplaceTextEdit)
public:
    TdxInplaceHyperLinkEdit(TComponent* owner, const TdxInplaceEditClass& editClass);
    explicit TdxInplaceHyperLinkEdit(TComponent* owner)
        : TdxInplaceHyperLinkEdit(owner, dxInplaceHyperLinkEditClass()) {}
    ~TdxInplaceHyperLinkEdit() override;

    TColor GetLinkColor() const noexcept { return FLinkColor; }
    void SetLinkColor(TColor value);
    // The editor's font, underlined, in the link colour (made on first use).
    TFont* GetLinkFont();
    bool GetSingleClick() const noexcept { return FSingleClick; }
    void SetSingleClick(bool v) noexcept { FSingleClick = v; }
    TShortCut GetStartKey() const noexcept { return FStartKey; }
    void SetStartKey(TShortCut v) noexcept { FStartKey = v; }
    TNotifyEvent OnStartClick;  // when assigned, starting the link fires it instead

    // OnStartClick, or the trimmed text to the shell (nothing for a blank text).
    virtual void OpenLink();

    std::unique_ptr<TdxEditViewData> CreateViewData(bool forPaint) override;
    void ContainerMouseUp() override;
    void SelectAll() override;  // not in place only
    void Dispatch(TMessage& message) override;

protected:
    void CreateWnd() override;
    void KeyDown(WORD& key, TShiftState shift) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

private:
    void UpdateLinkFont();
    TColor FLinkColor = clBlue;
    std::unique_ptr<TFont> FLinkFont;
    bool FSingleClick = false;
    TShortCut FStartKey = TShortCut(int(scCtrl) | int(VK_RETURN));
};
