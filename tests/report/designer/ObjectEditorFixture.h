#pragma once
// What the tests of the object editors share: a light designer (script lines, a canned answer
// of the expression editor, a selection), a report with one page, a dataset with fields, the
// modal windows answered by a test function, message boxes recorded, and screenshots kept in
// $KAROMIL_SHOT_DIR when it is set.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QtGui/QImage>

#include "platform/classes/StringList.h"
#include "platform/gui/Application.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/Forms.h"
#include "platform/gui/TestKit.h"
#include "platform/printing/RecordingBackend.h"
#include "report/core/frxDataSet.h"
#include "report/core/frxPrinter.h"
#include "report/core/frxReport.h"
#include "report/core/frxReportPage.h"
#include "report/core/frxRes.h"
#include "report/core/frxWindowPlugins.h"
#include "report/designer/frxDesgn.h"

// A dataset the report lists (user datasets are left out of the lists the editors show).
class TCedDataSet : public TfrxDataSet {
public:
    explicit TCedDataSet(TComponent* owner) : TfrxDataSet(owner) {}
    std::vector<std::string> Fields;
    void GetFieldList(TStrings* list) override {
        list->Clear();
        for (const std::string& f : Fields) list->Add(f);
    }
};

class TCedDesigner : public TfrxCustomDesigner {
public:
    explicit TCedDesigner(TfrxReport* report) : TfrxCustomDesigner(nullptr, report, false) {}
    TStringList Code;
    std::string Expression;  // what the expression editor answers
    std::vector<std::string> Asked;  // the start texts it was given
    TStrings* GetCode() override { return &Code; }
    std::string InsertExpression(const std::string& expr) override {
        Asked.push_back(expr);
        return Expression;
    }
    void Lock() override {}
    void ReloadPages(int) override {}
    void ReloadReport() override {}
    void UpdateDataTree() override {}
    void UpdatePage() override {}
};

inline void CedShot(TControl* c, const std::string& name) {
    const char* dir = std::getenv("KAROMIL_SHOT_DIR");
    if (!dir || !*dir) return;
    TestKit::ProcessEvents();
    TestKit::Grab(c).save(QString::fromStdString(std::string(dir) + "/" + name));
}

class CedTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        TestKit::EnsureApplication();
        frxRegisterDesigner();
    }
    CedTest() {
        std::string pattern = (std::filesystem::temp_directory_path() / "karomil-ced-XXXXXX").string();
        Folder = mkdtemp(pattern.data());
        Report.IniFile = Folder + "/designer.ini";
        SetPrintBackend(&NoPrinters);
        frxFreePrinters();
        Page = new TfrxReportPage(&Report);
        Page->SetName("Page1");
        Page->SetPaperSize(DMPAPER_A4);
        Page->LeftMargin = Page->RightMargin = Page->TopMargin = Page->BottomMargin = 10;
        Designer = std::make_unique<TCedDesigner>(&Report);
        Designer->Page = Page;
        SetMessageBoxHandler([this](const std::string& text, const std::string&, UINT) {
            Messages.push_back(text);
            return int(IDOK);
        });
        SetShowModalHook([this](TCustomForm* form) {
            if (Answer) Answer(form);
            else form->SetModalResult(mrCancel);
        });
    }
    ~CedTest() override {
        SetShowModalHook(nullptr);
        SetMessageBoxHandler({});
        Designer.reset();
        frxFreePrinters();
        SetPrintBackend(nullptr);
        std::filesystem::remove_all(Folder);
    }
    TCedDataSet* AddDataSet(const std::string& name, std::vector<std::string> fields) {
        auto* ds = new TCedDataSet(&Report);
        ds->SetUserName(name);
        ds->Fields = std::move(fields);
        Report.DataSets()->Add(ds);
        return ds;
    }
    void Select(std::initializer_list<TObject*> objects) {
        Designer->SelectedObjects()->Clear();
        for (TObject* o : objects) Designer->SelectedObjects()->Add(o);
    }
    // Answers the next modal windows: f gets each window shown (nested ones too).
    template <class Form>
    void AnswerWith(std::function<void(Form*)> f) {
        Answer = [f](TCustomForm* form) {
            auto* typed = dynamic_cast<Form*>(form);
            ASSERT_NE(typed, nullptr) << form->GetName();
            f(typed);
        };
    }
    static std::string Res(const char* key) { return frxGetResources()->Get(key); }

    std::string Folder;
    TRecordingBackend NoPrinters;
    TfrxReport Report;
    TfrxReportPage* Page = nullptr;
    std::unique_ptr<TCedDesigner> Designer;
    std::function<void(TCustomForm*)> Answer;
    std::vector<std::string> Messages;
};
