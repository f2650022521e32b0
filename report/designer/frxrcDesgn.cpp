// The designer's texts in the report library's text table, and its registration with the
// report core.

#include "platform/gui/Forms.h"
#include "platform/gui/StdCtrls.h"
#include "report/core/frxMemoView.h"
#include "report/core/frxObjects.h"
#include "report/core/frxRegistries.h"
#include "report/core/frxReport.h"
#include "report/output/frxDialogControls.h"
#include "report/designer/frxCodeUtils.h"
#include "report/designer/frxComponentEditors.h"
#include "report/designer/frxDesgn.h"
#include "report/designer/frxDesignerTexts.h"
#include "report/designer/frxEditBand.h"
#include "report/designer/frxEditFrame.h"
#include "report/designer/frxEditGroup.h"
#include "report/designer/frxEditPicture.h"
#include "report/designer/frxEditStrings.h"
#include "report/designer/frxPropertyDescriptions.h"
#include "report/designer/frxPropertyEditor.h"
#include "report/designer/frxStdWizard.h"

namespace {
// The report's own objects on the palette, once: the plain kinds, then the drawing category
// with its line and shapes.
void RegisterPaletteObjects() {
    // The static flag makes a second registration call add nothing to the palette.
    static bool done = false;
    if (done) return;
    done = true;
    TfrxObjectCollection* objects = frxObjects();
    objects->RegisterObject(TfrxMemoView::StaticClass(), nullptr, "", "", 0, 2);
    objects->RegisterObject(TfrxPictureView::StaticClass(), nullptr, "", "", 0, 3);
    objects->RegisterObject(TfrxSubreport::StaticClass(), nullptr, "", "", 0, 4);
    objects->RegisterObject(TfrxLineView::StaticClass(), nullptr, "", "", 0, 5);
    objects->RegisterObject(TfrxSysMemoView::StaticClass(), nullptr, "", "", 0, 32);
    objects->RegisterCategory("Draw", nullptr, "obCatDraw", 6);
    objects->RegisterCategory("Other", nullptr, "obCatOther", 21);
    // The line view is registered twice: once as a plain palette object and once inside the Draw
    // category.
    objects->RegisterObject(TfrxLineView::StaticClass(), nullptr, "obDiagLine", "Draw", 1, 7);
    const std::pair<const char*, int> shapes[] = {
        {"obRect", 8}, {"obRoundRect", 9}, {"obEllipse", 10}, {"obTrian", 11}, {"obDiamond", 31}};
    // All the shapes share one class and differ by kind, numbered in table order: obRect 0,
    // obRoundRect 1, obEllipse 2, obTrian 3, obDiamond 4.
    uint16_t kind = 0;
    for (auto [hint, image] : shapes)
        objects->RegisterObject(TfrxShapeView::StaticClass(), nullptr, hint, "Draw", kind++, image);
}

// The component editors' windows: each works on the value it is handed and gives it back on OK.
void RegisterEditorDialogs() {
    TfrxEditorDialogs& d = frxEditorDialogs();
    // Each dialog edits a copy loaded from the value it is handed and writes it back only on OK,
    // so Cancel leaves the value untouched. The answer is whether OK was pressed.
    d.Picture = [](TfrxCustomDesigner* designer, TPicture* picture) {
        TfrxPictureEditorForm editor(designer);
        editor.Picture()->Assign(picture);
        editor.UpdateImage();
        if (editor.ShowModal() != mrOk) return false;
        picture->Assign(editor.Picture());
        return true;
    };
    d.Frame = [](TfrxCustomDesigner* designer, TfrxFrame* frame) {
        TfrxFrameEditorForm editor(designer);
        editor.Frame()->Assign(frame);
        editor.UpdateControls();
        if (editor.ShowModal() != mrOk) return false;
        frame->Assign(editor.Frame());
        return true;
    };
    d.Strings = [](TfrxCustomDesigner* designer, TStrings* lines) {
        TfrxStringsEditorForm editor(designer);
        editor.Memo->GetLines()->Assign(lines);
        if (editor.ShowModal() != mrOk) return false;
        lines->Assign(editor.Memo->GetLines());
        return true;
    };
    d.DataBand = [](TfrxCustomDesigner* designer, TfrxDataBand* band) {
        TfrxDataBandEditorForm editor(designer);
        // The band editors get the band itself rather than a copy, so only the OK result is passed
        // back.
        editor.DataBand = band;
        return editor.ShowModal() == mrOk;
    };
    d.Group = [](TfrxCustomDesigner* designer, TfrxGroupHeader* band) {
        TfrxGroupEditorForm editor(designer);
        editor.GroupHeader = band;
        return editor.ShowModal() == mrOk;
    };
}
}  // namespace

void frxRegisterDesigner() {
    // The texts, property descriptions, property editors and code resources are registered before
    // the palette and the editors.
    frxRegisterDesignerTexts();
    frxRegisterPropertyDescriptions();
    frxRegisterStandardPropertyEditors();
    frxAddCodeRes();
    // A template's dialog pages must load as their controls, or saving would drop them.
    frxRegisterDialogControls();
    RegisterPaletteObjects();
    frxRegisterDesignerEditors();
    RegisterEditorDialogs();
    frxRegisterStdWizards();
    // The report core creates the designer through this factory, which always builds a
    // TfrxDesignerForm for the given report.
    frxDesignerClass() = [](TComponent* owner, TfrxReport* report, bool previewDesigner) -> TfrxCustomDesigner* {
        return new TfrxDesignerForm(owner, report, previewDesigner);
    };
}
