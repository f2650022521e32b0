// The scripts' output folder "<documents>/Karomil" when it is a symbolic link (to a shared
// folder, to the home folder): a template's script, in any of the four languages, neither saves
// nor reads through it, by the link's name or its target's, and is told why; the program's
// start does not clean what it points to. A real folder of that name works and is cleaned.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "report/core/frxOptions.h"
#include "report/core/frxReport.h"
#include "report/core/frxXML.h"
#include "script/FileAccess.h"
#include "tests/app/AppFixture.h"
#include "tests/common/UserHome.h"
#include "tests/common/FileTree.h"
#include "tests/common/Scratch.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;

using testfs::ReadText;
using testfs::Tree;

// Written an hour ago: before this program started, as by an earlier run.
void MakeOld(const fs::path& file) {
    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(1));
}

struct Language {
    const char* Name;
    char Quote;
    std::function<std::string(const std::string& body)> Program;
    const char* End;
    const char* Free;
    std::function<std::string(const std::string& cls)> Create;
};

const Language kLanguages[] = {
    {"PascalScript", '\'', [](const std::string& b) { return "var o: Variant;\r\nbegin\r\n" + b + "end."; }, ";\r\n",
        "o.Free", [](const std::string& c) { return "o := " + c + ".Create"; }},
    {"C++Script", '"', [](const std::string& b) { return "{\r\nVariant o;\r\n" + b + "}"; }, ";\r\n", "delete o",
        [](const std::string& c) { return "o = new " + c + "()"; }},
    {"BasicScript", '"', [](const std::string& b) { return "dim o\r\n" + b; }, "\r\n", "delete o",
        [](const std::string& c) { return "o = new " + c + "()"; }},
    {"JScript", '"', [](const std::string& b) { return "var o;\r\n" + b; }, ";\r\n", "delete o",
        [](const std::string& c) { return "o = new " + c + "()"; }},
};

struct Method {
    const char* Label;
    bool Write;
    std::function<std::string(const Language&, const std::string& quoted)> Body;
};

const Method kMethods[] = {
    {"TStringList.SaveToFile", true,
        [](const Language& l, const std::string& f) {
            return l.Create("TStringList") + l.End + "o.Add(" + l.Quote + "z" + l.Quote + ")" + l.End +
                "o.SaveToFile(" + f + ")" + l.End + l.Free + l.End;
        }},
    {"Report.SaveToFile", true,
        [](const Language& l, const std::string& f) { return "Report.SaveToFile(" + f + ")" + l.End; }},
    {"TStringList.LoadFromFile", false,
        [](const Language& l, const std::string& f) {
            return l.Create("TStringList") + l.End + "o.LoadFromFile(" + f + ")" + l.End + l.Free + l.End;
        }},
};

// A user's home (documents folder "Dokumenty") with a shared folder beside it; a template in a
// folder of its own runs each script.
class LinkedOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestKit::EnsureApplication();
        Home = fs::path(User.Home).parent_path();
        Documents = fs::path(User.Documents).parent_path();
        Output = Documents / "Karomil";
        Shared = Home / "Sdilene" / "vystupy";
        fs::create_directories(Shared);
        std::ofstream(Shared / "x.txt") << "sdílené";
        fs::create_directories(Home / "Sdilene" / "Karomil");
        std::ofstream(Home / "Sdilene" / "Karomil" / "x.txt") << "uživatelovo";
        TemplateFolder = scratch::MakeFolder("karomil-template");
    }
    void TearDown() override { fs::remove_all(TemplateFolder); }

    // Runs `script` in a template of the template folder; answers the error lines.
    std::string Run(const Language& l, const std::string& script) {
        const std::string file = (TemplateFolder / "report.fr3").string();
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<TfrxReport Name=\"\" ScriptLanguage=\"" << l.Name
            << "\" ScriptText.Text=\"" << frxEscapeXML(script) << "\"><TfrxReportPage Name=\"Page1\"/></TfrxReport>";
        TfrxReport report;
        report.GetEngineOptions()->SilentMode = true;
        EXPECT_TRUE(report.LoadFromFile(file)) << report.ErrorList->Text();
        if (report.PrepareReport()) return {};
        return report.ErrorList->Text();
    }
    std::string Quoted(const Language& l, const std::string& text) { return l.Quote + text + l.Quote; }

    testhome::TUserHome User;
    fs::path Home, Documents, Output, Shared, TemplateFolder;
};

