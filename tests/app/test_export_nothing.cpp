// Preview › Export with no page of the report to write: a page list the card's one page cannot
// give typed into the options window's "Stránky:" is refused there when OK is clicked, in the
// print dialog's words, before any file is asked for; a report that prepared no page at all is
// refused after the save dialog. The card the secretary saved before under the name the save
// dialog is answered with stays byte for byte as it was (a new name makes no file), and a box
// says in Czech why nothing was saved. A list of the page that is there exports it.

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/gui/ComCtrls.h"
#include "platform/gui/Menus.h"
#include "platform/gui/StdCtrls.h"
#include "platform/rtl/ScopeGuard.h"
#include "report/output/frxPreview.h"
#include "report/output/frxPreviewForm.h"
#include "tests/app/CardFixture.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;

std::string Read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ExportNothingTest : public FilledCardTest {
protected:
    void PrepareDatabase() override {
        FilledCardTest::PrepareDatabase();
        // A template whose one page is switched off: it prepares no page.
        std::string text = Read(Folder + "/vysvedceni-predni.fr3");
        const std::string page = "<TfrxReportPage Name=\"Page1\"";
        const size_t at = text.find(page);
        ASSERT_NE(at, std::string::npos);
        text.insert(at + page.size(), " Visible=\"False\"");
        std::ofstream(Folder + "/bez-stranky.fr3", std::ios::binary) << text;
    }
};

