// Soubor › Nový... over a template with unsaved changes: before any entry of the new-item window
// replaces the report, the question of "Nový report" comes. Ano saves the template and goes on,
// Ne goes on, Zrušit leaves the report as it was and runs no wizard. A report without changes
// is replaced without a question. Every answer is a click on the real box's button.
#include <QtWidgets/QMessageBox>

#include <filesystem>

#include "platform/classes/Streams.h"
#include "platform/gui/ComCtrls.h"
#include "platform/gui/ListView.h"
#include "report/core/frxDMPClass.h"
#include "report/core/frxMemoView.h"
#include "report/designer/frxDesignerTools.h"
#include "report/designer/frxNewItem.h"
#include "report/designer/frxStdWizard.h"
#include "tests/report/designer/DesignerFixture.h"

namespace {

class NewItemQuestion : public DesignerTest {
protected:
    static void SetUpTestSuite() {
        DesignerTest::SetUpTestSuite();
        frxRegisterStdWizards();
    }
    NewItemQuestion() { SetMessageBoxHandler({}); }  // the real box, answered by clicks

    // The card's front as the program ships it, copied into the test's folder, opened in the
    // designer shown as a person sees it.
    void OpenCard() {
        std::filesystem::copy_file(std::string(KAROMIL_TEMPLATE_DIR) + "/vysvedceni-predni.fr3", Template);
        Open();
        Form->LoadFile(Template, true);
        TestKit::ShowAndActivate(Form.get());
        Form->SetWindowState(wsNormal);
        Form->SetBounds(0, 0, 1366, 768);
        TestKit::ProcessEvents();
    }
    // Kurzíva on the school's name: the memo clicked on the page, then the tool bar's button.
    void ItalicSchoolName() {
        auto* memo = dynamic_cast<TfrxMemoView*>(Report.FindObject("SkolaNazev"));
        ASSERT_NE(memo, nullptr);
        ASSERT_FALSE(memo->GetFont()->GetStyle().Contains(fsItalic));
        const double s = Form->Workspace->GetScale();
        TestKit::Click(Form->Workspace,
            {int(std::lround((memo->GetAbsLeft() + 40) * s)),
                int(std::lround((memo->GetAbsTop() + memo->GetHeight() / 2) * s))});
        TestKit::ProcessEvents();
        ASSERT_EQ(Form->SelectedObjects()->Count(), 1);
        ASSERT_EQ(Form->SelectedObjects()->Items(0), memo);
        PressControl(Form->ItalicB);
        ASSERT_TRUE(memo->GetFont()->GetStyle().Contains(fsItalic));
        ASSERT_TRUE(Form->Modified);
    }
    // The report's objects as the stored form writes them.
    std::string Objects() {
        TStringStream s("");
        Report.SaveToStream(&s);
        return s.DataString();
    }
    static TListItem* ItemNamed(TfrxNewItemForm* form, const std::string& caption) {
        TListItems* items = form->ItemsLV->GetItems();
        for (int i = 0; i < items->Count(); ++i)
            if (items->Item(i)->GetCaption() == caption) return items->Item(i);
        return nullptr;
    }

