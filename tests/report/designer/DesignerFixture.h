#pragma once
// What the designer window's tests share: the application, the registered designer, answers
// for message boxes, file dialogs and modal windows (recorded), and a temporary folder. A modal
// window is answered Cancel unless a test installs its own hook, so no test can block on one.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <deque>
#include <filesystem>
#include <cctype>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gui/Application.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/Forms.h"
#include "platform/gui/Menus.h"
#include "platform/gui/TestKit.h"
#include "report/core/frxDataSet.h"
#include "report/core/frxReport.h"
#include "report/core/frxReportPage.h"
#include "report/designer/frxDesgn.h"
#include "report/designer/frxDesgnPickers.h"

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "karomil-navrhar-XXXXXX").string();
        Path = mkdtemp(pattern.data());
    }
    ~TempFolder() { std::filesystem::remove_all(Path); }
    std::string File(const std::string& name) const { return Path + "/" + name; }
    int Count() const {
        int n = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(Path)) ++n;
        return n;
    }
    std::string Path;
};

inline std::string ReadWhole(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class DesignerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        TestKit::EnsureApplication();
        frxRegisterDesigner();
    }
    DesignerTest() {
        // Each test keeps the designer's settings in a folder of its own.
        Report.IniFile = Settings.File("designer.ini");
        SetMessageBoxHandler([this](const std::string& text, const std::string& caption, UINT) {
            Boxes.push_back(caption + ": " + text);
            if (Answers.empty()) return int(IDNO);
            const int a = Answers.front();
            Answers.pop_front();
            return a;
        });
        SetDialogHook([this](TDialogCall& call) {
            Dialogs.push_back(call);
            if (FileAnswers.empty()) return;  // cancelled
            call.Accepted = true;
            call.Value = FileAnswers.front();
            FileAnswers.pop_front();
        });
        SetShowModalHook([this](TCustomForm* form) {
            Modals.push_back(form->ClassName() + ": " + form->GetCaption());
            form->SetModalResult(mrCancel);
        });
    }
    ~DesignerTest() override {
        Form.reset();
        SetMessageBoxHandler({});
        SetDialogHook({});
        SetShowModalHook({});
    }
    // A report page named name (empty: unnamed) at the end of the report.
    TfrxReportPage* AddPage(const std::string& name) {
        auto* page = new TfrxReportPage(&Report);
        page->SetName(name);
        return page;
    }
    TfrxDesignerForm* Open(bool preparedPage = false) {
        if (Report.GetPageCount() == 0) AddPage("Page1");
        Form.reset(new TfrxDesignerForm(nullptr, &Report, preparedPage));
        return Form.get();
    }
    std::vector<std::string> TabCaptions() const;

    TempFolder Settings;
    TfrxReport Report;
    std::unique_ptr<TfrxDesignerForm> Form;
    std::deque<int> Answers;  // message-box answers in order; IDNO when none is left
    std::deque<std::string> FileAnswers;  // chosen files in order; a dialog is cancelled when none is left
    std::vector<std::string> Boxes;  // "caption: text" of every message box
    std::vector<TDialogCall> Dialogs;
    std::vector<std::string> Modals;  // "class: caption" of every modal window the default hook cancelled
};

// A control clicked in its middle, as a person clicks a button.
inline void PressControl(TControl* c) {
    ASSERT_TRUE(c->GetVisible()) << c->GetName();
    TestKit::Click(c, {c->GetWidth() / 2, c->GetHeight() / 2});
    TestKit::ProcessEvents();
}

// The picker of a kind that a popup form shows now, nullptr when none is open.
template <class T>
T* OpenPicker() {
    for (int i = 0; i < Screen->FormCount(); ++i)
        if (auto* popup = dynamic_cast<TfrxPopupForm*>(Screen->Forms(i)); popup && popup->GetVisible())
            for (int j = 0; j < popup->GetComponentCount(); ++j)
                if (auto* picker = dynamic_cast<T*>(popup->GetComponent(j))) return picker;
    return nullptr;
}

