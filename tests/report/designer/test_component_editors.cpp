// The component editors of report objects: the context-menu items each object class gets,
// the items applied to the selection, the registry's choice of editor, and the double-click
// actions (memo and system text windows, subreport page, dialog control's handler).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/Menus.h"
#include "platform/gui/StdCtrls.h"
#include "report/core/frxBands.h"
#include "report/core/frxDMPClass.h"
#include "report/core/frxDialogPage.h"
#include "report/core/frxMemoView.h"
#include "report/core/frxObjects.h"
#include "report/core/frxRegistries.h"
#include "report/designer/frxCodeUtils.h"
#include "report/designer/frxComponentEditors.h"
#include "report/designer/frxEditFormat.h"
#include "report/designer/frxEditMemo.h"
#include "report/designer/frxEditSysMemo.h"
#include "report/designer/frxSyntaxMemo.h"
#include "report/output/frxDialogControls.h"
#include "tests/report/designer/DesignerFixture.h"
#include "report/designer/frxDesignerTools.h"
#include "report/designer/frxDesgnWorkspace.h"
#include "tests/report/designer/ObjectEditorFixture.h"

namespace {

class ComponentEditorTest : public CedTest {
protected:
    // The editor the registry gives for c, with a menu when asked.
    std::unique_ptr<TfrxComponentEditor> EditorFor(TfrxComponent* c, TMenu* menu = nullptr) {
        // The registry returns a TObject, and dynamic_cast gives null if it is not a component
        // editor. The unique_ptr takes ownership, so the editor is deleted once the caller is done
        // with it.
        TObject* e = frxComponentEditors()->GetComponentEditor(c, Designer.get(), menu);
        return std::unique_ptr<TfrxComponentEditor>(dynamic_cast<TfrxComponentEditor*>(e));
    }
    // The menu as "key/tag" items ("-" for a separator, "key/tag*" when checked); keys are
    // found back from the captions.
    std::string MenuOf(TfrxComponent* c) {
        // A fresh popup menu is made for each call, so only the items of this editor are read.
        TPopupMenu menu(nullptr);
        auto editor = EditorFor(c, &menu);
        EXPECT_NE(editor, nullptr);
        editor->GetMenuItems();
        std::string out;
        static const char* const keys[] = {"mvFormat", "mvClear", "mvAutoWidth", "mvWWrap", "mvSuppress", "mvHideZ",
            "mvExpr", "mvHTML", "mvStretch", "mvStretchToMax", "mvShift", "mvShiftOver", "mvVisible", "mvPrintable",
            "lvDiagonal", "pvAutoSize", "pvCenter", "pvAspect", "bvSplit", "bvKeepChild", "bvPrintChild", "bvStartPage",
            "bvPrintIfEmpty", "bvFooterAfterEach", "bvKeepDetail", "bvKeepFooter", "bvKeepHeader", "bvReprint",
            "bvOnFirst", "bvOnLast", "bvKeepGroup", "srParent"};
        // Each item becomes "key/tag", with "*" added when checked, and separators become "-". A
        // caption matching no key comes out as "?caption". If two keys share a caption, the later
        // key in the array is used. A checked word-wrap item with tag 4 reads "mvWWrap/4*".
        for (int i = 0; i < menu.GetItems()->Count(); ++i) {
            TMenuItem* item = menu.GetItems()->Items(i);
            if (!out.empty()) out += " ";
            if (item->IsLine()) {
                out += "-";
                continue;
            }
            std::string key = "?" + item->GetCaption();
            for (const char* k : keys)
                if (Res(k) == item->GetCaption()) key = k;
            out += key + "/" + std::to_string(item->GetTag()) + (item->GetChecked() ? "*" : "");
        }
        return out;
    }
    template <class T>
    T* Add(TfrxComponent* parent, const std::string& name) {
        auto* t = new T(parent);
        t->SetName(name);
        return t;
    }
    // A designer window on the report, shown on page.
    TfrxDesignerForm* OpenWindow(TfrxPage* page) {
        // The window is made once and then reused for each page. Modified is cleared after
        // showing, so only later actions count.
        if (!Window) Window = std::make_unique<TfrxDesignerForm>(nullptr, &Report, false);
        TestKit::ShowAndActivate(Window.get());
        Window->SetPage(page);
        TestKit::ProcessEvents();
        Window->Modified = false;
        return Window.get();
    }
    // A double click at a page point (page pixels) of the window's design surface; whether the
    // report was changed by what it opened.
    bool DoubleClickAt(double x, double y) {
        TfrxDesignerWorkspace* ws = Window->Workspace;
        const double s = ws->GetScale();
        Window->Modified = false;
        // Page coordinates are scaled to workspace pixels and truncated. At a scale of 1.5, page
        // point (100, 50) becomes (150, 75).
        TestKit::DblClick(ws, TPoint{int(x * s), int(y * s)});
        TestKit::ProcessEvents();
        return Window->Modified;
    }
    // The same on the middle of an object.
    bool DoubleClickOn(TfrxComponent* c) {
        // This clicks the centre of the object. A memo with bounds (40, 40, 120, 20) and the same
        // absolute position is clicked at (100, 50).
        return DoubleClickAt(c->GetAbsLeft() + c->GetWidth() / 2, c->GetAbsTop() + c->GetHeight() / 2);
    }
    // The window, which was made on &Report, is released in the destructor body, before the base
    // fixture's members are destroyed.
    ~ComponentEditorTest() override { Window.reset(); }
    std::unique_ptr<TfrxDesignerForm> Window;
};

TEST_F(ComponentEditorTest, EachClassGetsItsEditorFromTheRegistry) {
    const std::pair<TfrxComponent*, const char*> cases[] = {
        {Add<TfrxShapeView>(Page, "Shape1"), "TfrxViewEditor"},
        {Add<TfrxMemoView>(Page, "Memo1"), "TfrxMemoEditor"},
        {Add<TfrxDMPMemoView>(Page, "DMPMemo1"), "TfrxMemoEditor"},
        {Add<TfrxSysMemoView>(Page, "SysMemo1"), "TfrxSysMemoEditor"},
        {Add<TfrxDMPLineView>(Page, "DMPLine1"), "TfrxLineEditor"},
        {Add<TfrxPictureView>(Page, "Picture1"), "TfrxPictureEditor"},
        {Add<TfrxMasterData>(Page, "MasterData1"), "TfrxDataBandEditor"},
        {Add<TfrxGroupFooter>(Page, "GroupFooter1"), "TfrxBandEditor"},
        {Add<TfrxReportTitle>(Page, "ReportTitle1"), "TfrxBandEditor"},
        {Add<TfrxPageFooter>(Page, "PageFooter1"), "TfrxPageFooterEditor"},
        {Add<TfrxGroupHeader>(Page, "GroupHeader1"), "TfrxGroupHeaderEditor"},
        {Add<TfrxSubreport>(Page, "Subreport1"), "TfrxSubreportEditor"},
        {Page, "TfrxPageEditor"},
    };
    // The editor's Component must be the object it was asked for, including Page itself.
    for (auto [object, editor] : cases) {
        auto e = EditorFor(object);
        ASSERT_NE(e, nullptr) << object->GetName();
        EXPECT_EQ(e->ClassName(), editor) << object->GetName();
        EXPECT_EQ(e->Component, object);
    }
}

TEST_F(ComponentEditorTest, MenusListTheirItemsInOrderWithTheObjectsMarks) {
    auto* memo = Add<TfrxMemoView>(Page, "Memo1");
    memo->WordWrap = true;
    memo->StretchMode = smMaxHeight;
    auto* dmpMemo = Add<TfrxDMPMemoView>(Page, "DMPMemo1");
    auto* line = Add<TfrxLineView>(Page, "Line1");
    line->Diagonal = true;
    auto* dmpLine = Add<TfrxDMPLineView>(Page, "DMPLine1");
    auto* picture = Add<TfrxPictureView>(Page, "Picture1");
    auto* pageHeader = Add<TfrxPageHeader>(Page, "PageHeader1");
    auto* columnHeader = Add<TfrxColumnHeader>(Page, "ColumnHeader1");
    auto* footer = Add<TfrxFooter>(Page, "Footer1");
    auto* vertical = Add<TfrxMasterData>(Page, "MasterData2");
    vertical->Vertical = true;
    auto* master = Add<TfrxMasterData>(Page, "MasterData1");
    auto* pageFooter = Add<TfrxPageFooter>(Page, "PageFooter1");
    auto* group = Add<TfrxGroupHeader>(Page, "GroupHeader1");
    auto* header = Add<TfrxHeader>(Page, "Header1");
    auto* sub = Add<TfrxSubreport>(Page, "Subreport1");
    // Every view menu ends with these four items. Shift, Visible and Printable are checked for
    // objects with default settings.
    const std::string view = "mvShift/50* mvShiftOver/51 mvVisible/52* mvPrintable/53*";
    const struct {
        TfrxComponent* Object;
        std::string Menu;
    } cases[] = {
        {memo,
            "mvFormat/1 mvClear/2 - mvAutoWidth/3 mvWWrap/4* mvSuppress/5 mvHideZ/6 mvExpr/7* mvHTML/8 - "
            "mvStretch/40 mvStretchToMax/41* " +
                view},
        {dmpMemo,
            "mvFormat/1 mvClear/2 - mvAutoWidth/3 mvWWrap/4* mvSuppress/5 mvHideZ/6 mvExpr/7* - "
            "mvStretch/40 mvStretchToMax/41 " +
                view},
        {line, "lvDiagonal/0* mvStretch/1 " + view},
        {dmpLine, "mvStretch/1 " + view},
        {picture, "pvAutoSize/0 mvStretch/1* pvCenter/2 pvAspect/3* - " + view},
        {pageHeader, "mvStretch/10 bvPrintChild/13 bvOnFirst/0*"},
        {columnHeader, "mvStretch/10 bvPrintChild/13"},
        {footer, "mvStretch/10 bvSplit/11 bvKeepChild/12 bvPrintChild/13"},
        {vertical, "bvPrintChild/13 bvStartPage/14 bvPrintIfEmpty/0 bvFooterAfterEach/1"},
        {master,
            "mvStretch/10 bvSplit/11 bvKeepChild/12 bvPrintChild/13 bvStartPage/14 bvPrintIfEmpty/0 "
            "bvFooterAfterEach/1 bvKeepDetail/2 bvKeepFooter/3 bvKeepHeader/4"},
        {pageFooter, "bvOnFirst/0* bvOnLast/1*"},
        {group, "mvStretch/10 bvSplit/11 bvKeepChild/12 bvPrintChild/13 bvStartPage/14 bvKeepGroup/0 bvReprint/1"},
        {header, "mvStretch/10 bvSplit/11 bvKeepChild/12 bvPrintChild/13 bvStartPage/14 bvReprint/0"},
        {sub, "srParent/0"},
    };
    for (const auto& c : cases) {
        // Each object is selected alone before its menu is read, because a multiple selection
        // changes what some menus offer.
        Select({c.Object});
        EXPECT_EQ(MenuOf(c.Object), c.Menu) << c.Object->GetName();
    }
    // Two bands selected: a band offers nothing, nor does a page footer.
    Select({master, footer});
    EXPECT_EQ(MenuOf(master), "");
    Select({pageFooter, footer});
    EXPECT_EQ(MenuOf(pageFooter), "");
    // The texts are the component editors' own.
    EXPECT_EQ(Res("mvStretch"), "Přizpůsobit velikost");
    EXPECT_EQ(Res("bvFooterAfterEach"), "Zápatí po každé řádce");
}

TEST_F(ComponentEditorTest, ViewItemsReachEverySelectedObjectThatMayBeChanged) {
    auto* a = Add<TfrxMemoView>(Page, "Memo1");
    auto* b = Add<TfrxMemoView>(Page, "Memo2");
    auto* locked = Add<TfrxMemoView>(Page, "Memo3");
    auto* shape = Add<TfrxShapeView>(Page, "Shape1");
    locked->SetRestrictions(TfrxRestrictions{rfDontModify});
    for (auto* m : {a, b, locked}) m->WordWrap = true;
    Select({a, b, locked, shape});
    // The item is offered checked (a wraps), so choosing it turns wrapping off.
    EXPECT_TRUE(EditorFor(a)->ExecuteMenuItem(4, false));
    EXPECT_FALSE(a->WordWrap);
    EXPECT_FALSE(b->WordWrap);
    EXPECT_TRUE(locked->WordWrap);
    // A view item reaches the shape too; a memo item does not reach it, and an unknown tag
    // of the plain view editor changes nothing.
    EXPECT_TRUE(EditorFor(a)->ExecuteMenuItem(52, false));
    EXPECT_FALSE(shape->GetVisible());
    EXPECT_TRUE(locked->GetVisible());
    EXPECT_TRUE(EditorFor(a)->ExecuteMenuItem(50, false));
    EXPECT_EQ(shape->ShiftMode, smDontShift);
    // Tag 2 clears the text of a.
    EXPECT_TRUE(EditorFor(a)->ExecuteMenuItem(2, true));
    EXPECT_EQ(a->GetText(), "");
    EXPECT_FALSE(EditorFor(shape)->ExecuteMenuItem(4, true));
}

TEST_F(ComponentEditorTest, BandItemsChangeOnlyTheFirstBandAndNeverALockedOne) {
    auto* master = Add<TfrxMasterData>(Page, "MasterData1");
    auto* other = Add<TfrxMasterData>(Page, "MasterData2");
    Select({master, other});
    // Tag 14 sets StartNewPage only on the band whose editor runs, not on the second selected
    // band.
    EXPECT_TRUE(EditorFor(master)->ExecuteMenuItem(14, true));
    EXPECT_TRUE(master->StartNewPage);
    EXPECT_FALSE(other->StartNewPage);
    EXPECT_TRUE(EditorFor(master)->ExecuteMenuItem(3, true));
    EXPECT_TRUE(master->KeepFooter);
    master->SetRestrictions(TfrxRestrictions{rfDontModify});
    // Once master is locked, band items return false and leave its options unchanged.
    EXPECT_FALSE(EditorFor(master)->ExecuteMenuItem(10, true));
    EXPECT_FALSE(master->Stretched);
    EXPECT_FALSE(EditorFor(master)->ExecuteMenuItem(4, true));
    EXPECT_FALSE(master->KeepHeader);
    auto* sub = Add<TfrxSubreport>(Page, "Subreport1");
    // Tag 0 on a subreport sets PrintOnParent.
    EXPECT_TRUE(EditorFor(sub)->ExecuteMenuItem(0, true));
    EXPECT_TRUE(sub->PrintOnParent);
}

TEST_F(ComponentEditorTest, EachItemSwitchesItsOwnOption) {
    auto* line = Add<TfrxLineView>(Page, "Line1");
    auto* picture = Add<TfrxPictureView>(Page, "Picture1");
    auto* header = Add<TfrxHeader>(Page, "Header1");
    auto* pageHeader = Add<TfrxPageHeader>(Page, "PageHeader1");
    auto* pageFooter = Add<TfrxPageFooter>(Page, "PageFooter1");
    auto* group = Add<TfrxGroupHeader>(Page, "GroupHeader1");
    const struct {
        TfrxComponent* Object;
        int Tag;
        bool Checked;
        std::function<bool()> Holds;
    } cases[] = {
        {line, 0, true, [&] { return line->Diagonal; }},
        {line, 1, true, [&] { return line->StretchMode == smMaxHeight; }},
        {line, 1, false, [&] { return line->StretchMode == smDontStretch; }},
        {picture, 0, true, [&] { return picture->GetAutoSize(); }},
        {picture, 1, false, [&] { return !picture->Stretched; }},
        {picture, 2, true, [&] { return picture->Center; }},
        {picture, 3, false, [&] { return !picture->KeepAspectRatio; }},
        {picture, 51, true, [&] { return picture->ShiftMode == smWhenOverlapped; }},
        {picture, 53, false, [&] { return !picture->Printable; }},
        {header, 0, true, [&] { return header->ReprintOnNewPage; }},
        {header, 12, true, [&] { return header->KeepChild; }},
        {pageHeader, 0, false, [&] { return !pageHeader->PrintOnFirstPage; }},
        {pageFooter, 1, false, [&] { return !pageFooter->PrintOnLastPage; }},
        {group, 0, true, [&] { return group->KeepTogether; }},
        {group, 1, true, [&] { return group->ReprintOnNewPage && !group->KeepChild; }},
        {group, 13, true, [&] { return group->PrintChildIfInvisible; }},
    };
    for (const auto& c : cases) {
        Select({c.Object});
        EXPECT_TRUE(EditorFor(c.Object)->ExecuteMenuItem(c.Tag, c.Checked)) << c.Object->GetName() << " " << c.Tag;
        EXPECT_TRUE(c.Holds()) << c.Object->GetName() << " " << c.Tag;
    }
    // A locked page footer or subreport keeps its options and reports no change.
    pageFooter->SetRestrictions(TfrxRestrictions{rfDontModify});
    EXPECT_FALSE(EditorFor(pageFooter)->ExecuteMenuItem(0, false));
    EXPECT_TRUE(pageFooter->PrintOnFirstPage);
}

TEST_F(ComponentEditorTest, FormatItemGivesTheChosenFormatToEverySelectedMemo) {
    auto* a = Add<TfrxMemoView>(Page, "Memo1");
    auto* b = Add<TfrxSysMemoView>(Page, "SysMemo1");
    Select({a, b});
    // The cancelled format window leaves the memo with the text kind and makes the item return
    // false.
    AnswerWith<TfrxFormatEditorForm>([](TfrxFormatEditorForm* f) { PressControl(f->CancelB); });
    EXPECT_FALSE(EditorFor(a)->ExecuteMenuItem(1, false));
    EXPECT_EQ(a->GetDisplayFormat()->Kind, fkText);
    AnswerWith<TfrxFormatEditorForm>([](TfrxFormatEditorForm* f) {
        // Each list's click handler is called after its index is set, so the format list is filled
        // from the chosen category before its second entry is picked.
        f->CategoryLB->SetItemIndex(1);
        f->CategoryLBClick(nullptr);
        f->FormatLB->SetItemIndex(1);
        f->FormatLBClick(nullptr);
        PressControl(f->OkB);
    });
    EXPECT_TRUE(EditorFor(a)->ExecuteMenuItem(1, false));
    // Both the memo and the system memo receive the chosen format, "%2.2f" of the numeric kind.
    for (TfrxCustomMemoView* m : std::initializer_list<TfrxCustomMemoView*>{a, b}) {
        EXPECT_EQ(m->GetDisplayFormat()->Kind, fkNumeric);
        EXPECT_EQ(m->GetDisplayFormat()->FormatStr, "%2.2f");
    }
}

TEST_F(ComponentEditorTest, DoubleClickOnAMemoTakesTheTextAndLeavesTheBoundField) {
    auto* memo = Add<TfrxMemoView>(Page, "Memo1");
    memo->SetBounds(40, 40, 120, 20);
    memo->SetText("Jméno");
    memo->DataField = "Jmeno";
    OpenWindow(Page);
    AnswerWith<TfrxMemoEditorForm>([](TfrxMemoEditorForm* f) {
        EXPECT_EQ(f->Memo->GetText(), "Jméno");
        f->Memo->SetText("Příjmení");
        PressControl(f->CancelB);
    });
    // The text changed in the editor is dropped on Cancel; the text and the field binding stay as
    // they were.
    EXPECT_FALSE(DoubleClickOn(memo));
    EXPECT_EQ(memo->GetText(), "Jméno");
    EXPECT_EQ(memo->DataField, "Jmeno");
    // OK with the text unchanged still unbinds the field: the text is now the user's.
    AnswerWith<TfrxMemoEditorForm>([](TfrxMemoEditorForm* f) { PressControl(f->OkB); });
    EXPECT_TRUE(DoubleClickOn(memo));
    EXPECT_EQ(memo->GetText(), "Jméno");
    EXPECT_EQ(memo->DataField, "");
}

TEST_F(ComponentEditorTest, DoubleClickOnASystemTextBuildsItsText) {
    auto* sys = Add<TfrxSysMemoView>(Page, "SysMemo1");
    sys->SetBounds(40, 40, 120, 20);
    sys->SetText("[DATE]");
    OpenWindow(Page);
    AnswerWith<TfrxSysMemoEditorForm>([](TfrxSysMemoEditorForm* f) {
        // The editor opens with the system-variable choice selected, because the text "[DATE]" is
        // a system variable.
        EXPECT_TRUE(f->SysVariableRB->GetChecked());
        f->SysVariableCB->SetText("[PAGE#]");
        PressControl(f->OKB);
    });
    EXPECT_TRUE(DoubleClickOn(sys));
    EXPECT_EQ(sys->GetText(), "[PAGE#]");
    // With no answer set, the window is cancelled, so the double click reports no change.
    Answer = nullptr;  // cancelled
    EXPECT_FALSE(DoubleClickOn(sys));
    EXPECT_EQ(sys->GetText(), "[PAGE#]");
}

TEST_F(ComponentEditorTest, DialogsOfOtherEditorsRunOnlyWhenInstalled) {
    auto* picture = Add<TfrxPictureView>(Page, "Picture1");
    auto* master = Add<TfrxMasterData>(Page, "MasterData1");
    Select({picture});
    // An editor is reported as available even when no dialog is installed, yet Edit returns false
    // until one is.
    EXPECT_TRUE(EditorFor(picture)->HasEditor());
    EXPECT_FALSE(EditorFor(picture)->Edit());
    // The installed dialogs are saved here and restored at the end, so later tests see the
    // original set.
    TfrxEditorDialogs saved = frxEditorDialogs();
    int asked = 0;
    frxEditorDialogs().Picture = [&](TfrxCustomDesigner* d, TPicture* p) {
        EXPECT_EQ(d, Designer.get());
        ++asked;
        // The dialog resizes the bitmap to 3 by 2, and the picture's width of 3 shows that the
        // editor used the returned picture.
        p->Bitmap()->SetSize(3, 2);
        return true;
    };
    frxEditorDialogs().DataBand = [&](TfrxCustomDesigner*, TfrxDataBand* b) {
        ++asked;
        return b == master;
    };
    // Edit returns what the installed dialog returned: true for the picture, and b == master for
    // the data band.
    EXPECT_TRUE(EditorFor(picture)->Edit());
    EXPECT_EQ(picture->GetPicture()->GetWidth(), 3);
    EXPECT_TRUE(EditorFor(master)->Edit());
    EXPECT_EQ(asked, 2);
    frxEditorDialogs() = saved;
}

TEST_F(ComponentEditorTest, PageAndSubreportDoubleClicks) {
    auto* sub = Add<TfrxSubreport>(Page, "Subreport1");
    sub->SetBounds(40, 40, 120, 40);
    auto* subPage = new TfrxReportPage(&Report);
    subPage->SetName("Page2");
    sub->SetPage(subPage);
    std::vector<std::string> opened;
    Answer = [&](TCustomForm* f) {
        opened.push_back(f->ClassName());
        f->SetModalResult(mrCancel);
    };
    OpenWindow(Page);
    // A double click on the subreport switches the window to its page without opening a window and
    // without changing the report.
    EXPECT_FALSE(DoubleClickOn(sub));
    EXPECT_EQ(Window->Page, subPage);
    EXPECT_TRUE(opened.empty());
    // A subreport's page has no page options of its own.
    EXPECT_FALSE(DoubleClickAt(300, 500));
    EXPECT_TRUE(opened.empty());
    // After returning to the first page, the same point opens the page options window, which is
    // then cancelled.
    OpenWindow(Page);
    EXPECT_FALSE(DoubleClickAt(300, 500));  // the page options window is cancelled
    EXPECT_EQ(opened, std::vector<std::string>{"TfrxPageEditorForm"});
}
// --- the dialog control's handler, in the designer window ---------------------------------------

class DialogControlEditorTest : public DesignerTest {
protected:
    TfrxButtonControl* Button() {
        // Each call creates a new dialog page owned by the report and places the button on it.
        auto* dialog = new TfrxDialogPage(&Report);
        dialog->SetName("DialogPage1");
        auto* b = new TfrxButtonControl(dialog);
        b->SetName("Button1");
        return b;
    }
    std::unique_ptr<TfrxComponentEditor> EditorFor(TfrxComponent* c) {
        return std::unique_ptr<TfrxComponentEditor>(
            dynamic_cast<TfrxComponentEditor*>(frxComponentEditors()->GetComponentEditor(c, Form.get(), nullptr)));
    }
};

TEST_F(DialogControlEditorTest, DoubleClickCreatesTheOnClickHandlerOnceAndThenGoesToIt) {
    TfrxButtonControl* button = Button();
    button->SetBounds(40, 40, 90, 25);
    Open();
    TestKit::ShowAndActivate(Form.get());
    const int before = Form->GetCode()->Count();
    ASSERT_GE(frxLocateMainProc(Form->GetCode(), Report.ScriptLanguage), 0);
    // A double click on the button on its dialog page's design surface; whether it changed
    // the report.
    auto doubleClick = [&] {
        Form->SetPage(dynamic_cast<TfrxPage*>(button->GetPage()));
        TestKit::ProcessEvents();
        Form->Modified = false;
        const double s = Form->Workspace->GetScale();
        TestKit::DblClick(
            Form->Workspace, TPoint{int((button->GetAbsLeft() + 45) * s), int((button->GetAbsTop() + 12) * s)});
        TestKit::ProcessEvents();
        return Form->Modified;
    };
    EXPECT_TRUE(doubleClick());
    EXPECT_EQ(button->OnClick, "Button1OnClick");
    EXPECT_GT(Form->GetCode()->Count(), before);
    EXPECT_GE(frxLocateEventHandler(Form->GetCode(), Report.ScriptLanguage, "Button1OnClick"), 0);
    // The second double click adds no lines and only moves the caret. Its line is the handler's
    // declaration line plus 3, which is the one-based number of the empty body line, at column 1.
    EXPECT_EQ(Form->Page, nullptr);  // the script page is shown
    const int lines = Form->GetCode()->Count();
    EXPECT_FALSE(doubleClick());
    EXPECT_EQ(Form->GetCode()->Count(), lines);
    const int at = frxLocateEventHandler(Form->GetCode(), Report.ScriptLanguage, "Button1OnClick");
    EXPECT_EQ(Form->CodeWindow->GetPos().Y, at + 3);
    EXPECT_EQ(Form->CodeWindow->GetPos().X, 1);
}
TEST_F(DialogControlEditorTest, AHandlerTheScriptLacksIsCreatedAndAFailureNamesNothing) {
    TfrxButtonControl* button = Button();
    Open();
    button->OnClick = "Odeslat";
    // OnClick names a handler the script lacks, so Edit adds that handler to the script.
    EXPECT_TRUE(EditorFor(button)->Edit());
    EXPECT_GE(frxLocateEventHandler(Form->GetCode(), Report.ScriptLanguage, "Odeslat"), 0);
    // A script without its main block: the handler cannot go in, and OnClick stays empty.
    button->OnClick = "";
    // "// nic" has no main block, so the handler cannot be inserted: Edit raises and leaves
    // OnClick empty.
    Form->GetCode()->SetText("// nic");
    EXPECT_THROW(EditorFor(button)->Edit(), Exception);
    EXPECT_EQ(button->OnClick, "");
}

TEST_F(DialogControlEditorTest, ADoubleClickInTheDesignerMarksTheReportChangedOnlyOnOk) {
    TfrxReportPage* page = AddPage("Page1");
    auto* memo = new TfrxMemoView(page);
    memo->SetName("Memo1");
    memo->SetText("Ahoj");
    memo->SetBounds(40, 40, 120, 20);
    Open();
    Form->SetPage(page);
    TestKit::ShowAndActivate(Form.get());
    TestKit::ProcessEvents();
    Form->Modified = false;
    // The hook always types new text into the memo editor and answers with whatever answer is set,
    // so only the answer differs between the two clicks.
    TModalResult answer = mrCancel;
    int opened = 0;
    SetShowModalHook([&](TCustomForm* f) {
        if (auto* m = dynamic_cast<TfrxMemoEditorForm*>(f)) {
            ++opened;
            m->Memo->SetText("Nazdar");
        }
        f->SetModalResult(answer);
    });
    // A double click on the memo on the design surface.
    const double s = Form->Workspace->GetScale();
    const TPoint at{int((memo->GetAbsLeft() + 60) * s), int((memo->GetAbsTop() + 10) * s)};
    auto doubleClick = [&] {
        TestKit::DblClick(Form->Workspace, at);
        TestKit::ProcessEvents();
    };
    doubleClick();
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(Form->Modified);
    EXPECT_EQ(memo->GetText(), "Ahoj");
    answer = mrOk;
    doubleClick();
    EXPECT_EQ(opened, 2);
    EXPECT_TRUE(Form->Modified);
    // GetMemo()->Strings(0) is compared rather than GetText, which may end with a line break.
    EXPECT_EQ(memo->GetMemo()->Strings(0), "Nazdar");
    // The hook is removed at the end so that it does not outlive this test's locals, which it
    // captures by reference.
    SetShowModalHook(nullptr);
}

}  // namespace