    std::string Template = Settings.File("vysvedceni-predni.fr3");
};

// The template's school name read back from a file.
bool SchoolNameItalicIn(const std::string& file) {
    TfrxReport stored;
    if (!stored.LoadFromFile(file)) return false;
    auto* memo = dynamic_cast<TfrxMemoView*>(stored.FindObject("SkolaNazev"));
    return memo && memo->GetFont()->GetStyle().Contains(fsItalic);
}

struct Entry {
    const char* Caption;
    bool Wizard;  // shows the wizard window, finished with Dokončit
    bool DotMatrix;
};
const Entry kEntries[] = {
    {"Standardní průvodce reportem", true, false},
    {"Průvodce reportem pro jehl. tisk.", true, true},
    {"Standardní report", false, false},
    {"Report pro jehl. tisk.", false, true},
};

TEST_F(NewItemQuestion, EveryEntryAsksBeforeReplacingAChangedTemplate) {
    struct Answer {
        const char* Name;
        int Button;
        bool Replaced;  // the report is the entry's new one
        bool Saved;  // the file holds the change
    };
    const Answer answers[] = {
        {"Ano", QMessageBox::Yes, true, true},
        {"Ne", QMessageBox::No, true, false},
        {"Zrušit", QMessageBox::Cancel, false, false},
    };
    for (const bool doubleClick : {false, true})
        for (const Entry& e : kEntries)
            for (const Answer& a : answers) {
                SCOPED_TRACE(std::string(e.Caption) + ", " + a.Name + (doubleClick ? ", double click" : ", OK"));
                OpenCard();
                const std::string original = ReadWhole(Template);
                ItalicSchoolName();
                if (HasFatalFailure()) return;
                const std::string before = Objects();
                std::vector<std::string> shown;
                SetShowModalHook([&](TCustomForm* f) {
                    shown.push_back(f->ClassName());
                    if (auto* items = dynamic_cast<TfrxNewItemForm*>(f)) {
                        TListItem* item = ItemNamed(items, e.Caption);
                        ASSERT_NE(item, nullptr);
                        const TRect r = item->DisplayRect();
                        const TPoint at{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
                        if (doubleClick) TestKit::DblClick(items->ItemsLV, at);
                        else {
                            TestKit::Click(items->ItemsLV, at);
                            TestKit::ProcessEvents();
                            PressControl(items->OkB);
                        }
                    } else if (auto* wizard = dynamic_cast<TfrxStdWizardForm*>(f)) {
                        PressControl(wizard->FinishB);
                    } else f->SetModalResult(mrCancel);
                });
                std::vector<std::string> asked;
                {
                    TestKit::TBoxClicker clicker(a.Button);
                    ChooseFromMenuBar(Form.get(), Form->NewItemCmd);
                    asked = clicker.Texts();
                }
                SetShowModalHook({});
                EXPECT_EQ(asked, std::vector<std::string>{"Uložit změny do vysvedceni-predni.fr3?"});
                std::vector<std::string> windows{"TfrxNewItemForm"};
                if (a.Replaced && e.Wizard) windows.push_back("TfrxStdWizardForm");
                EXPECT_EQ(shown, windows) << "the wizard's window runs after the question, and only on";
                if (a.Replaced) {
                    EXPECT_TRUE(Objects() != before) << "the report was not replaced";
                    EXPECT_EQ(Report.FindObject("SkolaNazev"), nullptr);
                    ASSERT_EQ(Report.GetPageCount(), 1);
                    EXPECT_EQ(Report.GetPageAt(0)->GetName(), "Page1");
                    EXPECT_EQ(dynamic_cast<TfrxDMPPage*>(Report.GetPageAt(0)) != nullptr, e.DotMatrix);
                    EXPECT_EQ(Form->GetCaption(), "VuzoVaruza - Untitled.fr3");
                } else {
                    EXPECT_TRUE(Objects() == before) << "the report's objects changed";
                    EXPECT_TRUE(Form->Modified);
                    EXPECT_EQ(Report.FileName, Template);
                    EXPECT_EQ(Form->GetCaption(), "VuzoVaruza - vysvedceni-predni.fr3");
                }
                if (a.Saved) EXPECT_TRUE(SchoolNameItalicIn(Template)) << "the change is not in the file";
                else EXPECT_TRUE(ReadWhole(Template) == original) << "the file was written";
                Form.reset();
                Report.Clear();
                std::filesystem::remove(Template);
            }
}

// Without a change there is nothing to lose: each entry replaces the report unasked.
TEST_F(NewItemQuestion, AnUnchangedTemplateIsReplacedWithoutAQuestion) {
    for (const Entry& e : kEntries) {
        SCOPED_TRACE(e.Caption);
        OpenCard();
        ASSERT_FALSE(Form->Modified);
        SetShowModalHook([&](TCustomForm* f) {
            if (auto* items = dynamic_cast<TfrxNewItemForm*>(f)) {
                TListItem* item = ItemNamed(items, e.Caption);
                ASSERT_NE(item, nullptr);
                items->ItemsLV->SetSelected(item);
                PressControl(items->OkB);
            } else if (auto* wizard = dynamic_cast<TfrxStdWizardForm*>(f)) {
                PressControl(wizard->FinishB);
            } else f->SetModalResult(mrCancel);
        });
        std::vector<std::string> asked;
        {
            TestKit::TBoxClicker clicker(QMessageBox::Cancel);
            ChooseFromMenuBar(Form.get(), Form->NewItemCmd);
            asked = clicker.Texts();
        }
        SetShowModalHook({});
        EXPECT_EQ(asked, std::vector<std::string>{});
        EXPECT_EQ(Report.FindObject("SkolaNazev"), nullptr);
        ASSERT_EQ(Report.GetPageCount(), 1);
        EXPECT_EQ(Report.GetPageAt(0)->GetName(), "Page1");
        Form.reset();
        Report.Clear();
        std::filesystem::remove(Template);
    }
}

}  // namespace
