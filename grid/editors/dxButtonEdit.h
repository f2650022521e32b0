#pragma once
// Edit buttons and the button editor. A TdxInplaceButtonEdit is a text editor with up to eight
// user buttons (TdxEditButton items of a TdxEditButtons collection) drawn and hit-tested by the
// drop-down base; a click on one, or the click key on the default one, reports the button's
// collection index to OnButtonClick. Nothing drops down. GUI thread only.

#include <functional>
#include <memory>

#include "grid/editors/dxDropDownEdit.h"
#include "platform/classes/Collection.h"

class TdxEditButtons;

class TdxEditButton : public TCollectionItem {
    KAROMIL_CLASS(TdxEditButton, TCollectionItem)
    KAROMIL_PUBLISHED({
        KAROMIL_PROP(Default);
        KAROMIL_PROP(Glyph).Stored(&Self::HasGlyph);
        KAROMIL_PROP(Kind).Default(bkEllipsis);
        KAROMIL_PROP(LeftAlignment).Default(0);
        KAROMIL_PROP(Visible).Default(1);
        KAROMIL_PROP(Width).Default(0);
    })
public:
    // A collection already holding eight buttons refuses a ninth ("Too many buttons ( >= 8)").
    explicit TdxEditButton(TCollection* collection = nullptr);
    ~TdxEditButton() override;
    void Assign(TPersistent* source) override;
    // No glyph, ellipsis, right, visible, standard width (Default unchanged).
    virtual void RestoreDefaults();

    bool GetDefault() const noexcept { return FDefault; }
    void SetDefault(bool value);  // True first clears it on every other button
    TBitmap* GetGlyph();  // created empty on first read
    bool HasGlyph() const;
    void SetGlyph(TBitmap* value);  // nil frees the picture, else a copy
    TdxEditButtonKind GetKind() const noexcept { return FKind; }
    void SetKind(TdxEditButtonKind value);
    bool GetLeftAlignment() const noexcept { return FLeftAlignment; }
    void SetLeftAlignment(bool value);
    bool GetVisible() const noexcept { return FVisible; }
    void SetVisible(bool value);
    int GetWidth() const noexcept { return FWidth; }  // 0: the standard width
    void SetWidth(int value);

private:
    friend class TdxEditButtons;
    bool FDefault = false;
    std::unique_ptr<TBitmap> FGlyph;
    TdxEditButtonKind FKind = bkEllipsis;
    bool FLeftAlignment = false;
    bool FVisible = true;
    int FWidth = 0;
};

class TdxEditButtons : public TCollection {
    KAROMIL_CLASS(TdxEditButtons, TCollection)
public:
    explicit TdxEditButtons(TPersistent* owner = nullptr, TClass itemClass = nullptr);
    TdxEditButton* Add();  // refuses a ninth button
    TdxEditButton* GetItem(int index) const { return static_cast<TdxEditButton*>(Items(index)); }
    int VisibleCount() const;
    // The collection index of the n-th visible button, -1 when there is none.
    int VisibleIndexToIndex(int n) const;
    TdxEditButton* VisibleItem(int n) const;  // nullptr when none
    void RestoreDefaults();

protected:
    // A single button becomes the default one (not while the owner loads).
    void Update(TCollectionItem* item) override;
};

// The editor's own collection: a change gives the editor a new layout.
class TdxInplaceEditButtons : public TdxEditButtons {
    KAROMIL_CLASS(TdxInplaceEditButtons, TdxEditButtons)
public:
    explicit TdxInplaceEditButtons(TPersistent* owner = nullptr) : TdxEditButtons(owner) {}

protected:
    void Update(TCollectionItem* item) override;
};

class TdxButtonEditViewData : public TdxDropDownEditViewData {
public:
    TdxEditButtons* ButtonCollection = nullptr;  // the editor's buttons, not owned
    bool ButtonsOnly = false;  // view style 2 with at least one button
    bool NoEditWindow = false;
};

class TdxInplaceButtonEditClass : public TdxInplaceDropDownEditClass {
public:
    const char* ClassName() const override { return "TdxInplaceButtonEdit"; }
    TdxEditViewDataClass GetViewDataClass() const override;
    void CalcViewInfo(const TdxEditViewData& viewData, bool autoSize, TdxEditViewInfo& viewInfo) const override;
    bool Draw(HDC dc, const TRect& rect, TdxEditViewData& viewData, bool windowPaint) const override;
    // One record per visible button; in buttons-only style the last one fills the width.
    void CalcButtonsInfo(TdxDropDownEditViewData& viewData) const override;
};
const TdxInplaceButtonEditClass& dxInplaceButtonEditClass();

using TdxEditButtonClickEvent = std::function<void(TObject* sender, int absoluteIndex)>;

class TdxInplaceButtonEdit : public TdxInplaceDropDownEdit {
    KAROMIL_CLASS(TdxInplaceButtonEdit, TdxInplaceDropDownEdit)
public:
    TdxInplaceButtonEdit(TComponent* owner, const TdxInplaceEditClass& editClass);
    explicit TdxInplaceButtonEdit(TComponent* owner) : TdxInplaceButtonEdit(owner, dxInplaceButtonEditClass()) {}
    ~TdxInplaceButtonEdit() override;

    TdxInplaceEditButtons* GetButtons() const noexcept { return FButtons.get(); }
    void SetButtons(TdxEditButtons* value);
    TShortCut GetClickKey() const noexcept { return FClickKey; }
    void SetClickKey(TShortCut value) noexcept { FClickKey = value; }
    // 0 a text editor, 1 painted text without an edit window, 2 buttons only.
    int GetViewStyle() const noexcept { return FViewStyle; }
    void SetViewStyle(int value);
    // The stored "ExistButtons" flag: a stored editor that did not have it true loses the
    // button its constructor made when it has loaded.
    bool GetExistButtons() const noexcept { return FExistButtons; }
    void SetExistButtons(bool value) noexcept { FExistButtons = value; }

    TdxEditButtonClickEvent OnButtonClick;

    // ButtonClick with the first visible default button; nothing when none is.
    void ClickDefaultButton();

    std::unique_ptr<TdxEditViewData> CreateViewData(bool forPaint) override;
    bool HasEditWindow() override { return FViewStyle == 0; }
    bool CanUndo() override { return true; }
    void ButtonClick(int buttonIndex) override;
    void DoDropDownKeys(WORD&, TShiftState) override {}
    void Dispatch(TMessage& message) override;

protected:
    void CreateWnd() override;
    void KeyDown(WORD& key, TShiftState shift) override;
    void Loaded() override;
    void DefineProperties(TFiler* filer) override;

private:
    std::unique_ptr<TdxInplaceEditButtons> FButtons;
    TShortCut FClickKey = TShortCut(int(scCtrl) | int(VK_RETURN));
    int FViewStyle = 0;
    bool FExistButtons = false;
};
