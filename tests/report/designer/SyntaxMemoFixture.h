#pragma once
// A shown form holding one code editor with the focus, the script languages registered, and
// small helpers to set a text and read the editor back as the user sees it.

#include <gtest/gtest.h>

#include <QtGui/QColor>
#include <QtGui/QImage>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/gui/Forms.h"
#include "platform/gui/TestKit.h"
#include "platform/rtl/Strings.h"
#include "report/designer/frxSyntaxMemo.h"
#include "script/Interpreter.h"

class SyntaxMemoTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        TestKit::EnsureApplication();
        script::Startup();
    }
    SyntaxMemoTest() {
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBounds(0, 0, 640, 400);
        Memo = new TfrxSyntaxMemo(Form.get());
        Memo->SetParent(Form.get());
        Memo->SetAlign(alClient);
        TestKit::ShowAndActivate(Form.get());
        Memo->SetFocus();
        TestKit::ProcessEvents();
    }
    ~SyntaxMemoTest() override {
        Form->Hide();
        Form.reset();
        TestKit::ProcessEvents();
    }
    // Lines separated by "\n"; the caret stays where the reset put it, (1, 1).
    void SetText(const std::string& text) {
        TStringList lines;
        lines.SetText(text);
        Memo->SetLines(&lines);
    }
    std::string Text() { return Memo->GetLines()->GetTextStr(); }
    // The text as lines joined with "|", the caret as "@x,y": one string a table can hold.
    std::string State() {
        std::string s;
        for (int y = 1; y <= Memo->LineCount(); ++y) s += (y > 1 ? "|" : "") + U32ToUtf8(Memo->LineText(y));
        const TPoint p = Memo->GetPos();
        return s + "@" + std::to_string(p.X) + "," + std::to_string(p.Y);
    }
    static QColor Q(TColor c) {
        const TColor rgb = ColorToRGB(c);
        return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
    }
    // The client area as painted (the grab of the window also holds its sunken frame).
    QImage GrabClient() {
        const QImage whole = TestKit::Grab(Memo);
        const TPoint client = Memo->GetClientOrigin();
        const TPoint window = Memo->GetParent()->ClientToScreen({Memo->GetLeft(), Memo->GetTop()});
        return whole.copy(client.X - window.X, client.Y - window.Y, Memo->GetClientWidth(), Memo->GetClientHeight());
    }
    // Saves a picture of the editor for a person to look at.
    void Shot(const std::string& name) {
        TestKit::ProcessEvents();
        const char* dir = std::getenv("KAROMIL_SHOT_DIR");
        if (dir && *dir) TestKit::Grab(Memo).save(QString::fromStdString(std::string(dir) + "/" + name));
    }
    std::unique_ptr<TForm> Form;
    TfrxSyntaxMemo* Memo = nullptr;
};
