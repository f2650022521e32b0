// Open editors typed at with real keys, as the window system delivers them: the arrows stay in
// the editor of every text kind instead of moving the form's focus, and Shift+arrows grow and
// shrink a masked editor's selection with the overwrite look kept.

#include <functional>
#include <ostream>

#include "EditorsFixture.h"

#include "grid/editors/dxMaskEdit.h"
#include "grid/editors/dxMemoEdit.h"
#include "grid/editors/dxTextEdit.h"
#include "platform/gui/StdCtrls.h"
#include "platform/gui/TextControl.h"

using namespace gridtest;

namespace {

class RealKeysTest : public EditorsTest {
protected:
    void SetUp() override {
        EditorsTest::SetUp();
        Container->CanModify = true;
        Container->CharValid = true;
        // Something else to move the focus to, were the arrows taken for navigation.
        Other = new TEdit(Form);
        Other->SetParent(Form);
        Other->SetBounds(10, 280, 100, 22);
    }
    void Open(TdxInplaceTextEdit* editor, const TRect& r) {
        editor->SetParent(Container);
        editor->ShowInRect(r);
        TestKit::ProcessEvents();
        editor->SetFocus();
        TestKit::ProcessEvents();
    }
    static CHARRANGE Sel(TdxInplaceTextEdit* editor) {
        CHARRANGE r;
        editor->Perform(EM_EXGETSEL, 0, LPARAM(&r));
        return r;
    }
    TEdit* Other = nullptr;
};

// Every text kind, in place: the arrows move its caret and the focus stays.
struct ArrowCase {
    const char* Name;
    std::function<TdxInplaceTextEdit*(TComponent*)> Make;
    const char* Text;
    int Start;  // caret placed here first
    int AfterRight, AfterLeft;  // selection start after Right, then after Left
    bool DownToHost;  // Down is the host's (row movement), not the editor's
};

void PrintTo(const ArrowCase& c, std::ostream* os) { *os << c.Name; }

class ArrowsStayInTheEditor : public RealKeysTest, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(ArrowsStayInTheEditor, CaretMovesAndFocusStays) {
    const ArrowCase& c = GetParam();
    TdxInplaceTextEdit* editor = c.Make(Container);
    Open(editor, Rect(10, 10, 200, 80));
    editor->SetText(c.Text);
    if (auto* mask = dynamic_cast<TdxInplaceMaskEdit*>(editor)) mask->PlaceCaret(c.Start);
    else editor->Perform(EM_SETSEL, WPARAM(c.Start), LPARAM(c.Start));
    ASSERT_TRUE(editor->Focused());

    const LRESULT code = editor->Perform(WM_GETDLGCODE);
    EXPECT_EQ(code & (DLGC_WANTARROWS | DLGC_WANTCHARS), LRESULT(DLGC_WANTARROWS | DLGC_WANTCHARS));

    TestKit::Key(Qt::Key_Right);
    EXPECT_TRUE(editor->Focused());
    EXPECT_EQ(Sel(editor).cpMin, c.AfterRight);
    TestKit::Key(Qt::Key_Left);
    EXPECT_TRUE(editor->Focused());
    EXPECT_EQ(Sel(editor).cpMin, c.AfterLeft);

    Container->KeysDown.clear();
    TestKit::Key(Qt::Key_Down);
    EXPECT_TRUE(editor->Focused()) << "Down never moves the form's focus";
    const bool toHost = !Container->KeysDown.empty() && Container->KeysDown[0].Key == VK_DOWN;
    EXPECT_EQ(toHost, c.DownToHost);
    EXPECT_EQ(Beeps, 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ArrowsStayInTheEditor,
    ::testing::Values(ArrowCase{"Text", [](TComponent* o) { return new TdxInplaceTextEdit(o); }, "abcd", 1, 2, 1, true},
        ArrowCase{"MaskWithoutMask", [](TComponent* o) { return new TdxInplaceMaskEdit(o); }, "abcd", 1, 2, 1, true},
        ArrowCase{"MaskedDate",
            [](TComponent* o) {
                auto* e = new TdxInplaceMaskEdit(o);
                e->SetEditMask("99/99;1;_");
                return e;
            },
            "12.34", 1, 3, 1, true},
        ArrowCase{"Memo", [](TComponent* o) { return new TdxInplaceMemoEdit(o); }, "ab\rcd", 1, 2, 1, false}),
    [](const ::testing::TestParamInfo<ArrowCase>& i) { return std::string(i.param.Name); });

// Shift+Left and Shift+Right over "99/99;1;_" holding "12.34": the selection grows and shrinks
// from the caret's character, and a single selected character keeps the caret on its left.
TEST_F(RealKeysTest, ShiftArrowsGrowAndShrinkAMaskedSelection) {
    auto* mask = new TdxInplaceMaskEdit(Container);
    mask->SetEditMask("99/99;1;_");
    Open(mask, Rect(10, 10, 170, 30));
    mask->SetText("12.34");

    struct Step {
        int Key;
        int Min, Max;
    };
    const struct Run {
        const char* Name;
        int Start;
        std::vector<Step> Steps;
    } runs[] = {
        {"from the first position", 0,
            {{Qt::Key_Right, 0, 2}, {Qt::Key_Right, 0, 3}, {Qt::Key_Right, 0, 4}, {Qt::Key_Left, 0, 3},
                {Qt::Key_Left, 0, 2}, {Qt::Key_Left, 0, 1}, {Qt::Key_Right, 0, 2}}},
        {"leftwards from the fourth position", 3,
            {{Qt::Key_Left, 2, 4}, {Qt::Key_Left, 1, 4}, {Qt::Key_Right, 2, 4}, {Qt::Key_Right, 3, 4},
                {Qt::Key_Right, 3, 5}}},
        {"at the end", 5, {{Qt::Key_Right, 5, 5}, {Qt::Key_Left, 4, 5}}},
    };
    for (const Run& run : runs) {
        mask->PlaceCaret(run.Start);
        for (size_t i = 0; i < run.Steps.size(); ++i) {
            const Step& s = run.Steps[i];
            TestKit::Key(s.Key, Qt::ShiftModifier);
            const CHARRANGE r = Sel(mask);
            EXPECT_EQ(r.cpMin, s.Min) << run.Name << ", step " << i;
            EXPECT_EQ(r.cpMax, s.Max) << run.Name << ", step " << i;
        }
    }
    EXPECT_TRUE(mask->Focused());
    EXPECT_EQ(Beeps, 0);
}

TEST_F(RealKeysTest, TypingOverAShiftSelectionStartsAtItsBeginning) {
    auto* mask = new TdxInplaceMaskEdit(Container);
    mask->SetEditMask("99/99;1;_");
    Open(mask, Rect(10, 10, 170, 30));
    mask->SetText("12.34");
    mask->PlaceCaret(0);
    TestKit::Key(Qt::Key_Right, Qt::ShiftModifier);
    ASSERT_EQ(Sel(mask).cpMax, 2);
    TestKit::Key(Qt::Key_9, Qt::NoModifier, "9");
    std::string shown;
    mask->GetEditText(shown);
    EXPECT_EQ(shown, "9_.34");
    EXPECT_EQ(Sel(mask).cpMin, 1);
    EXPECT_EQ(Sel(mask).cpMax, 2);
}

}  // namespace
