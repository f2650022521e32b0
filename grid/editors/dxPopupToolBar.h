#pragma once
// The picture commands' floating tool bar and its stored settings.
//
// TdxPopupToolBar is a small stay-on-top tool window ("Toolbox") with the six picture commands
// (cut, copy, paste, delete, load, save) and an optional custom one. It never activates
// itself, and it follows the clipboard so that Paste is enabled exactly while the clipboard
// holds a picture. TdxPopupToolBarWindow describes such a tool bar in a grid column's stored
// definition. Screen pixels for positions. GUI thread only.

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "grid/editors/dxExEdtr.h"
#include "platform/gui/Forms.h"

class TBitmap;
class TClipboardWatcher;
class TPopupMenu;
class TSpeedButton;
class TdxInplaceGraphicEdit;

using TdxPopupToolBarButtons = TSet<TdxPopupToolBarButton>;
KAROMIL_ENUM_TYPE(
    TdxPopupToolBarButton, "ptbCut", "ptbCopy", "ptbPaste", "ptbDelete", "ptbLoad", "ptbSave", "ptbCustom")
KAROMIL_SET_TYPE(TdxPopupToolBarButtons, TdxPopupToolBarButton)
enum TdxPopupToolBarAlignment { ptaLeft, ptaRight, ptaTop, ptaBottom };
KAROMIL_ENUM_TYPE(TdxPopupToolBarAlignment, "ptaLeft", "ptaRight", "ptaTop", "ptaBottom")

constexpr TdxPopupToolBarButtons dxDefaultToolBarButtons{ptbCut, ptbCopy, ptbPaste, ptbDelete, ptbLoad, ptbSave};

// Which commands, how they are offered and where the tool bar goes.
class TdxPopupToolBarWindow : public TPersistent {
    KAROMIL_CLASS(TdxPopupToolBarWindow, TPersistent)
    KAROMIL_PUBLISHED({
        KAROMIL_PROP(Alignment).Default(ptaBottom);
        KAROMIL_PROP(Buttons);
        KAROMIL_PROP(CustomButtonCaption);
        KAROMIL_PROP(CustomButtonGlyph);
        KAROMIL_PROP(IsPopupMenu).Default(1);
        KAROMIL_PROP(ShowCaptions).Default(1);
        KAROMIL_PROP(Visible).Default(1);
    })
public:
    explicit TdxPopupToolBarWindow(TdxInplaceGraphicEdit* graphicEdit = nullptr);
    ~TdxPopupToolBarWindow() override;
    void Assign(TPersistent* source) override;

    TdxPopupToolBarAlignment GetAlignment() const noexcept { return FAlignment; }
    void SetAlignment(TdxPopupToolBarAlignment v) noexcept { FAlignment = v; }
    TdxPopupToolBarButtons GetButtons() const noexcept { return FButtons; }
    void SetButtons(TdxPopupToolBarButtons v) noexcept { FButtons = v; }
    std::string GetCustomButtonCaption() const { return FCustomButtonCaption; }
    void SetCustomButtonCaption(const std::string& v) { FCustomButtonCaption = v; }
    virtual TBitmap* GetCustomButtonGlyph();  // created on first read
    bool HasCustomButtonGlyph() const noexcept { return FCustomButtonGlyph != nullptr; }
    void SetCustomButtonGlyph(TBitmap* v);  // nil frees it, else a copy
    bool GetIsPopupMenu() const noexcept { return FIsPopupMenu; }
    void SetIsPopupMenu(bool v);  // also the editor's tool bar's
    bool GetShowCaptions() const noexcept { return FShowCaptions; }
    void SetShowCaptions(bool v) noexcept { FShowCaptions = v; }
    bool GetVisible() const noexcept { return FVisible; }
    void SetVisible(bool v) noexcept { FVisible = v; }

    TdxInplaceGraphicEdit* GraphicEdit = nullptr;  // not owned

private:
    TdxPopupToolBarAlignment FAlignment = ptaBottom;
    TdxPopupToolBarButtons FButtons = dxDefaultToolBarButtons;
    std::string FCustomButtonCaption;
    std::unique_ptr<TBitmap> FCustomButtonGlyph;
    bool FIsPopupMenu = true;
    bool FShowCaptions = true;
    bool FVisible = true;
};

using TdxToolButtonClickEvent = std::function<void(TObject* sender, int button)>;

class TdxPopupToolBar : public TForm {
    KAROMIL_CLASS(TdxPopupToolBar, TForm)
public:
    // owner: the graphic editor (may be any component).
    explicit TdxPopupToolBar(TComponent* owner);
    ~TdxPopupToolBar() override;

    TSpeedButton* ToolButton(TdxPopupToolBarButton b) const { return FToolButtons[size_t(b)]; }
    TdxPopupToolBarButtons GetToolBarButtons() const noexcept { return FToolBarButtons; }
    void SetToolBarButtons(TdxPopupToolBarButtons v);
    TdxPopupToolBarAlignment GetToolBarAlignment() const noexcept { return FToolBarAlignment; }
    void SetToolBarAlignment(TdxPopupToolBarAlignment v);
    bool GetShowCaptions() const noexcept { return FShowCaptions; }
    void SetShowCaptions(bool v) noexcept { FShowCaptions = v; }
    std::string GetCustomCaption() const;
    void SetCustomCaption(const std::string& v);
    void SetCustomGlyph(TBitmap* v);

    bool IsPopupMenu = false;
    std::unique_ptr<TPopupMenu> EditPopupMenu;
    bool CanShow = false;
    bool HiddenByUser = false;
    bool IsEmpty = false, IsReadOnly = false;
    WORD ClipboardFormat;
    TdxToolButtonClickEvent OnToolButtonClick;

    // Beside an editor whose top-left screen corner is p and size editorSize, kept inside the
    // work area of the monitor holding p.
    void PlaceNear(TPoint p, TSize editorSize);
    void HideToolBar();
    // Only when it may be shown and the user has not closed it; never activates.
    void ShowToolBar();
    void UpdateLayout();
    void UpdateButtons();
    int ButtonHeight() const noexcept { return FButtonHeight; }

    void Dispatch(TMessage& message) override;

protected:
    void CreateWnd() override;

private:
    void ToolButtonClick(TObject* sender);

    std::array<TSpeedButton*, 7> FToolButtons{};  // owned as components
    TdxPopupToolBarButtons FToolBarButtons = dxDefaultToolBarButtons;
    bool FShowCaptions = true;
    TdxPopupToolBarAlignment FToolBarAlignment = ptaRight;
    int FButtonHeight = 22;
    std::unique_ptr<TClipboardWatcher> FWatcher;
};
