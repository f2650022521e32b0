// The user's templates beside the database: the shipped ones are copied there at the first
// start and never replaced, so an edited template survives an update of the program; the print
// window and the editor find them there, also for cards that name the old place beside the
// program, and the file dialogs and the designer start there.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Templates.h"
#include "app/UFTisk.h"
#include "app/UFVys.h"
#include "platform/rtl/ScopeGuard.h"
#include "report/designer/frxDesignerOptions.h"
#include "report/output/frxExportPDF.h"
#include "report/output/frxExportXLS.h"
#include "tests/app/CardFixture.h"

namespace apptest {
namespace {

const char* const kShipped[] = {"vysvedceni-predni.fr3", "vysvedceni-zadni.fr3", "opis-predni.fr3", "opis-zadni.fr3"};

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void Write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

// The program's shipped templates lie in a folder of their own, as beside the program.
class UserTemplatesTest : public PrintWindowTest {
protected:
    void SetUp() override {
        PrintWindowTest::SetUp();
        Shipped = Folder + "/program/";
        std::filesystem::create_directories(Shipped);
        for (const char* t : kShipped)
            std::filesystem::copy_file(std::string(KAROMIL_TEMPLATE_DIR) + "/" + t, Shipped + t);
        SetShippedTemplateFolder(Shipped);
    }
    void TearDown() override {
        SetShippedTemplateFolder("");
        PrintWindowTest::TearDown();
    }
    std::string Shipped;
};

TEST_F(UserTemplatesTest, AnEditedTemplateSurvivesAChangedShippedOne) {
    Start();
    for (const char* t : kShipped) {
        ASSERT_TRUE(std::filesystem::exists(Folder + "/" + t)) << t << " not copied beside the database";
        EXPECT_EQ(Read(Folder + "/" + t), Read(Shipped + t)) << t;
    }
    ShutDown();

    // The secretary edits her front template; then an update ships a changed one.
    const std::string mine = Read(Folder + "/vysvedceni-predni.fr3") + "<!-- upraveno ve škole -->\n";
    Write(Folder + "/vysvedceni-predni.fr3", mine);
    Write(Shipped + "vysvedceni-predni.fr3", Read(Shipped + "vysvedceni-predni.fr3") + "<!-- nová verze -->\n");
    const std::string otherBefore = Read(Folder + "/opis-predni.fr3");
    Write(Shipped + "opis-predni.fr3", Read(Shipped + "opis-predni.fr3") + "<!-- nová verze -->\n");

    Start();
    EXPECT_EQ(Read(Folder + "/vysvedceni-predni.fr3"), mine) << "the user's edited template was replaced";
    EXPECT_EQ(Read(Folder + "/opis-predni.fr3"), otherBefore) << "an unedited copy is not replaced either";
    // The card's relative path finds the user's copy.
    EXPECT_EQ(TFTisk::TemplatePath("vysvedceni-predni.fr3"), Folder + "/vysvedceni-predni.fr3");
}

// What a designer save killed half-way left beside the templates goes when the program starts;
// a file only written since, which another running save may still be writing, stays.
TEST_F(UserTemplatesTest, LeftoversOfAKilledSaveGoWhenTheProgramStarts) {
    const std::string left = Folder + "/.vysvedceni-predni.fr3.karomil-save-a1B2c3",
                      fresh = Folder + "/.opis-zadni.fr3.karomil-save-Z9y8X7";
    Write(left, "<?xml version=\"1.0\"?><TfrxReport");
    Write(fresh, "<?xml version=\"1.0\"?><TfrxReport");
    // Written an hour ago: by a program that ran before this one.
    std::filesystem::last_write_time(left, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    Start();
    EXPECT_FALSE(std::filesystem::exists(left));
    EXPECT_TRUE(std::filesystem::exists(fresh));
    EXPECT_TRUE(std::filesystem::exists(Folder + "/vysvedceni-predni.fr3"));
}

TEST_F(UserTemplatesTest, ACardNamingTheOldPlaceFindsTheUsersCopy) {
    Start();
    const struct {
        std::string Stored;
        std::string Found;
    } cases[] = {
        {Shipped + "vysvedceni-zadni.fr3", Folder + "/vysvedceni-zadni.fr3"},  // the old place
        {"opis-zadni.fr3", Folder + "/opis-zadni.fr3"},
        {"  opis-zadni.fr3 ", Folder + "/opis-zadni.fr3"},
        {Shipped + "jen-v-programu.fr3", Shipped + "jen-v-programu.fr3"},  // no copy: as it stands
        {"/jinde/muj.fr3", "/jinde/muj.fr3"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(TFTisk::TemplatePath(c.Stored), c.Found) << c.Stored;
    // The card's template loads from there in the print window.
    Sql("UPDATE vysvedceni SET ReportFront = '" + Shipped + "vysvedceni-predni.fr3'");
    DM->ReopenCards();
    InPrintWindow([&](TFTisk* f) {
        std::filesystem::remove(Shipped + "vysvedceni-predni.fr3");  // the build folder is gone
        EXPECT_TRUE(f->frxReport1->LoadFromFile(TFTisk::TemplatePath(f->FormularFront->GetText())));
        EXPECT_EQ(f->frxReport1->FileName, Folder + "/vysvedceni-predni.fr3");
    });
}

TEST_F(UserTemplatesTest, ChoosingATemplateAndTheDesignerStartBesideTheDatabase) {
    Start();
    std::vector<std::string> folders;
    SetDialogHook([&](TDialogCall& call) {
        folders.push_back(call.InitialDir);
        call.Accepted = false;
    });
    InPrintWindow([&](TFTisk* f) {
        Press(f->bLoad);
        Press(f->BitBtn12);
        EXPECT_EQ(f->frxDesigner1->OpenDir, Folder + "/");
        EXPECT_EQ(f->frxDesigner1->SaveDir, Folder + "/");
    });
    EXPECT_EQ(folders, (std::vector<std::string>{Folder + "/", Folder + "/"}));
    // The card editor's choice too.
    folders.clear();
    TModalScript script;
    script.On("FVys", [](TCustomForm* form) {
        auto* f = static_cast<TFVys*>(form);
        f->PageControl1->SetActivePage(f->TabSheet1);
        TestKit::ProcessEvents();
        Press(f->BitBtn3);
        Press(f->BitBtn1);
    });
    Press(FMain->bEdit);
    EXPECT_EQ(folders, (std::vector<std::string>{Folder + "/"}));
}

// The name only: the save dialog finds the folder (the user's documents), never the data folder.
TEST_F(UserTemplatesTest, ThePreviewsExportsOfferThePupilsName) {
    Start();
    InPrintWindow([&](TFTisk* f) {
        TModalScript script;
        AnswerHalfYear(script);
        script.On("frxPreviewForm", [](TCustomForm* form) { form->SetModalResult(mrCancel); });
        Press(f->bPreview);
        EXPECT_EQ(f->frxPDFExport1->GetFileName(), "Horák Adam – Vysvědčení – přední strana.pdf");
        EXPECT_EQ(f->frxXLSExport1->GetFileName(), "Horák Adam – Vysvědčení – přední strana.xlsx");
    });
}

}  // namespace
}  // namespace apptest
