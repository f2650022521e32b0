// The edit messages of line and text boxes (cut, copy, paste, clear, undo), sent as callers
// send them and typed as their keys: both change the text and the clipboard alike, a read-only
// box only copies, and a password box lets nothing out.

#include <gtest/gtest.h>

#include <string>

#include "platform/gui/Clipboard.h"
#include "platform/gui/StdCtrls.h"
#include "tests/platform/gui/FormsTestUtil.h"

using namespace TestKit;

namespace {

// Every case starts from this text, the last character added by code (the step an undo takes
// back), with "Příliš" selected and this on the clipboard.
const char* const kText = "Příliš žluťoučký!";
const char* const kClip = "kůň";

// A box's text and the clipboard after one operation.
struct Outcome {
    const char* Text;
    const char* Clip;
};

enum Column { Normal, ReadOnly, Password };

struct Operation {
    const char* Name;
    UINT Msg;
    int QtKey;
    Qt::KeyboardModifiers Mods;
    Outcome By[3];  // by Column
};

const Operation kOperations[] = {
    {"cut", WM_CUT, Qt::Key_X, Qt::ControlModifier, {{" žluťoučký!", "Příliš"}, {kText, kClip}, {kText, kClip}}},
    {"copy", WM_COPY, Qt::Key_C, Qt::ControlModifier, {{kText, "Příliš"}, {kText, "Příliš"}, {kText, kClip}}},
    {"paste", WM_PASTE, Qt::Key_V, Qt::ControlModifier,
        {{"kůň žluťoučký!", kClip}, {kText, kClip}, {"kůň žluťoučký!", kClip}}},
    {"clear", WM_CLEAR, Qt::Key_Delete, Qt::NoModifier,
        {{" žluťoučký!", kClip}, {kText, kClip}, {" žluťoučký!", kClip}}},
    // A password box's undo empties it: no earlier state of a password comes back.
    {"undo", WM_UNDO, Qt::Key_Z, Qt::ControlModifier, {{"Příliš žluťoučký", kClip}, {kText, kClip}, {"", kClip}}},
};

struct Box {
    const char* Name;
    bool Memo;
    Column Kind;
};

const Box kBoxes[] = {
    {"line", false, Normal},
    {"read-only line", false, ReadOnly},
    {"password line", false, Password},
    {"memo", true, Normal},
    {"read-only memo", true, ReadOnly},
};

class EditMessagesTest : public formstest::FormFixture {
protected:
    // A focused box of the kind, in the starting state.
    TCustomEdit* MakeBox(const Box& b) {
        TCustomEdit* e = b.Memo ? static_cast<TCustomEdit*>(Add<TMemo>(10, 10, 300, 80)) : Add<TEdit>(10, 10, 300, 22);
        e->SetText("Příliš žluťoučký");
        if (b.Kind == ReadOnly) e->SetReadOnly(true);
        if (b.Kind == Password) e->SetPasswordChar(U'*');
        ShowAndActivate(Form);
        e->SetFocus();
        ProcessEvents();
        e->SetSelStart(16);
        e->SetSelText("!");
        e->SetSelStart(0);
        e->SetSelLength(6);
        Clipboard()->SetAsText(kClip);
        return e;
    }
};

TEST_F(EditMessagesTest, MessagesAndKeysChangeTextAndClipboardAlike) {
    for (const Box& b : kBoxes) {
        for (const Operation& op : kOperations) {
            const Outcome& want = op.By[b.Kind];
            for (const bool byKey : {false, true}) {
                const std::string what = std::string(b.Name) + ", " + op.Name + (byKey ? " by key" : " by message");
                TCustomEdit* e = MakeBox(b);
                ASSERT_EQ(e->GetText(), kText) << what;
                ASSERT_EQ(e->GetSelText(), "Příliš") << what;
                if (byKey) Key(op.QtKey, op.Mods);
                else e->Perform(op.Msg, 0, 0);
                EXPECT_EQ(e->GetText(), want.Text) << what;
                EXPECT_EQ(Clipboard()->GetAsText(), want.Clip) << what;
                delete e;
            }
        }
    }
}

}  // namespace
