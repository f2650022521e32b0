// Templates and files from outside, tried as an attacker would: each case ends in a clear
// error and a program that goes on, never in a crash, a hang, a machine out of memory or a
// file touched where a template has no business.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/classes/Streams.h"
#include "platform/classes/StringList.h"
#include "platform/gui/Graphics.h"
#include "platform/rtl/Exceptions.h"
#include "platform/settings/IniFiles.h"
#include "report/core/frxBands.h"
#include "report/core/frxObjects.h"
#include "report/core/frxOptions.h"
#include "report/core/frxPreviewPages.h"
#include "report/core/frxReport.h"
#include "report/core/frxReportPage.h"
#include "report/core/frxStyles.h"
#include "report/core/frxVariables.h"
#include "report/core/frxXML.h"
#include "script/FileAccess.h"

namespace fs = std::filesystem;

namespace {
// A folder of its own under the temporary folder, removed afterwards.
struct Folder {
    fs::path Path;
    explicit Folder(const std::string& name)
        : Path(fs::temp_directory_path() / ("karomil-hostile-" + std::to_string(::getpid()) + "-" + name)) {
        fs::remove_all(Path);
        fs::create_directories(Path);
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(Path, ec);
    }
    std::string File(const std::string& name) const { return (Path / name).string(); }
};

void WriteText(const std::string& file, const std::string& text) {
    std::ofstream f(file, std::ios::binary);
    f << text;
}

std::string Header() { return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"; }

// A template with one empty page whose main block is `script`.
std::string ScriptTemplate(const std::string& language, const std::string& script) {
    return Header() + "<TfrxReport Name=\"\" ScriptLanguage=\"" + language + "\" ScriptText.Text=\"" +
        frxEscapeXML(script) + "\"><TfrxReportPage Name=\"Page1\"/></TfrxReport>";
}

// Loads the template text into a fresh silent report; answers the error lines.
std::string LoadText(TfrxReport& report, const std::string& text) {
    report.GetEngineOptions()->SilentMode = true;
    TStringStream s(text);
    report.LoadFromStream(&s);
    return report.ErrorList->Text();
}

class HostileTemplates : public ::testing::Test {
protected:
    void SetUp() override {
        frx::Startup();
        fsSetDocumentsFolder(Documents.Path.string());
    }
    void TearDown() override {
        fsSetDocumentsFolder("");
        fsSetDataFolder("");
    }
    Folder Template{"template"}, Documents{"documents"};
};

// --- scripts and files ------------------------------------------------------------------------

struct ScriptForms {
    const char* Language;
    std::string (*Read)(const std::string& file);
    std::string (*Write)(const std::string& file);
};

const ScriptForms kLanguages[] = {
    {"PascalScript",
        [](const std::string& f) {
            return "var s: TStringList; begin s := TStringList.Create; s.LoadFromFile('" + f + "'); s.Free; end.";
        },
        [](const std::string& f) {
            return "var s: TStringList; begin s := TStringList.Create; s.Add('x'); s.SaveToFile('" + f +
                "'); s.Free; end.";
        }},
    {"C++Script",
        [](const std::string& f) {
            return "{ TStringList s = new TStringList; s.LoadFromFile(\"" + f + "\"); delete s; }";
        },
        [](const std::string& f) {
            return "{ TStringList s = new TStringList; s.Add(\"x\"); s.SaveToFile(\"" + f + "\"); delete s; }";
        }},
    {"BasicScript",
        [](const std::string& f) {
            return "dim s = new TStringList()\r\ns.LoadFromFile(\"" + f + "\")\r\ndelete s\r\n";
        },
        [](const std::string& f) {
            return "dim s = new TStringList()\r\ns.Add(\"x\")\r\ns.SaveToFile(\"" + f + "\")\r\ndelete s\r\n";
        }},
    {"JScript",
        [](const std::string& f) { return "var s = new TStringList(); s.LoadFromFile(\"" + f + "\"); delete s;"; },
        [](const std::string& f) {
            return "var s = new TStringList(); s.Add(\"x\"); s.SaveToFile(\"" + f + "\"); delete s;";
        }},
};

// Runs `script` in a template saved in the template folder; answers the error lines.
std::string RunFromFile(const Folder& folder, const std::string& language, const std::string& script) {
    const std::string file = folder.File("report.fr3");
    WriteText(file, ScriptTemplate(language, script));
    TfrxReport report;
    report.GetEngineOptions()->SilentMode = true;
    EXPECT_TRUE(report.LoadFromFile(file)) << report.ErrorList->Text();
    if (report.PrepareReport()) return {};
    return report.ErrorList->Text();
}

TEST_F(HostileTemplates, ScriptsReadAndWriteOnlyWhereTheyMay) {
    const Folder outside("outside");
    WriteText(outside.File("secret.txt"), "tajné");
    WriteText(Template.File("beside.txt"), "vedle");
    fs::create_symlink(outside.File("secret.txt"), Template.Path / "link.txt");
    // Writing goes to the temporary folder too, so the forbidden target lies elsewhere.
    const std::string forbiddenWrite = "/proc/self/karomil-hostile.txt";
    for (const ScriptForms& l : kLanguages) {
        SCOPED_TRACE(l.Language);
        const struct {
            std::string File;
            bool Write;
            std::string Error;  // '' = allowed
        } cases[] = {
            {"/etc/hostname", false, "Skript nesmí číst soubor „/etc/hostname“"},
            {outside.File("secret.txt"), false, "Skript nesmí číst soubor"},
            {Template.File("../" + outside.Path.filename().string() + "/secret.txt"), false,
                "Skript nesmí číst soubor"},
            {Template.File("link.txt"), false, "Skript nesmí číst soubor"},
            {"/dev/zero", false, "Skript nesmí číst soubor „/dev/zero“"},
            {Template.File("beside.txt"), false, ""},
            {Documents.File("out.txt"), true, ""},
            {forbiddenWrite, true, "Skript nesmí zapisovat do souboru „" + forbiddenWrite + "“"},
            {Template.File("written.txt"), true, ""},  // the template lies in the temporary folder
            // A home folder inside the temporary folder: its dot files stay out of reach.
            {outside.File(".bashrc"), true, "Skript nesmí zapisovat do souboru"},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.File);
            const std::string errors = RunFromFile(Template, l.Language, c.Write ? l.Write(c.File) : l.Read(c.File));
            if (c.Error.empty()) EXPECT_EQ(errors, "");
            else EXPECT_NE(errors.find(c.Error), std::string::npos) << errors;
        }
    }
    EXPECT_EQ(fs::file_size(outside.File("secret.txt")), std::string("tajné").size());
}

TEST_F(HostileTemplates, ReportAndStreamFileMethodsAreConfinedToo) {
    const Folder outside("outside2");
    const std::string target = outside.File("copy.fr3");
    const struct {
        std::string Script, Error;
    } cases[] = {
        {"begin Report.SaveToFile('/proc/self/x.fr3'); end.", "Skript nesmí zapisovat do souboru „/proc/self/x.fr3“"},
        {"var f: TFileStream; begin f := TFileStream.Create('/etc/hostname', fmOpenRead); f.Free; end.",
            "Skript nesmí číst soubor „/etc/hostname“"},
        {"var f: TFileStream; begin f := TFileStream.Create('/proc/self/y', fmCreate); f.Free; end.",
            "Skript nesmí zapisovat do souboru „/proc/self/y“"},
        {"var m: TMemoryStream; begin m := TMemoryStream.Create; m.LoadFromFile('/etc/hostname'); m.Free; end.",
            "Skript nesmí číst soubor"},
        {"var d: TfsXMLDocument; begin d := TfsXMLDocument.Create; d.LoadFromFile('/etc/hostname'); d.Free; end.",
            "Skript nesmí číst soubor"},
        {"uses '/etc/hostname'; begin end.", "Skript nesmí číst soubor „/etc/hostname“"},
        // The settings file is written later, when the designer closes.
        {"begin Report.IniFile := '/etc/karomil.ini'; end.", "Skript nesmí zapisovat do souboru „/etc/karomil.ini“"},
        {"begin Report.IniFile := '/tmp/../etc/karomil.ini'; end.", "Skript nesmí zapisovat do souboru"},
        // Not a file, but sized by a script all the same.
        {"begin Page1.Columns := 2147483647; end.", "Počet sloupců stránky může být nejvýše 100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Script);
        const std::string errors = RunFromFile(Template, "PascalScript", c.Script);
        EXPECT_NE(errors.find(c.Error), std::string::npos) << errors;
    }
    EXPECT_FALSE(fs::exists(target));
}

// The settings file a script names is written later, when the designer closes: a folder
// swapped for a link after the name was checked must not carry that write out.
TEST_F(HostileTemplates, TheSettingsFileIsConfinedWhenItIsWritten) {
    const Folder outside("outside3");
    const std::string output = fsScriptOutputFolder();
    const std::string settings = output + "nastaveni/navrhar.ini";
    fs::create_directories(output + "nastaveni");
    TfrxReport report;
    report.GetEngineOptions()->SilentMode = true;
    const std::string file = Template.File("report.fr3");
    WriteText(file, ScriptTemplate("PascalScript", "begin Report.IniFile := '" + settings + "'; end."));
    ASSERT_TRUE(report.LoadFromFile(file));
    ASSERT_TRUE(report.PrepareReport()) << report.ErrorList->Text();
    ASSERT_EQ(report.IniFile, settings);
    {
        // Where it was allowed, the settings are written and read back.
        std::unique_ptr<TCustomIniFile> ini(report.GetIniFile());
        ini->WriteString("Form", "Scale", "1");
        std::unique_ptr<TCustomIniFile> again(report.GetIniFile());
        EXPECT_EQ(again->ReadString("Form", "Scale", ""), "1");
    }
    // The folder is swapped for a link to one outside.
    fs::remove_all(output + "nastaveni");
    fs::create_directory_symlink(outside.Path, output + "nastaveni");
    std::unique_ptr<TCustomIniFile> ini(report.GetIniFile());
    EXPECT_EQ(ini->ReadString("Form", "Scale", "nic"), "nic");
    try {
        ini->WriteString("Form", "Scale", "2");
        FAIL() << "the write went through the link";
    } catch (const Exception& e) {
        EXPECT_NE(e.Message().find("Skript nesmí zapisovat do souboru „" + settings + "“"), std::string::npos)
            << e.Message();
    }
    EXPECT_TRUE(fs::is_empty(outside.Path));
    fs::remove(output + "nastaveni");
    // The program's own settings store is not a script's file and stays as it is.
    TfrxReport own;
    own.IniFile = outside.File("vlastni.ini");
    std::unique_ptr<TCustomIniFile> ownIni(own.GetIniFile());
    ownIni->WriteString("Form", "Scale", "3");
    EXPECT_TRUE(fs::exists(outside.File("vlastni.ini")));
}

TEST_F(HostileTemplates, NoScriptCanStartAProgramOrOpenAConnection) {
    // None of the ways a script could reach a shell or the network is there to call.
    for (const char* call : {"Exec('ls')", "WinExec('ls', 0)", "ShellExecute(0, 'open', 'ls', '', '', 0)",
             "CreateProcess('ls')", "System('ls')", "CreateOleObject('WScript.Shell')",
             "CreateOleObject('MSXML2.XMLHTTP')", "CreateOleObject('InternetExplorer.Application')"}) {
        SCOPED_TRACE(call);
        const std::string errors = RunFromFile(
            Template, "PascalScript", std::string("var v: Variant; begin v := ") + call + "; end.");
        EXPECT_NE(errors, "");
    }
}

// --- numbers, depth, special files, pictures -------------------------------------------------

TEST_F(HostileTemplates, NumbersThatWouldSizeTooMuchAreErrorLines) {
    const struct {
        std::string Attribute, Property;
    } cases[] = {
        {"Columns=\"2147483647\"", "Columns"}, {"Columns=\"-5\"", "Columns"}, {"PaperWidth=\"1E300\"", "PaperWidth"},
        {"LeftMargin=\"-1e7\"", "LeftMargin"}, {"ColumnWidth=\"1e12\"", "ColumnWidth"},
        {"ColumnPositions.Text=\"" + std::string(2000, '1') + "\"", ""},  // one line: allowed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Attribute);
        TfrxReport report;
        const std::string errors = LoadText(report,
            Header() + "<TfrxReport Name=\"\"><TfrxReportPage Name=\"Page1\" " + c.Attribute + "/></TfrxReport>");
        auto* page = dynamic_cast<TfrxReportPage*>(report.FindObject("Page1"));
        ASSERT_NE(page, nullptr);
        if (c.Property.empty()) {
            EXPECT_EQ(errors, "");
            continue;
        }
        EXPECT_NE(errors.find("vlastnosti " + c.Property + " je mimo povolený rozsah"), std::string::npos) << errors;
        EXPECT_EQ(page->GetColumns(), 0);
        EXPECT_LT(page->GetColumnPositions()->Count(), 101);
        EXPECT_LT(page->GetPaperWidth(), 100000);
    }

    std::string lines;
    for (int i = 0; i < 5000; ++i) lines += "1&#13;&#10;";
    TfrxReport report;
    const std::string errors = LoadText(report,
        Header() + "<TfrxReport Name=\"\"><TfrxReportPage Name=\"Page1\" ColumnPositions.Text=\"" + lines +
            "\"><TfrxMasterData Name=\"Data1\" RowCount=\"2000000000\" Height=\"99999999\"/></TfrxReportPage></TfrxReport>");
    EXPECT_NE(errors.find("Seznam columnpositions"), std::string::npos) << errors;
    EXPECT_NE(errors.find("vlastnosti RowCount je mimo povolený rozsah"), std::string::npos) << errors;
    EXPECT_NE(errors.find("vlastnosti Height je mimo povolený rozsah"), std::string::npos) << errors;
    auto* band = dynamic_cast<TfrxDataBand*>(report.FindObject("Data1"));
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->GetRowCount(), 0);
    EXPECT_LT(band->GetHeight(), 100000);
}

TEST_F(HostileTemplates, DeepNestingIsRefusedWithoutOverflowingTheStack) {
    for (int depth : {1000, 1001, 100000}) {
        SCOPED_TRACE(depth);
        std::string text = Header() + "<TfrxReport Name=\"\">";
        for (int i = 1; i < depth; ++i) text += "<TfrxReportPage>";
        for (int i = 1; i < depth; ++i) text += "</TfrxReportPage>";
        text += "</TfrxReport>";
        TfrxReport report;
        if (depth <= frxMaxXMLDepth) {
            EXPECT_NO_THROW(LoadText(report, text));
        } else {
            try {
                LoadText(report, text);
                ADD_FAILURE() << "loaded";
            } catch (const Exception& e) {
                EXPECT_STREQ(e.what(), frxXMLTooDeep);
            }
            EXPECT_EQ(report.GetAllObjects()->Count(), 0);
        }
    }
    // A prepared report and a style sheet go through the same reader.
    std::string deep = Header();
    for (int i = 0; i < 100000; ++i) deep += "<a>";
    TStringStream prepared(deep);
    TfrxReport report;
    EXPECT_THROW(report.PreviewPages()->LoadFromStream(&prepared), Exception);
    TStringStream sheet(deep);
    TfrxStyleSheet styles;
    EXPECT_THROW(styles.LoadFromStream(&sheet), Exception);
}

TEST_F(HostileTemplates, SpecialFilesAreRefusedAtOnce) {
    const std::string fifo = Template.File("pipe.fr3");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto start = std::chrono::steady_clock::now();
    for (const std::string& file : {fifo, std::string("/dev/zero"), Template.Path.string()}) {
        SCOPED_TRACE(file);
        TfrxReport report;
        report.GetEngineOptions()->SilentMode = true;
        // Refused either as no file at all or by the open that raises; never read.
        auto refused = [](const std::function<bool()>& load) {
            try {
                return !load();
            } catch (const Exception&) {
                return true;
            }
        };
        EXPECT_TRUE(refused([&] { return report.LoadFromFile(file); }));
        EXPECT_THROW(report.LoadFromFile(file, true), EFOpenError);
        EXPECT_TRUE(refused([&] { return report.PreviewPages()->LoadFromFile(file); }));
        TfrxStyleSheet styles;
        EXPECT_THROW(styles.LoadFromFile(file), EFOpenError);
        TStringList lines;
        EXPECT_THROW(lines.LoadFromFile(file), EFOpenError);
        TPicture picture;
        EXPECT_THROW(picture.LoadFromFile(file), Exception);
        // A script unit named in a uses clause.
        const std::string errors = RunFromFile(Template, "PascalScript", "uses '" + file + "'; begin end.");
        EXPECT_NE(errors, "");
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    try {
        TfrxReport report;
        report.LoadFromFile(fifo);
    } catch (const EFOpenError& e) {
        EXPECT_NE(std::string(e.what()).find("není to obyčejný soubor"), std::string::npos) << e.what();
    }
}

TEST_F(HostileTemplates, AnUnreadableFileIsNamedInCzech) {
    // Not XML at all, and XML cut off in the middle of an element.
    for (const std::string& body :
        {std::string("PK\x03\x04 binary"), std::string("<?xml version=\"1.0\"?><TfrxReport><Tfrx")}) {
        const std::string file = Template.File("bad.fr3");
        std::ofstream(file, std::ios::binary) << body;
        for (int what = 0; what < 2; ++what) {
            SCOPED_TRACE(body + (what ? " as prepared pages" : " as a template"));
            TfrxReport report;
            report.GetEngineOptions()->SilentMode = true;
            try {
                if (what) report.PreviewPages()->LoadFromFile(file);
                else report.LoadFromFile(file);
                ADD_FAILURE() << "loaded";
            } catch (const EFOpenError& e) {
                ADD_FAILURE() << e.what();
            } catch (const Exception& e) {
                EXPECT_NE(e.Message().find("„" + file + "“ nelze načíst"), std::string::npos) << e.what();
            }
        }
    }
}

TEST_F(HostileTemplates, ADamagedPictureLoadsEmptyWithAnErrorLine) {
    std::string text;
    {
        TfrxReport report;
        auto* page = new TfrxReportPage(&report);
        page->SetName("Page1");
        auto* picture = new TfrxPictureView(page);
        picture->SetName("Picture1");
        TBitmap bitmap(8, 8);
        picture->GetPicture()->SetGraphic(&bitmap);
        TStringStream s;
        report.SaveToStream(&s);
        text = s.DataString();
    }
    const size_t at = text.find("Picture.PropData=\"");
    ASSERT_NE(at, std::string::npos);
    // The bytes of the picture itself (after the entry's name and kind) turned to nonsense.
    const size_t from = at + std::string("Picture.PropData=\"").size() + 40;
    for (size_t i = from; i < from + 60 && text[i] != '"'; ++i) text[i] = 'F';
    TfrxReport report;
    const std::string errors = LoadText(report, text);
    auto* picture = dynamic_cast<TfrxPictureView*>(report.FindObject("Picture1"));
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->GetPicture()->Empty());
    EXPECT_NE(errors, "");
}
// A picture that does not decode keeps its stored bytes: the error list says so, a save writes
// them back as they were read, and drawing shows a crossed frame in its place. A picture loaded
// into it afterwards replaces them.
TEST_F(HostileTemplates, ADamagedPictureKeepsItsBytesAndShowsACrossedFrame) {
    std::string text;
    {
        TfrxReport report;
        auto* page = new TfrxReportPage(&report);
        page->SetName("Page1");
        auto* picture = new TfrxPictureView(page);
        picture->SetName("Picture1");
        picture->SetBounds(10, 10, 40, 40);
        TBitmap bitmap(8, 8);
        picture->GetPicture()->SetGraphic(&bitmap);
        TStringStream s;
        report.SaveToStream(&s);
        text = s.DataString();
    }
    auto propData = [](const std::string& t) {
        const std::string key = "Picture.PropData=\"";
        const size_t at = t.find(key);
        if (at == std::string::npos) return std::string();
        const size_t from = at + key.size();
        return t.substr(from, t.find('"', from) - from);
    };
    const std::string good = propData(text);
    ASSERT_GT(good.size(), 100u);
    auto hex = [](const std::string& bytes) {
        std::string h;
        for (unsigned char c : bytes) h += "0123456789ABCDEF"[c >> 4], h += "0123456789ABCDEF"[c & 15];
        return h;
    };
    struct Case {
        const char* Name;
        std::function<std::string(std::string)> Damage;
    };
    const Case cases[] = {
        {"image bytes turned to nonsense",
            [](std::string d) {
                for (size_t i = 40; i < 100; ++i) d[i] = 'F';
                return d;
            }},
        {"the picture's length past the end of the data",
            [](std::string d) {
                // The entry: its name ("Data"), the binary kind, then four bytes of length.
                const size_t at = d.find("0444617461");
                EXPECT_NE(at, std::string::npos);
                return d.replace(at + 12, 8, "FFFFFF7F");
            }},
        // The stored text itself damaged: kept as it stands, not cut where the damage starts.
        {"a pair that is no hexadecimal number", [](std::string d) { return d.replace(100, 2, "ZZ"); }},
        {"one digit missing (an odd length)", [](std::string d) { return d.erase(100, 1); }},
        {"a kind of picture this program does not know",
            [&](std::string d) {
                const size_t at = d.find(hex("TBitmap"));
                EXPECT_NE(at, std::string::npos);
                return d.replace(at, 14, hex("TPixmap"));
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string damaged = c.Damage(good);
        std::string input = text;
        input.replace(input.find(good), good.size(), damaged);
        TfrxReport report;
        const std::string errors = LoadText(report, input);
        EXPECT_NE(errors.find("Picture1: obrázek nelze zobrazit ("), std::string::npos) << errors;
        EXPECT_NE(errors.find("jeho data zůstávají v šabloně beze změny."), std::string::npos) << errors;
        auto* picture = dynamic_cast<TfrxPictureView*>(report.FindObject("Picture1"));
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(picture->GetPicture()->Empty());
        EXPECT_TRUE(picture->HasUndecodedPicture());

        // Saved (as the designer saves it) and loaded again: the same bytes each time.
        TStringStream saved;
        report.SaveToStream(&saved);
        EXPECT_EQ(propData(saved.DataString()), damaged);
        TfrxReport again;
        LoadText(again, saved.DataString());
        TStringStream savedAgain;
        again.SaveToStream(&savedAgain);
        EXPECT_EQ(propData(savedAgain.DataString()), damaged);

        // Drawn: a white box crossed by its diagonals, and a line in the error list.
        report.ErrorList->Clear();
        TBitmap target(60, 60);
        target.Canvas()->Brush()->SetColor(clWhite);
        target.Canvas()->FillRect(Rect(0, 0, 60, 60));
        picture->Draw(target.Canvas(), 1, 1, 0, 0);
        EXPECT_NE(target.Canvas()->GetPixel(30, 30), clWhite);  // where the diagonals cross
        EXPECT_NE(target.Canvas()->GetPixel(20, 20), clWhite);  // on one diagonal
        EXPECT_NE(target.Canvas()->GetPixel(20, 39), clWhite);  // on the other
        EXPECT_EQ(target.Canvas()->GetPixel(30, 20), clWhite);  // between them, inside
        EXPECT_EQ(target.Canvas()->GetPixel(5, 5), clWhite);  // outside the object
        EXPECT_NE(report.ErrorList->Text().find("Picture1: obrázek nelze zobrazit"), std::string::npos)
            << report.ErrorList->Text();

        // Prepared and drawn as a printed page: the run goes on, the frame is crossed there too.
        EXPECT_TRUE(report.PrepareReport());
        ASSERT_EQ(report.PreviewPages()->GetCount(), 1);
        TBitmap printed(60, 60);
        printed.Canvas()->Brush()->SetColor(clWhite);
        printed.Canvas()->FillRect(Rect(0, 0, 60, 60));
        report.PreviewPages()->DrawPage(0, printed.Canvas(), 1, 1, 0, 0);
        EXPECT_NE(printed.Canvas()->GetPixel(30, 30), clWhite);
        EXPECT_EQ(printed.Canvas()->GetPixel(30, 20), clWhite);

        // A picture put in its place replaces the kept bytes (the run put the report's objects
        // back as they were: the object is found again).
        picture = dynamic_cast<TfrxPictureView*>(report.FindObject("Picture1"));
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(picture->HasUndecodedPicture());
        TBitmap fresh(4, 4);
        picture->GetPicture()->SetGraphic(&fresh);
        TStringStream replaced;
        report.SaveToStream(&replaced);
        EXPECT_FALSE(picture->HasUndecodedPicture());
        EXPECT_NE(propData(replaced.DataString()), damaged);
        EXPECT_NE(propData(replaced.DataString()), "");
    }
}

}  // namespace
