// A control's links to the components above it in the window layer: the action it runs, the
// pop-up menu it shows, the form it lies on and the form's menu that answers its keys. Kept out
// of Controls.cpp, so that the control's core includes nothing that includes the control back.
// The control's published properties name the action and the pop-up menu, so their table is here.
#include "platform/gui/ActnList.h"
#include "platform/gui/Controls.h"
#include "platform/gui/Forms.h"
#include "platform/gui/Menus.h"

// --- the published properties ------------------------------------------------------------------

KAROMIL_IMPLEMENT_CLASS_WITH_PROPS(TControl, TComponent, {
    KAROMIL_PROP(Left).Default(0);
    KAROMIL_PROP(Top).Default(0);
    KAROMIL_PROP(Width).Default(0);
    KAROMIL_PROP(Height).Default(0);
    KAROMIL_PROP(Align).Default(alNone);
    KAROMIL_PROP(Visible).Default(1);
    KAROMIL_PROP(Enabled).Default(1);
    KAROMIL_PROP(Color, TypeInfoColor()).Default(clWindow);
    KAROMIL_PROP(ParentColor).Default(0);
    KAROMIL_PROP(Font);
    KAROMIL_PROP(ParentFont).Default(1);
    KAROMIL_PROP(Cursor, TypeInfoCursor()).Default(crDefault);
    KAROMIL_PROP(Caption);
    KAROMIL_PROP(Hint);
    KAROMIL_PROP(ShowHint).Default(0);
    KAROMIL_PROP(DragMode).Default(dmManual);
    KAROMIL_PROP(DragCursor, TypeInfoCursor()).Default(crDrag);
    KAROMIL_PROP(PopupMenu);
    KAROMIL_PROP(Action);
    p.Event("OnClick", &Self::OnClick, "TNotifyEvent");
    p.Event("OnDblClick", &Self::OnDblClick, "TNotifyEvent");
    p.Event("OnResize", &Self::OnResize, "TNotifyEvent");
    p.Event("OnCanResize", &Self::OnCanResize, "TCanResizeEvent");
    p.Event("OnMouseDown", &Self::OnMouseDown, "TMouseEvent");
    p.Event("OnMouseMove", &Self::OnMouseMove, "TMouseMoveEvent");
    p.Event("OnMouseUp", &Self::OnMouseUp, "TMouseEvent");
    p.Event("OnMouseWheel", &Self::OnMouseWheel, "TMouseWheelEvent");
    p.Event("OnDragOver", &Self::OnDragOver, "TDragOverEvent");
    p.Event("OnDragDrop", &Self::OnDragDrop, "TDragDropEvent");
    p.Event("OnEndDrag", &Self::OnEndDrag, "TEndDragEvent");
    p.Event("OnStartDrag", &Self::OnStartDrag, "TStartDragEvent");
})

// --- the action and the pop-up menu -------------------------------------------------------------

void TControl::Click() {
    if (OnClick) OnClick(this);
    else if (FAction) FAction->Execute();
}

void TControl::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == FPopupMenu) FPopupMenu = nullptr;
    if (operation == opRemove && component == FAction) FAction = nullptr;
}

void TControl::SetAction(TAction* v) {
    if (v == FAction) return;
    if (FAction) FAction->RemoveClient(this);
    FAction = v;
    if (v) v->AddClient(this);
}

void TControl::SetPopupMenu(TPopupMenu* v) {
    FPopupMenu = v;
    if (v) v->FreeNotification(this);
}

// --- the form ----------------------------------------------------------------------------------

void TControl::SendCancelMode(TControl* sender) {
    for (TControl* c = this; c; c = c->FParent)
        if (auto* f = dynamic_cast<TCustomForm*>(c)) {
            f->SendCancelMode(sender);
            return;
        }
}

TCustomForm* GetParentForm(const TControl* control) {
    const TControl* c = control;
    while (c && c->GetParent()) c = c->GetParent();
    return const_cast<TCustomForm*>(dynamic_cast<const TCustomForm*>(c));
}

bool IsMenuKey(TWinControl* control, WORD key, TShiftState shift) {
    if (ShortCut(key, shift) == 0) return false;
    // The pop-up menus of the focused control and its parents first, then the form's menu.
    for (TControl* c = control; c; c = c->GetParent()) {
        if (TPopupMenu* m = c->GetPopupMenu(); m && m->IsShortCut(key, shift)) return true;
    }
    if (TCustomForm* f = GetParentForm(control)) return f->IsShortCut(key, shift);
    return false;
}
