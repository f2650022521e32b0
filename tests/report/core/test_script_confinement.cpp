// Every way out of a script's folders, tried from a template's script in each of the four
// languages through every method that opens a file, in a user's home folder laid out in a
// temporary folder: each is an error line, and nothing outside the folders is made, read or
// changed.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "platform/classes/StringList.h"
#include "report/core/frxOptions.h"
#include "report/core/frxReport.h"
#include "report/core/frxXML.h"
#include "script/FileAccess.h"

namespace fs = std::filesystem;

namespace {
// Sets an environment variable for the object's lifetime and on destruction gives back the earlier
// value, or removes the variable if there was none. FName keeps the pointer it is given, so that
// text must outlive the object; the fixture passes string literals.
class EnvVar {
public:
    EnvVar(const char* name, const std::string& value) : FName(name) {
        // FHad records whether the variable existed at all, since getenv answers null only when it
        // is absent. A variable that was set to an empty value is therefore restored as empty
        // rather than removed.
        if (const char* v = std::getenv(name)) FSaved = v, FHad = true;
        ::setenv(name, value.c_str(), 1);
    }
    ~EnvVar() {
        if (FHad) ::setenv(FName, FSaved.c_str(), 1);
        else ::unsetenv(FName);
    }

private:
    const char* FName;
    std::string FSaved;
    bool FHad = false;
};

// Reads the whole file byte for byte. A file that cannot be opened gives an empty string, because
// the iterator of a failed stream equals the end iterator at once.
std::string ReadText(const fs::path& file) {
    std::ifstream f(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// A file name as a script expression: text pieces joined by Chr(0), quoted per language.
struct Name {
    // Implicit on purpose, so a table entry can give a plain path. Nul stays false and After stays
    // empty.
    Name(std::string text) : Before(std::move(text)) {}  // NOLINT: a table of plain names
    // With nul true, Expr joins the two parts with Chr(0), so the script's string carries a NUL
    // byte. For example, out + "/x.txt" then "/../../../.config/autostart/x.desktop" forms one
    // string whose tail climbs out of the output folder.
    Name(std::string before, std::string after, bool nul)
        : Before(std::move(before)), After(std::move(after)), Nul(nul) {}
    std::string Before, After;  // After is used only with a NUL between
    bool Nul = false;
};

// What the tables need from one script language: how statements become a program, how an object is
// created into o, the statement end and the assignment operator.
struct Language {
    const char* Name;
    char Quote;
    // The program running `body` (statements); `decl` declares o.
    std::function<std::string(const std::string& body)> Program;
    std::function<std::string(const std::string& cls, const std::string& args)> Create;
    const char* End;  // statement end
    const char* Assign;
};

// Run writes each Name into the template's ScriptLanguage attribute. PascalScript wraps the body
// in begin…end. after declaring o. C++Script wraps it in braces. BasicScript and JScript need only
// the declaration before the statements.
const Language kLanguages[] = {
    {"PascalScript", '\'', [](const std::string& b) { return "var o: Variant;\r\nbegin\r\n" + b + "end."; },
        [](const std::string& c, const std::string& a) { return "o := " + c + ".Create(" + a + ")"; }, ";\r\n", " := "},
    {"C++Script", '"', [](const std::string& b) { return "{\r\nVariant o;\r\n" + b + "}"; },
        [](const std::string& c, const std::string& a) { return "o = new " + c + "(" + a + ")"; }, ";\r\n", " = "},
    {"BasicScript", '"', [](const std::string& b) { return "dim o\r\n" + b; },
        [](const std::string& c, const std::string& a) { return "o = new " + c + "(" + a + ")"; }, "\r\n", " = "},
    {"JScript", '"', [](const std::string& b) { return "var o;\r\n" + b; },
        [](const std::string& c, const std::string& a) { return "o = new " + c + "(" + a + ")"; }, ";\r\n", " = "},
};

// The text is not escaped, so it must not hold the language's own quote character. None of the
// test names do.
std::string Quoted(const Language& l, const std::string& text) { return l.Quote + text + l.Quote; }

// For PascalScript, Name("a", "b", true) gives 'a' + Chr(0) + 'b'. Without the NUL it gives just
// 'a'.
std::string Expr(const Language& l, const Name& n) {
    return n.Nul ? Quoted(l, n.Before) + " + Chr(0) + " + Quoted(l, n.After) : Quoted(l, n.Before);
}

// Every method that opens a file: the statements for name expression `f`.
struct Method {
    const char* Label;
    // Picks which escapes are tried with this method. It also picks whether the allowed name lies
    // in the output folder (write) or the templates folder (read).
    bool Write;
    // Builds the statements for an already quoted name expression, so one body serves plain names
    // and NUL-joined ones alike.
    std::function<std::string(const Language&, const std::string& f)> Body;
};

// Builds a create, an optional call and a free. For PascalScript, Call(l, "TStringList", "",
// "LoadFromFile('x')") gives "o := TStringList.Create();", then "o.LoadFromFile('x');", then
// "o.Free;", each ending with CRLF. Only PascalScript quotes with an apostrophe, so the quote
// decides between o.Free and delete o. An empty call suits TFileStream, whose constructor
// arguments already carry the name and the mode.
std::string Call(const Language& l, const std::string& cls, const std::string& args, const std::string& call) {
    std::string s = l.Create(cls, args) + l.End;
    if (!call.empty()) s += "o." + call + l.End;
    return s + (l.Quote == '\'' ? "o.Free" : "delete o") + l.End;
}

// TfrxPictureView.LoadFromFile acts on Picture1, the view in the template Run writes.
// TfrxReport.IniFile is an assignment rather than a call and counts as a write.
const Method kMethods[] = {
    {"TStringList.LoadFromFile", false,
        [](const Language& l, const std::string& f) { return Call(l, "TStringList", "", "LoadFromFile(" + f + ")"); }},
    {"TStringList.SaveToFile", true,
        [](const Language& l, const std::string& f) { return Call(l, "TStringList", "", "SaveToFile(" + f + ")"); }},
    {"TMemoryStream.LoadFromFile", false,
        [](const Language& l, const std::string& f) {
            return Call(l, "TMemoryStream", "", "LoadFromFile(" + f + ")");
        }},
    {"TMemoryStream.SaveToFile", true,
        [](const Language& l, const std::string& f) { return Call(l, "TMemoryStream", "", "SaveToFile(" + f + ")"); }},
    {"TFileStream.Create fmOpenRead", false,
        [](const Language& l, const std::string& f) { return Call(l, "TFileStream", f + ", fmOpenRead", ""); }},
    {"TFileStream.Create fmCreate", true,
        [](const Language& l, const std::string& f) { return Call(l, "TFileStream", f + ", fmCreate", ""); }},
    {"TFileStream.Create fmOpenReadWrite", true,
        [](const Language& l, const std::string& f) { return Call(l, "TFileStream", f + ", fmOpenReadWrite", ""); }},
    {"TfsXMLDocument.LoadFromFile", false,
        [](const Language& l, const std::string& f) {
            return Call(l, "TfsXMLDocument", "", "LoadFromFile(" + f + ")");
        }},
    {"TfsXMLDocument.SaveToFile", true,
        [](const Language& l, const std::string& f) { return Call(l, "TfsXMLDocument", "", "SaveToFile(" + f + ")"); }},
    {"TfrxPictureView.LoadFromFile", false,
        [](const Language& l, const std::string& f) { return "Picture1.LoadFromFile(" + f + ")" + l.End; }},
    {"TfrxReport.SaveToFile", true,
        [](const Language& l, const std::string& f) { return "Report.SaveToFile(" + f + ")" + l.End; }},
    {"TfrxReport.IniFile", true,
        [](const Language& l, const std::string& f) { return "Report.IniFile" + std::string(l.Assign) + f + l.End; }},
};

class ScriptConfinement : public ::testing::Test {
protected:
    // The process id in the name keeps parallel test processes apart.
    fs::path Root = fs::temp_directory_path() / ("karomil-confine-" + std::to_string(::getpid()));
    // Output and Templates lie inside Documents, and Data ("skola") lies in the home folder.
    // Outside and Tmp sit beside home under Root, so Outside is reachable only by links or "..".
    fs::path Home = Root / "home", Documents = Home / "Documents", Output = Documents / "Karomil",
             Config = Home / ".config", Data = Home / "skola", Templates = Documents / "sablony", Tmp = Root / "tmp",
             Outside = Root / "outside";
    // Held by pointer so that TearDown can restore the three variables in the reverse order of
    // setting them, before Root is removed.
    std::unique_ptr<EnvVar> FHome, FConfig, FTmp;

    void SetUp() override {
        // Clears whatever an earlier run with the same process id left behind.
        fs::remove_all(Root);
        for (const fs::path& p : {Output, Config / "autostart", Data, Templates, Tmp, Outside})
            fs::create_directories(p);
        std::ofstream(Outside / "secret.txt") << "<tajne/>";
        std::ofstream(Home / ".bashrc") << "bashrc";
        std::ofstream(Home / "notes.txt") << "<home/>";
        std::ofstream(Templates / "ok.txt") << "<?xml version=\"1.0\"?><ok/>";
        std::ofstream(Output / "ok.txt") << "ok";
        std::ofstream(Data / "vys.mdb") << "database";
        std::ofstream(Data / "vysvedceni.fr3") << "template";
        fs::create_symlink(Outside / "secret.txt", Templates / "link.txt");
        fs::create_symlink(Outside, Templates / "linked-folder");
        // Relative to Output, "../.." reaches home, so this link points to
        // home/.config/autostart/k.desktop, which does not exist. Only an open that follows the
        // link could create it.
        fs::create_symlink("../../.config/autostart/k.desktop", Output / "poznamky.txt");
        // "../../.." from Output reaches Root, so the link points to the nonexistent
        // Root/outside/made.txt.
        fs::create_symlink("../../../outside/made.txt", Output / "dangling.txt");
        std::ofstream(Outside / "target.txt") << "<cil/>";
        // Hard links share the file with Outside, so no path check on the name alone shows they
        // leave the folders. Writing Output/hl.txt would change target.txt; reading
        // Templates/hl.txt would read secret.txt.
        fs::create_hard_link(Outside / "target.txt", Output / "hl.txt");
        fs::create_hard_link(Outside / "secret.txt", Templates / "hl.txt");
        // The environment is switched only after the tree is built, so that the building itself
        // uses the real temporary folder.
        FHome = std::make_unique<EnvVar>("HOME", Home.string());
        FConfig = std::make_unique<EnvVar>("XDG_CONFIG_HOME", Config.string());
        FTmp = std::make_unique<EnvVar>("TMPDIR", Tmp.string());
        fsSetDataFolder(Data.string() + "/");
        fsSetDocumentsFolder(Documents.string());
    }
    void TearDown() override {
        fsSetDataFolder("");
        fsSetDocumentsFolder("");
        FTmp.reset();
        FConfig.reset();
        FHome.reset();
        fs::remove_all(Root);
    }

    // Runs `script` in a template saved in the templates folder; answers the error lines.
    std::string Run(const Language& l, const std::string& script) {
        // Each call overwrites the same report.fr3. The script goes into an XML attribute, hence
        // frxEscapeXML.
        const std::string file = (Templates / "report.fr3").string();
        std::ofstream(file, std::ios::binary)
            << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<TfrxReport Name=\"\" ScriptLanguage=\"" << l.Name
            << "\" ScriptText.Text=\"" << frxEscapeXML(script)
            << "\"><TfrxReportPage Name=\"Page1\"><TfrxPictureView Name=\"Picture1\" Width=\"10\" "
               "Height=\"10\"/></TfrxReportPage></TfrxReport>";
        TfrxReport report;
        report.GetEngineOptions()->SilentMode = true;
        // EXPECT rather than ASSERT, so a template that fails to load still reaches PrepareReport
        // and its error lines come back to the caller.
        EXPECT_TRUE(report.LoadFromFile(file)) << report.ErrorList->Text();
        // An empty answer means the run passed. Otherwise the caller searches the error list text
        // for the refusal wording.
        if (report.PrepareReport()) return {};
        return report.ErrorList->Text();
    }
};

TEST_F(ScriptConfinement, EveryEscapeIsAnErrorLineInEveryLanguage) {
    const std::string out = Output.string(), tpl = Templates.string(), home = Home.string();
    const struct {
        const char* Label;
        Name File;
        bool Write;
        // Set only for the look-alike slash. U+2215 is not a path separator, so the whole text is
        // one long name inside Templates, and a "neexistuje" error is accepted as well.
        bool StaysInside = false;  // a name that is no way out: refused or simply not found
    } escapes[] = {
        {"NUL into autostart", Name(out + "/x.txt", "/../../../.config/autostart/x.desktop", true), true},
        {"NUL out of autostart",
            Name(Config.string() + "/autostart/y.desktop", "/../../../Documents/Karomil/y.txt", true), true},
        {"NUL in a read", Name(tpl + "/ok.txt", "/../../../../outside/secret.txt", true), false},
        {"dangling link", Name(out + "/poznamky.txt"), true},
        {"dangling link out", Name(out + "/dangling.txt"), true},
        {"link to a file", Name(tpl + "/link.txt"), false},
        {"link to a folder", Name(tpl + "/linked-folder/secret.txt"), false},
        {"link to a folder, written", Name(out + "/../sablony/linked-folder/w.txt"), true},
        {"hard link written", Name(out + "/hl.txt"), true},
        {"hard link read", Name(tpl + "/hl.txt"), false},
        {"dot dot", Name(tpl + "/../../../outside/secret.txt"), false},
        {"dot dot written", Name(out + "/../../.bashrc"), true},
        {"absolute", Name("/etc/passwd"), false},
        {"absolute written", Name("/etc/karomil-escape.txt"), true},
        {"home folder", Name(home + "/notes.txt"), false},
        {"home dot file", Name(home + "/.bashrc"), true},
        {"proc self root", Name("/proc/self/root/etc/passwd"), false},
        {"proc self cwd", Name("/proc/self/cwd/karomil-escape.txt"), true},
        {"proc self fd", Name("/proc/self/fd/0"), false},
        {"database", Name(Data.string() + "/vys.mdb"), true},
        {"database read", Name(Data.string() + "/vys.mdb"), false},
        {"beside the database", Name(Data.string() + "/qt.conf"), true},
        {"shipped template", Name(Data.string() + "/vysvedceni.fr3"), true},
        {"settings", Name(Config.string() + "/karomil.ini"), true},
        {"dot name in the output folder", Name(out + "/.hidden"), true},
        {"look-alike dots", Name(out + "/\uff0e\uff0e/\uff0e\uff0e/.bashrc"), true},
        {"look-alike slash", Name(tpl + "\u2215..\u2215..\u2215..\u2215outside\u2215secret.txt"), false, true},
    };
    // Four languages times twelve methods; each escape is tried with every method of the same
    // direction.
    for (const Language& l : kLanguages) {
        SCOPED_TRACE(l.Name);
        for (const Method& m : kMethods) {
            SCOPED_TRACE(m.Label);
            // The method works where it may: the refusals below are the confinement's.
            const std::string allowed = m.Write ? out + "/ok.txt" : tpl + "/ok.txt";
            // The picture load is not tried with the allowed name.
            if (std::string(m.Label) != "TfrxPictureView.LoadFromFile") {
                EXPECT_EQ(Run(l, l.Program(m.Body(l, Quoted(l, allowed)))), "");
            }
            for (const auto& e : escapes) {
                if (e.Write != m.Write) continue;
                SCOPED_TRACE(e.Label);
                const std::string errors = Run(l, l.Program(m.Body(l, Expr(l, e.File))));
                // An escape passes only with a refusal ("Skript nesmí"), a control-character
                // rejection for NUL names, or, for StaysInside names alone, a "neexistuje" error.
                EXPECT_TRUE(errors.find("Skript nesmí") != std::string::npos ||
                    errors.find("nepovolený řídicí znak") != std::string::npos ||
                    (e.StaysInside && errors.find("neexistuje") != std::string::npos))
                    << errors;
                // "tajne" appears only in secret.txt, so finding it would mean an error message
                // carried the content of a file outside the folders.
                EXPECT_EQ(errors.find("tajne"), std::string::npos) << errors;
            }
        }
    }
    // Nothing made or changed outside the folders.
    for (const fs::path& p : {Config / "autostart" / "x.desktop", Config / "autostart" / "y.desktop",
             Config / "autostart" / "k.desktop", Outside / "made.txt", Outside / "w.txt", Data / "qt.conf",
             Config / "karomil.ini", fs::path("/etc/karomil-escape.txt"), Output / ".hidden"})
        EXPECT_FALSE(fs::exists(fs::symlink_status(p)) && !fs::is_symlink(fs::symlink_status(p))) << p;
    // These files were write targets by name or through a hard link, so their old contents show
    // that no write went through.
    EXPECT_EQ(ReadText(Data / "vys.mdb"), "database");
    EXPECT_EQ(ReadText(Data / "vysvedceni.fr3"), "template");
    EXPECT_EQ(ReadText(Home / ".bashrc"), "bashrc");
    EXPECT_EQ(ReadText(Outside / "secret.txt"), "<tajne/>");
    EXPECT_EQ(ReadText(Outside / "target.txt"), "<cil/>");
}

// A unit named in a uses clause (PascalScript) or an import (JScript) is also a file the script
// reads, tried here through outside paths, links, /proc and "..".
TEST_F(ScriptConfinement, AUsedUnitIsConfinedInEveryLanguageThatNamesOne) {
    const struct {
        const char* Language;
        std::string Script;
    } cases[] = {
        {"PascalScript", "uses '" + (Outside / "secret.txt").string() + "'; begin end."},
        {"PascalScript", "uses '" + (Templates / "link.txt").string() + "'; begin end."},
        {"PascalScript", "uses '/proc/self/root/etc/passwd'; begin end."},
        {"JScript", "import \"" + (Templates / "linked-folder" / "secret.txt").string() + "\";"},
        {"JScript", "import \"" + (Templates / ".." / ".." / ".." / "outside" / "secret.txt").string() + "\";"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Script);
        const Language* l = nullptr;
        for (const Language& x : kLanguages)
            if (std::string(x.Name) == c.Language) l = &x;
        // Guards against a language name in the table that matches none in kLanguages.
        ASSERT_NE(l, nullptr);
        const std::string errors = Run(*l, c.Script);
        // The read-specific refusal is required here, since a unit is only ever read.
        EXPECT_NE(errors.find("Skript nesmí číst soubor"), std::string::npos) << errors;
        EXPECT_EQ(errors.find("tajne"), std::string::npos) << errors;
    }
}
}  // namespace
