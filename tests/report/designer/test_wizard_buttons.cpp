// A wizard registered for the tool bar gets its button on the extra tools bar; the button runs
// the wizard over the designer's report and a wizard that changed it marks the designer modified.

#include <gtest/gtest.h>

#include "tests/report/designer/DesignerFixture.h"
#include "platform/gui/ComCtrls.h"
#include "platform/rtl/ScopeGuard.h"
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

TEST_F(DesignerTest, AToolBarWizardGetsAButtonThatRunsIt) {
    frxWizards()->RegisterWizard(TToolbarTestWizard::StaticClass(), nullptr, true);
    auto unregister = OnScopeExit([] { frxWizards()->UnregisterWizard(TToolbarTestWizard::StaticClass()); });
    Open();
    TToolButton* button = nullptr;
    for (int i = 0; i < Form->ExtraToolsTB1->ControlCount(); ++i)
        if (auto* b = dynamic_cast<TToolButton*>(Form->ExtraToolsTB1->Controls(i)))
            if (b->GetHint() == "Zkušební průvodce") button = b;
    ASSERT_NE(button, nullptr);
    // The wizard bar is hidden at first; a person shows it from the View menu.
    Form->ExtraToolsTB->SetVisible(true);
    TestKit::ShowAndActivate(Form.get());
    TestKit::ProcessEvents();
    Form->Modified = false;
    TToolbarTestWizard::Runs = 0;
    PressControl(button);
    EXPECT_EQ(TToolbarTestWizard::Runs, 1);
    EXPECT_TRUE(Form->Modified);
}

}  // namespace
