/*
 * Builds workbooks with TWorkbook, saves them as .xlsx and checks the results from outside the
 * library. A Python script using openpyxl reads the first sheet back and prints one fact a line,
 * and the tests search its output for whole substrings. Other tests make saves fail: a missing
 * folder, a folder in the target's place, a 4 KiB file size limit. They check the Czech message,
 * that the old target survives and that the temporary folder is empty afterwards. One test checks
 * the cleanup of a killed export's temporary file, and the last checks the sheet's limits.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <ctime>
#include <fstream>
#include <string>

#include "platform/ole/Workbook.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "tests/common/PythonCheck.h"

namespace {

using testsupport::RunPython;
// Callers append file names straight onto the result, so it ends in a separator. Each test removes
// it with rmdir, which fails if anything was left inside.
std::string TempDir() { return testsupport::MakeTempDir("wbtest"); }

// Reads the first sheet back and prints what matters, one fact a line.
const char* kReadBack = R"(
import openpyxl
wb = openpyxl.load_workbook(PATH)
ws = wb.worksheets[0]
print("A1", repr(ws["A1"].value), ws["A1"].data_type)
print("B2", repr(ws["B2"].value), ws["B2"].data_type)
print("C3", repr(ws["C3"].value), ws["C3"].data_type)
print("merged", sorted(str(r) for r in ws.merged_cells.ranges))
print("widthB", round(ws.column_dimensions["B"].width, 2))
print("height2", ws.row_dimensions[2].height)
print("breaks", [b.id for b in ws.row_breaks.brk])
f = ws["A1"].font
print("font", f.name, f.sz, bool(f.b), bool(f.i), f.u, f.color.rgb if f.color is not None else None)
print("fill", ws["A1"].fill.fill_type, ws["A1"].fill.fgColor.rgb)
print("align", ws["A1"].alignment.horizontal, ws["A1"].alignment.vertical, ws["A1"].alignment.wrap_text)
b = ws["B2"].border
print("borders2", b.left.style, b.right.style, b.top.style, b.bottom.style)
b = ws["C3"].border
print("borders3", b.left.style, b.right.style, b.top.style, b.bottom.style)
print("orientation", ws.page_setup.orientation, round(ws.page_margins.left * 25.4, 3))
print("images", len(ws._images))
import zipfile
z = zipfile.ZipFile(PATH)
png = [n for n in z.namelist() if n.startswith("xl/media/")]
data = z.read(png[0])
print("png", data[:8] == b"\x89PNG\r\n\x1a\n", int.from_bytes(data[16:20], "big"), int.from_bytes(data[20:24], "big"))
)";

}  // namespace

TEST(Workbook, WrittenSheetReadsBack) {
    const std::string dir = TempDir();
    // The name has non-ASCII letters and a space, so the path must reach the file system and the
    // Python script intact.
    const std::string file = dir + "přehled třídy.xlsx";
    TWorkbook wb;
    TSheetStyle bold;
    bold.FontName = "Times New Roman";
    bold.FontSize = 12;
    bold.Bold = true;
    bold.Underline = true;
    bold.FontColor = 0x000000;  // black must stay black, not "automatic"
    bold.Filled = true;
    // Colours are given as 0xRRGGBB. The read-back expects an FF alpha in front: FillColor becomes
    // FFFF8000 and the black font FF000000.
    bold.FillColor = 0xFF8000;
    bold.HAlign = shCenter;
    bold.VAlign = svTop;
    const int s = wb.AddStyle(bold);
    // AddStyle returns a style index, and an equal style added again gets the same index rather
    // than a new entry.
    EXPECT_EQ(s, wb.AddStyle(bold)) << "equal styles are shared";
    wb.SetText(0, 0, "Žluťoučký kůň úpěl ďábelské ódy");
    wb.ApplyStyle({0, 0, 3, 1}, s);
    wb.Merge({0, 0, 3, 1});
    wb.SetNumber(1, 1, 12.5);
    wb.ApplyBorders({1, 1, 2, 2}, sbLeft | sbRight | sbTop | sbBottom);
    // Set as text, "007" must keep its leading zeros and read back with data type s, not as the
    // number 7.
    wb.SetText(2, 2, "007");
    wb.SetColumnWidth(1, 17.25);
    // Row index 1 is sheet row 2, and the height in points is stored unchanged, unlike the column
    // width.
    wb.SetRowHeight(1, 30.75);
    wb.AddPageBreak(40);
    wb.AddPageBreak(80);
    // The read-back multiplies the left margin in inches by 25.4 and expects 10.0, so margins are
    // in millimetres and the first argument is the left one.
    wb.SetMargins(10, 20, 15, 15);
    wb.SetLandscape(true);
    wb.SetWrapText(true);
    TSheetPicture pic;
    pic.Col = 4;
    pic.Row = 4;
    pic.Width = 3;
    pic.Height = 2;
    pic.Argb.assign(6, 0xFFFF0000u);
    wb.AddPicture(pic);
    wb.SaveAs(file);

    // PATH is defined by a line put in front of the script. The output is checked by substrings,
    // so the order of the printed lines does not matter.
    const std::string out = RunPython(std::string("PATH = '") + file + "'\n" + kReadBack);
    EXPECT_NE(out.find("A1 'Žluťoučký kůň úpěl ďábelské ódy' s"), std::string::npos) << out;
    EXPECT_NE(out.find("B2 12.5 n"), std::string::npos) << out;
    EXPECT_NE(out.find("C3 '007' s"), std::string::npos) << out;
    EXPECT_NE(out.find("merged ['A1:C1']"), std::string::npos) << out;
    // The file stores a width with the cell's padding: 17.25 characters of 7 px and 5 px more.
    EXPECT_NE(out.find("widthB 18.0"), std::string::npos) << out;
    EXPECT_NE(out.find("height2 30.75"), std::string::npos) << out;
    EXPECT_NE(out.find("breaks [40, 80]"), std::string::npos) << out;
    EXPECT_NE(out.find("font Times New Roman 12.0 True False single FF000000"), std::string::npos) << out;
    EXPECT_NE(out.find("fill solid FFFF8000"), std::string::npos) << out;
    EXPECT_NE(out.find("align center top True"), std::string::npos) << out;
    // A bordered 2x2 block: each cell carries only the outer edges it lies on.
    EXPECT_NE(out.find("borders2 thin None thin None"), std::string::npos) << out;
    EXPECT_NE(out.find("borders3 None thin None thin"), std::string::npos) << out;
    EXPECT_NE(out.find("orientation landscape 10.0"), std::string::npos) << out;
    EXPECT_NE(out.find("png True 3 2"), std::string::npos) << out;
    // A failing script prints a traceback instead of some of its lines, so this makes such a
    // failure visible on its own.
    EXPECT_EQ(out.find("Traceback"), std::string::npos) << out;
    DeleteFile(file);
    ::rmdir(dir.c_str());
}

TEST(Workbook, FailedSaveKeepsTheOldFileAndLeavesNoPart) {
    const std::string dir = TempDir();
    TWorkbook wb;
    wb.SetText(0, 0, "x");
    // A folder that does not exist: the file asked for and the system's reason, in Czech.
    try {
        // The subfolder "missing" is never created, so opening the file fails with ENOENT.
        wb.SaveAs(dir + "missing/out.xlsx");
        FAIL() << "saving into a missing folder must fail";
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.Message(), "Soubor „" + dir + "missing/out.xlsx“ nebyl uložen: Soubor nebo složka neexistuje.");
    }
    // A target that is a folder: the rename fails, the old content stays, no part file is left.
    const std::string target = dir + "taken.xlsx";
    // The target name is taken by a folder, so the final step fails with EISDIR after the data has
    // been written elsewhere.
    ASSERT_EQ(::mkdir(target.c_str(), 0700), 0);
    try {
        wb.SaveAs(target);
        FAIL() << "saving over a folder must fail";
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.Message(), "Soubor „" + target + "“ nebyl uložen: Je to složka, ne soubor.");
    }
    // The folder standing where the file was asked for is the old content that must survive.
    EXPECT_TRUE(DirectoryExists(target));
    ::rmdir(target.c_str());
    // rmdir succeeds only on an empty folder, so this proves no temporary part file stayed behind.
    EXPECT_EQ(::rmdir(dir.c_str()), 0) << "the folder holds a left-over file";
}

// An export killed half-way leaves its temporary file beside the workbook: the next export into
// the folder removes it, and only it; the user's own hidden files stay whatever their names.
TEST(Workbook, TheNextExportRemovesAKilledOnesLeftoverAndNothingElse) {
    const std::string dir = TempDir();
    // The left-over belongs to a save of a different workbook than tabulka.xlsx, so the cleanup
    // cannot work from the target's name. others[0] has the same beginning without the save marker
    // and must stay.
    const char* leftover = ".znamky.xlsx.karomil-save-Q7w2E9";
    const char* others[] = {".znamky.xlsx.a1B2c3", ".bashrc.backup", ".vys.mdb.zaloha"};
    for (const char* name : others) std::ofstream(dir + name) << "keep";
    std::ofstream(dir + leftover) << "PK half";
    for (const char* name : {leftover, others[0], others[1], others[2]}) {
        const std::string path = dir + name;
        // Every file is dated an hour back, so age cannot tell the left-over from the others.
        struct timespec old[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), old, 0), 0) << name;
    }
    TWorkbook wb;
    wb.SetText(0, 0, "x");
    wb.SaveAs(dir + "tabulka.xlsx");
    EXPECT_FALSE(FileExists(dir + leftover));
    for (const char* name : others) {
        EXPECT_TRUE(FileExists(dir + name)) << name;
        DeleteFile(dir + name);
    }
    DeleteFile(dir + "tabulka.xlsx");
    EXPECT_EQ(::rmdir(dir.c_str()), 0) << "the folder holds a left-over file";
}

TEST(Workbook, AFailedWriteNamesTheFileAskedFor) {
    const std::string dir = TempDir();
    TWorkbook wb;
    // 2000 rows make the saved file larger than the 4 KiB limit set below, so the write fails part
    // way.
    for (int row = 0; row < 2000; ++row) wb.SetText(0, row, "řádek " + std::to_string(row));
    // Files may not grow past 4 KiB: the writer fails half way, as on a full disk.
    struct rlimit old {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    // By default SIGXFSZ ends the process when a file passes the limit. Ignored, the write fails
    // with EFBIG instead and SaveAs can report it.
    const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit is lowered, so the old limits can be restored right after the save.
    small.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &small);
    std::string message;
    try {
        wb.SaveAs(dir + "out.xlsx");
    } catch (const Exception& e) {
        message = e.Message();
    }
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, oldHandler);
    EXPECT_NE(message.find("Soubor „" + dir + "out.xlsx“ nebyl uložen"), std::string::npos) << message;
    // The message must not mention the archive format's internals, only the file and the reason.
    EXPECT_EQ(message.find("ZIP"), std::string::npos) << message;
    EXPECT_FALSE(FileExists(dir + "out.xlsx"));
    EXPECT_EQ(::rmdir(dir.c_str()), 0) << "the folder holds a left-over file";
}

TEST(Workbook, RefusesWhatTheSheetCannotHold) {
    TWorkbook wb;
    // MaxCols and MaxRows are one past the last valid index.
    EXPECT_THROW(wb.SetText(TWorkbook::MaxCols, 0, "x"), EOleError);
    EXPECT_THROW(wb.SetNumber(0, TWorkbook::MaxRows, 1), EOleError);
    wb.Merge({0, 0, 2, 2});
    // {1, 1, 2, 1} covers B2:C2, which overlaps the merged A1:B2.
    EXPECT_THROW(wb.Merge({1, 1, 2, 1}), EOleError);
    // Over-long text is cut rather than refused. With single-byte letters the kept size is exactly
    // MaxTextLength.
    wb.SetText(0, 1, std::string(40000, 'a'));
    EXPECT_EQ(wb.Cell(0, 1)->Text.size(), TWorkbook::MaxTextLength);
    // Each č is two bytes. The limit counts characters, so MaxTextLength − 1 letters and one č are
    // kept, MaxTextLength + 1 bytes in all, and the second č is dropped whole.
    wb.SetText(0, 2, std::string(TWorkbook::MaxTextLength - 1, 'a') + "čč");
    EXPECT_EQ(wb.Cell(0, 2)->Text.size(), TWorkbook::MaxTextLength + 1) << "cut between characters";
}
