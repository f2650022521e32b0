// A wizard registered for the tool bar gets its button on the extra tools bar; the button runs
// the wizard over the designer's report and a wizard that changed it marks the designer modified.

#include <gtest/gtest.h>

#include "tests/report/designer/DesignerFixture.h"
#include "platform/gui/ComCtrls.h"
#include "report/core/frxRegistries.h"
#include "report/core/frxWindowPlugins.h"

namespace {

class TToolbarTestWizard : public TfrxCustomWizard {
    KAROMIL_CLASS(TToolbarTestWizard, TfrxCustomWizard)
public:
    explicit TToolbarTestWizard(TComponent* owner) : TfrxCustomWizard(owner) {}
    std::string GetDescription() const override { return "Zkušební průvodce"; }
    bool Execute() override {
        ++Runs;
        return true;
    }
    static inline int Runs = 0;
};

}  // namespace

KAROMIL_IMPLEMENT_CLASS(TToolbarTestWizard, TfrxCustomWizard)

namespace {

// The designer opened and shown with the test wizard registered for the tool bar, its button
// found on the extra tools bar.
class ToolBarWizardTest : public DesignerTest {
protected:
    void SetUp() override {
        frxWizards()->RegisterWizard(TToolbarTestWizard::StaticClass(), nullptr, true);
        Open();
        for (int i = 0; i < Form->ExtraToolsTB1->ControlCount(); ++i)
            if (auto* b = dynamic_cast<TToolButton*>(Form->ExtraToolsTB1->Controls(i)))
                if (b->GetHint() == "Zkušební průvodce") Button = b;
        ASSERT_NE(Button, nullptr);
        // The wizard bar is hidden at first; a person shows it from the View menu.
        Form->ExtraToolsTB->SetVisible(true);
        TestKit::ShowAndActivate(Form.get());
        TestKit::ProcessEvents();
        TToolbarTestWizard::Runs = 0;
    }
    void TearDown() override { frxWizards()->UnregisterWizard(TToolbarTestWizard::StaticClass()); }

    TToolButton* Button = nullptr;
};

TEST_F(ToolBarWizardTest, AToolBarWizardGetsAButtonThatRunsIt) {
    Form->Modified = false;
    PressControl(Button);
    EXPECT_EQ(TToolbarTestWizard::Runs, 1);
    EXPECT_TRUE(Form->Modified);
}

// A tool-bar wizard works on the report as it is: only the new-item window, whose entries
// replace the report, asks first to save a changed one. The report is changed by the wizard's
// own first run; the second runs unasked, even where the answer would be Zrušit.
TEST_F(ToolBarWizardTest, AToolBarWizardRunsOverAChangedReportUnasked) {
    PressControl(Button);
    ASSERT_EQ(TToolbarTestWizard::Runs, 1);
    ASSERT_TRUE(Form->Modified);
    Answers = {IDCANCEL};
    PressControl(Button);
    EXPECT_EQ(TToolbarTestWizard::Runs, 2);
    EXPECT_EQ(Boxes, std::vector<std::string>{});
    EXPECT_TRUE(Form->Modified);
}

}  // namespace
