/*
 * Each test gets a fresh fixture. The constructor opens an in-memory table of three rows and links
 * it to a report dataset that the data module owns. Open then creates the wizard window over the
 * still empty report. Choose, Group and Style drive that window through its own click handlers, so
 * they need Open first. All, BandKinds, Band and Memos read back what the wizard built, and
 * PreparedTexts reads pages only after the report has been prepared.
 */
#pragma once
// What the wizard tests share: a data module with a small table of report cards (name, class,
// year) behind a report dataset, the report the wizard builds, the wizard window shown over
// it, and the report's objects and prepared texts read back.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <QtGui/QImage>

#include "platform/classes/StringList.h"
#include "platform/db/Fields.h"
#include "platform/db/MemDataSet.h"
#include "platform/gui/Application.h"
#include "platform/gui/ComCtrls.h"
#include "platform/gui/Forms.h"
#include "platform/gui/StdCtrls.h"
#include "platform/gui/TestKit.h"
#include "platform/rtl/SysUtils.h"
#include "report/core/frxBands.h"
#include "report/core/frxDataSet.h"
#include "report/core/frxMemoView.h"
#include "report/core/frxPreviewPages.h"
#include "report/core/frxReport.h"
#include "report/core/frxReportPage.h"
#include "report/designer/frxStdWizard.h"

using WizStrings = std::vector<std::string>;

class WizardTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        TestKit::EnsureApplication();
        frxRegisterStdWizards();
    }
    WizardTest() {
        Report.GetEngineOptions()->SilentMode = true;
        Mem.FieldDefs()->Add("Jmeno", ftString, 20);
        Mem.FieldDefs()->Add("Trida", ftString, 4);
        Mem.FieldDefs()->Add("Rok", ftInteger);
        Mem.Open();
        const struct {
            const char* Name;
            const char* Class;
            int Year;
        } rows[] = {{"Adámek Jan", "1.A", 2025}, {"Bílá Eva", "1.A", 2025}, {"Černý Petr", "2.B", 2025}};
        // Two rows share "1.A" and one has "2.B", so grouping on the class field gives two
        // distinct values, one of them with more than one row.
        for (const auto& r : rows) Mem.AppendRecord({Variant(r.Name), Variant(r.Class), Variant(r.Year)});
        Module = std::make_unique<TDataModule>(nullptr);
        Module->SetName("DM");
        Cards = new TfrxDBDataset(Module.get());
        Cards->SetName("frxDBDSVys");
        Cards->SetUserName("Vysvedceni");
        Cards->SetDataSet(&Mem);
    }
    // Only the form is reset by hand. Members go in reverse order of declaration: Form, then
    // Report, then Module (which frees Cards), and Mem last, after everything that points at it.
    ~WizardTest() override { Form.reset(); }

    // The wizard window over the report, shown (which fills its lists).
    TfrxStdWizardForm* Open(bool dotMatrix = false) {
        // Resetting first destroys any earlier window, so a second Open starts from a new form
        // over the same report.
        Form.reset(new TfrxStdWizardForm(nullptr));
        Form->Report = &Report;
        Form->DotMatrix = dotMatrix;
        TestKit::ShowAndActivate(Form.get());
        return Form.get();
    }
    static WizStrings Items(TListBox* lb) {
        WizStrings out;
        for (int i = 0; i < lb->Count(); ++i) out.push_back(lb->GetItems()->Strings(i));
        return out;
    }
    // Selects the named fields in the available list and adds them.
    void Choose(const WizStrings& fields) {
        // Each match is both selected and made the current item. A name missing from the list
        // fails the test and returns before the add button's handler runs.
        TListBox* lb = Form->FieldsLB;
        lb->ClearSelection();
        for (const std::string& f : fields) {
            const int i = lb->GetItems()->IndexOf(f);
            ASSERT_GE(i, 0) << f;
            lb->SetSelected(i, true);
            lb->SetItemIndex(i);
        }
        Form->AddFieldBClick(nullptr);
    }
    void Group(const std::string& field) {
        // An unknown field is not checked here; IndexOf then passes -1 as the item index.
        Form->AvailableFieldsLB->SetItemIndex(Form->AvailableFieldsLB->GetItems()->IndexOf(field));
        Form->AddGroupBClick(nullptr);
    }
    void Style(const std::string& name) {
        Form->StyleLB->SetItemIndex(Form->StyleLB->GetItems()->IndexOf(name));
        Form->StyleLBClick(nullptr);
    }
    TfrxReportPage* Page() const {
        // Null until the wizard has added a page; only the first page is looked at.
        return Report.GetPageCount() > 0 ? dynamic_cast<TfrxReportPage*>(Report.GetPageAt(0)) : nullptr;
    }
    template <class T>
    std::vector<T*> All() {
        std::vector<T*> out;
        TList* all = Report.GetAllObjects();
        for (int i = 0; i < all->Count(); ++i)
            if (auto* t = dynamic_cast<T*>(static_cast<TfrxComponent*>(all->Items(i)))) out.push_back(t);
        return out;
    }
    // The bands of the page by class (without "Tfrx") in page order.
    WizStrings BandKinds() {
        WizStrings out;
        // For example TfrxMasterData becomes MasterData; the order is that of the report's object
        // list.
        for (TfrxBand* b : All<TfrxBand>()) out.push_back(b->ClassName().substr(4));
        return out;
    }
    template <class T>
    T* Band() {
        // The first of that class in the report's object order, or null when there is none.
        auto bands = All<T>();
        return bands.empty() ? nullptr : bands.front();
    }
    static std::vector<TfrxCustomMemoView*> Memos(TfrxComponent* parent) {
        std::vector<TfrxCustomMemoView*> out;
        // Only direct children are read, so memos nested deeper are not included.
        for (int i = 0; i < parent->ChildCount(); ++i)
            if (auto* m = dynamic_cast<TfrxCustomMemoView*>(parent->Child(i))) out.push_back(m);
        return out;
    }
    // The printable width of the built page, pixels.
    double PrintableWidth() const {
        TfrxReportPage* p = Page();
        // Millimetres to pixels at 96 per inch: 210 mm paper with 10 mm margins gives 190 * 96 /
        // 25.4 ≈ 718.1. This needs a built page.
        return (p->GetPaperWidth() - p->LeftMargin - p->RightMargin) * 96 / 25.4;
    }
    // Every text of every prepared page, in page order.
    WizStrings PreparedTexts() const {
        WizStrings out;
        TfrxCustomPreviewPages* pages = Report.PreviewPages();
        for (int p = 0; p < pages->GetCount(); ++p) {
            TList* all = frxPageComponent(pages->GetPage(p))->GetAllObjects();
            for (int i = 0; i < all->Count(); ++i)
                if (auto* m = dynamic_cast<TfrxCustomMemoView*>(static_cast<TfrxComponent*>(all->Items(i))))
                    out.push_back(Trim(m->GetText()));
        }
        return out;
    }
    static void Shot(const QImage& image, const std::string& name) {
        // Saves only when the variable is set, and ".png" is appended to the name.
        if (const char* dir = std::getenv("KAROMIL_SHOT_DIR"))
            image.save(QString::fromUtf8(dir) + "/" + QString::fromStdString(name) + ".png");
    }

    TMemDataSet Mem{nullptr};
    std::unique_ptr<TDataModule> Module;
    TfrxDBDataset* Cards = nullptr;  // owned by the module
    TfrxReport Report;
    std::unique_ptr<TfrxStdWizardForm> Form;
};