// A menu-bar item chosen as a person chooses it: Alt and the underlined letter of its menu open
// the menu, and the menu-bar hook (standing for the click in the drop-down) takes the item.
inline void ChooseFromMenuBar(TMenuItem* item) {
    // The window takes keys when it is the active one (a modal dialog closed before leaves it not).
    if (auto* form = dynamic_cast<TCustomForm*>(item->GetOwner())) {
        TestKit::ShowAndActivate(form);
        TestKit::ProcessEvents();
    }
    TMenuItem* top = item;
    while (top->Parent() && top->Parent()->Parent()) top = top->Parent();
    const std::string caption = top->GetCaption();
    const size_t amp = caption.find('&');
    ASSERT_NE(amp, std::string::npos) << caption;
    const char letter = char(std::tolower(static_cast<unsigned char>(caption[amp + 1])));
    SetMenuBarHook([&](TMenuItem* opened, TPoint) -> TMenuItem* { return opened == top ? item : nullptr; });
    TestKit::Key(Qt::Key_A + (letter - 'a'), Qt::AltModifier, std::string(1, letter));
    TestKit::ProcessEvents();
    SetMenuBarHook({});
}

// The main-menu item bound to the action, chosen from the menu bar.
inline void ChooseFromMenuBar(TfrxDesignerForm* form, TAction* action) {
    std::function<TMenuItem*(TMenuItem*)> find = [&](TMenuItem* menu) -> TMenuItem* {
        for (int i = 0; i < menu->Count(); ++i) {
            if (menu->Items(i)->GetAction() == action) return menu->Items(i);
            if (TMenuItem* inner = find(menu->Items(i))) return inner;
        }
        return nullptr;
    };
    TMenuItem* item = find(form->MainMenu->GetItems());
    ASSERT_NE(item, nullptr);
    ChooseFromMenuBar(item);
}

// Shows the form modally; press runs once it is up. A press that closes nothing leaves the
// window with mrAbort, so that no test can hang on it; other windows opened meanwhile are
// answered by nested.
inline TModalResult RunModal(
    TCustomForm& form, const std::function<void()>& press,
    const std::function<void(TCustomForm*)>& nested = [](TCustomForm* f) { f->SetModalResult(mrCancel); }) {
    SetShowModalHook([&](TCustomForm* f) {
        if (f != &form) {
            nested(f);
            if (f->GetModalResult() == mrNone) f->SetModalResult(mrAbort);
            return;
        }
        TestKit::ProcessEvents();
        try {
            press();
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        TestKit::ProcessEvents();
        if (form.GetModalResult() == mrNone) form.SetModalResult(mrAbort);
    });
    const TModalResult r = form.ShowModal();
    SetShowModalHook(nullptr);
    return r;
}

// The card and the school for a card template, one row each: the print flags are on, every
// other field reads its own name. The half-year question is a dialog page: unanswered it would
// wait for a user, so it is left out and its controls keep their stored choice.
inline void FeedCardTemplate(TfrxReport& report, TfrxUserDataSet& card, TfrxUserDataSet& school) {
    report.DataSets()->Clear();
    for (auto [data, name] : {std::pair{&card, "frxDBDSVys"}, {&school, "frxDBDSPrefs"}}) {
        data->SetName(name);
        data->SetUserName(name);
        data->RangeEnd = reCount;
        data->RangeEndCount = 1;
        data->OnGetValue = [](const std::string& field, Variant& value) {
            value = field.ends_with("Tisk") ? Variant(true) : Variant(field);
        };
        report.DataSets()->Add(data);
    }
    for (int i = 0; i < report.GetPageCount(); ++i)
        if (report.GetPageAt(i)->IsDialogPage()) report.GetPageAt(i)->SetVisible(false);
}