TEST_F(LinkedOutputTest, AScriptNeitherSavesNorReadsThroughALinkedOutputFolder) {
    for (const std::string& target : {std::string("../Sdilene/vystupy"), Shared.string(), std::string("..")}) {
        SCOPED_TRACE("Karomil -> " + target);
        fs::remove_all(Output);
        fs::create_symlink(target, Output);
        const fs::path through = fs::canonical(Output);
        const auto before = Tree(Home);
        for (const Language& l : kLanguages) {
            SCOPED_TRACE(l.Name);
            for (const Method& m : kMethods) {
                SCOPED_TRACE(m.Label);
                for (const fs::path& file :
                    {Output / "x.txt", through / "x.txt", Output / "a.txt", through / "a.txt"}) {
                    SCOPED_TRACE(file.string());
                    const std::string errors = Run(l, l.Program(m.Body(l, Quoted(l, file.string()))));
                    const std::string refusal =
                        (m.Write ? "Skript nesmí zapisovat do souboru „" : "Skript nesmí číst soubor „") +
                        file.string() + "“: složka „" + Output.string() + "“ je symbolický odkaz.";
                    EXPECT_NE(errors.find(refusal), std::string::npos) << errors;
                }
            }
        }
        EXPECT_EQ(Tree(Home), before) << "a script made or changed a file";
    }
    EXPECT_EQ(ReadText(Home / "Sdilene" / "Karomil" / "x.txt"), "uživatelovo");
    EXPECT_EQ(ReadText(Shared / "x.txt"), "sdílené");

    // A real folder of that name takes every save and gives it back.
    fs::remove(Output);
    fs::create_directory(Output);
    for (const Language& l : kLanguages) {
        SCOPED_TRACE(l.Name);
        for (const Method& m : kMethods) {
            if (!m.Write) continue;
            SCOPED_TRACE(m.Label);
            const fs::path file = Output / (std::string(l.Name) + "-" + m.Label + ".txt");
            EXPECT_EQ(Run(l, l.Program(m.Body(l, Quoted(l, file.string())))), "");
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file))) << file;
            EXPECT_EQ(Run(l, l.Program(kMethods[2].Body(l, Quoted(l, file.string())))), "");
        }
    }
}

// The start cleans the scripts' output folder of leftovers of killed saves: in a real
// "Karomil" they go; a "Karomil" that is a link is not followed, so whatever it points to keeps
// them (its files are not the program's).
class LinkedOutputStartTest : public AppTest {
protected:
    testhome::TUserHome User;  // made before the program starts
};

TEST_F(LinkedOutputStartTest, TheStartCleansARealOutputFolderOnly) {
    const fs::path home = fs::path(User.Home).parent_path(), output = fs::path(User.Documents) / "Karomil",
                   shared = home / "Sdilene" / "vystupy";
    fs::create_directories(shared);
    const struct {
        const char* Label;
        std::string Link;  // '' = a real folder
        fs::path Folder;  // where the leftover lies
        bool Goes;
    } cases[] = {
        {"link to a shared folder", "../Sdilene/vystupy", shared, false},
        {"link to the home folder", "..", home, false},
        {"real folder", "", output, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        fs::remove_all(output);
        if (c.Link.empty()) fs::create_directory(output);
        else fs::create_symlink(c.Link, output);
        const fs::path left = c.Folder / ".vypis.txt.karomil-save-Ab12Cd";
        std::ofstream(left) << "half";
        MakeOld(left);
        Start();
        EXPECT_EQ(fs::exists(left), !c.Goes);
        ShutDown();
        fs::remove(left);
    }
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(output)) || fs::is_directory(fs::symlink_status(output)));
}

}  // namespace
}  // namespace apptest
