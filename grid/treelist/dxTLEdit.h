#pragma once
// The editor a tree list hosts when nothing else is asked for, and the style every hosted
// editor gets: its unassigned border, button and edge values come from the tree list (no
// border over a grid, a single one without grid lines, buttons in the tree list's look).

#include "grid/editors/dxEditStyle.h"
#include "grid/editors/dxMaskEdit.h"
#include "grid/editors/dxTextEdit.h"

class TCustomdxTreeList;

class TdxInplaceTreeListTextEdit : public TdxInplaceTextEdit {
    KAROMIL_CLASS(TdxInplaceTreeListTextEdit, TdxInplaceTextEdit)
public:
    explicit TdxInplaceTreeListTextEdit(TComponent* owner) : TdxInplaceTextEdit(owner) {}
};

class TdxInplaceTreeListMaskEdit : public TdxInplaceMaskEdit {
    KAROMIL_CLASS(TdxInplaceTreeListMaskEdit, TdxInplaceMaskEdit)
public:
    explicit TdxInplaceTreeListMaskEdit(TComponent* owner) : TdxInplaceMaskEdit(owner) {}
};

class TdxTreeListEditStyle : public TdxEditStyle {
    KAROMIL_CLASS(TdxTreeListEditStyle, TdxEditStyle)
public:
    TdxTreeListEditStyle(TdxInplaceEdit* edit, TCustomdxTreeList* treeList);
    TCustomdxTreeList* TreeList() const noexcept { return FTreeList; }

protected:
    TColor GetDefaultBorderColor() const override { return clWindowFrame; }
    TdxEditBorderStyle GetDefaultBorderStyle() const override;
    TdxEditButtonViewStyle GetDefaultButtonStyle() const override;
    TdxEditButtonTransparence GetDefaultButtonTransparence() const override { return ebtNone; }
    TdxEditEdges GetDefaultEdges() const override { return dxAllEdges(); }
    bool GetDefaultHotTrack() const override { return false; }
    bool GetDefaultShadow() const override { return false; }

private:
    TCustomdxTreeList* FTreeList;
};