TEST_F(ExportNothingTest, NoPageToWriteLeavesTheSavedFileAndSaysWhy) {
    Start();
    const std::string documents = Folder + "/dokumenty/";
    fs::create_directories(documents);
    struct Case {
        const char* Item;  // in the export menu
        const char* Window;  // the options window's name
        const char* File;
        bool NoPages;  // the template that prepares no page
        const char* Pages;  // typed into "Stránky:"; nullptr: "Vše"
        const char* Said;  // the box after the save dialog; nullptr: exported
        // The options window's box over the typed list; the window is then left with "Zrušit".
        const char* Refused = nullptr;
    };
    const char* const pdf = "Soubor PDF...";
    const char* const xls = "Tabulka Excel (OLE)...";
    const char* const pdfWindow = "frxPDFExportDialog";
    const char* const xlsWindow = "frxXLSExportDialog";
    const Case cases[] = {
        // The good files the secretary saved first.
        {pdf, pdfWindow, "karta.pdf", false, nullptr, nullptr},
        {xls, xlsWindow, "karta.xlsx", false, nullptr, nullptr},
        // Lists the card's one page cannot give: refused in the options window.
        {pdf, pdfWindow, "karta.pdf", false, "5", nullptr, "Stránka 5 neexistuje; poslední stránka je 1."},
        {xls, xlsWindow, "karta.xlsx", false, "5", nullptr, "Stránka 5 neexistuje; poslední stránka je 1."},
        {pdf, pdfWindow, "karta.pdf", false, "3-4", nullptr, "Stránka 3 neexistuje; poslední stránka je 1."},
        {xls, xlsWindow, "karta.xlsx", false, "2-", nullptr, "Stránka 2 neexistuje; poslední stránka je 1."},
        {pdf, pdfWindow, "karta.pdf", false, "-1", nullptr, "„-1“ není rozsah stránek; rozsah se píše jako 5-12."},
        {pdf, pdfWindow, "novy.pdf", false, "1,5", nullptr, "Stránka 5 neexistuje; poslední stránka je 1."},
        {xls, xlsWindow, "novy.xlsx", false, "1,5", nullptr, "Stránka 5 neexistuje; poslední stránka je 1."},
        // A blank between two digits is no page 11, and an open range stands last only.
        {pdf, pdfWindow, "karta.pdf", false, "1 1", nullptr,
            "„1 1“ není seznam stránek; čísla se oddělují čárkou, ne mezerou (1,1)."},
        {xls, xlsWindow, "karta.xlsx", false, "1 1", nullptr,
            "„1 1“ není seznam stránek; čísla se oddělují čárkou, ne mezerou (1,1)."},
        {pdf, pdfWindow, "karta.pdf", false, "1-,1", nullptr,
            "Rozsah „1-“ do poslední stránky smí stát jen na konci seznamu."},
        // The card's page typed: exported.
        {pdf, pdfWindow, "novy.pdf", false, "1", nullptr},
        {xls, xlsWindow, "novy.xlsx", false, "1-", nullptr},
        {pdf, pdfWindow, "mezery.pdf", false, "1 - 1", nullptr},  // blanks beside the dash
        {xls, xlsWindow, "mezery.xlsx", false, " 1, 1", nullptr},
        // The template without a page (chosen with "Načíst" at the first of these).
        {pdf, pdfWindow, "karta.pdf", true, nullptr, "Sestava nemá žádnou stránku."},
        {xls, xlsWindow, "karta.xlsx", true, nullptr, "Sestava nemá žádnou stránku."},
        {pdf, pdfWindow, "karta.pdf", true, "1", "Sestava nemá žádnou stránku."},
    };
    const Case* current = nullptr;
    SetPopupMenuHook([&](TPopupMenu* menu, TPoint) -> TMenuItem* {
        TMenuItem* items = menu->GetItems();
        for (int i = 0; i < items->Count(); ++i)
            if (items->Items(i)->GetCaption() == current->Item) return items->Items(i);
        ADD_FAILURE() << "no menu item " << current->Item;
        return nullptr;
    });
    int saves = 0;  // save dialogs asked
    SetDialogHook([&](TDialogCall& call) {
        if (call.Kind == TDialogCall::dkSave) ++saves;
        call.Accepted = true;
        if (call.Kind == TDialogCall::dkOpen) call.Value = Folder + "/bez-stranky.fr3";  // "Načíst"
        else call.Value = documents + current->File;
    });
    auto unhook = OnScopeExit([] {
        SetPopupMenuHook(nullptr);
        SetDialogHook(nullptr);
    });
    TModalScript script;
    auto options = [&](TCustomForm* form) {
        auto* ok = dynamic_cast<TButton*>(form->FindComponent("OkB"));
        auto* pagesRB = dynamic_cast<TRadioButton*>(form->FindComponent("PageNumbersRB"));
        auto* pagesE = dynamic_cast<TEdit*>(form->FindComponent("PageNumbersE"));
        auto* allRB = dynamic_cast<TRadioButton*>(form->FindComponent("AllRB"));
        auto* cancel = dynamic_cast<TButton*>(form->FindComponent("CancelB"));
        ASSERT_TRUE(ok && pagesRB && pagesE && allRB && cancel);
        if (const char* refused = current->Refused) {
            // Typed over "Vše": typing selects "Stránky:".
            EXPECT_TRUE(allRB->GetChecked());
            Type(pagesE, current->Pages);
            EXPECT_TRUE(pagesRB->GetChecked());
            const size_t boxes = Boxes.Texts().size();
            Press(ok);
            EXPECT_EQ(form->GetModalResult(), mrNone)
                << current->Pages << ": the window stays for the list to be mended";
            ExpectedBoxes.push_back(refused);
            if (Boxes.Texts().size() == boxes + 1) EXPECT_EQ(Boxes.Texts().back(), refused);
            else ADD_FAILURE() << current->Pages << ": " << testing::PrintToString(Boxes.Texts());
            if (form->GetModalResult() == mrNone) Press(cancel);
            return;
        }
        if (current->Pages) {
            EXPECT_EQ(pagesRB->GetCaption(), "Stránky:");
            TestKit::Click(pagesRB, TPoint{8, pagesRB->GetHeight() / 2});  // on its circle
            EXPECT_TRUE(pagesRB->GetChecked());
            Type(pagesE, current->Pages);
            EXPECT_EQ(pagesE->GetText(), current->Pages);
        }
        Press(ok);
    };
    for (const Case& c : cases) {
        AnswerHalfYear(script);
        script.On(c.Window, options);
        script.On("frxPreviewForm", [&, c](TCustomForm* form) {
            auto* preview = static_cast<TfrxPreviewForm*>(form);
            auto close = OnScopeExit([&] { Press(preview->CancelB); });
            TestKit::ProcessEvents();
            current = &c;
            const std::string what = std::string(c.Item) + " " + (c.Pages ? c.Pages : "Vše") +
                (c.NoPages ? ", no page" : "") + " to " + c.File;
            EXPECT_EQ(preview->Preview()->PageCount(), c.NoPages ? 0 : 1) << what;
            const std::string file = documents + c.File;
            const bool existed = fs::exists(file);
            const std::string before = Read(file);
            const size_t boxes = Boxes.Texts().size();
            const int saved = saves;
            Press(preview->ExportB);  // the menu, the options window, the save dialog, the box
            if (c.Refused) {
                EXPECT_EQ(saves, saved) << what << ": the save dialog was asked";
                EXPECT_EQ(fs::exists(file), existed) << what;
                EXPECT_TRUE(Read(file) == before) << what << ": the saved file changed";
            } else if (c.Said) {
                ASSERT_FALSE(before.empty()) << what;
                EXPECT_TRUE(Read(file) == before) << what << ": the saved file changed";
                const std::string said = std::string(c.Said) + " Nic nebylo uloženo.";
                ASSERT_EQ(Boxes.Texts().size(), boxes + 1) << what << ": " << testing::PrintToString(Boxes.Texts());
                EXPECT_EQ(Boxes.Texts().back(), said) << what;
                ExpectedBoxes.push_back(said);
            } else {
                EXPECT_EQ(saves, saved + 1) << what;
                EXPECT_EQ(Boxes.Texts().size(), boxes) << what;
                const std::string written = Read(file);
                EXPECT_GT(written.size(), 1000u) << what;
                EXPECT_FALSE(written == before) << what << ": not written";
                if (fs::path(file).extension() == ".pdf") {
                    const std::string info = Output("pdfinfo '" + file + "' 2>&1");
                    const size_t pages = info.find("Pages:");
                    ASSERT_NE(pages, std::string::npos) << what << ": " << info;
                    EXPECT_EQ(Trim(info.substr(pages + 6, info.find('\n', pages) - pages - 6)), "1") << what;
                }
            }
        });
    }
    bool chosen = false;
    InPrintWindow(
        [&](TFTisk* f) {
            for (const Case& c : cases) {
                if (c.NoPages && !chosen) {
                    Press(f->bLoad);  // the template without a page
                    chosen = true;
                }
                Press(f->bPreview);
            }
        },
        script);
    EXPECT_TRUE(script.Done());
}

}  // namespace
}  // namespace apptest
