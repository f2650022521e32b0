/*
 * Tests the runtime's system utilities: integer parsing in decimal and `$`/`0x` hex with its exact
 * error texts, rounding and MulDiv, GUID text round trips, path splitting, temporary files,
 * no-replace renames, the permissions of safely saved files, seeded random numbers and the tick
 * counter. Most tests run a table of cases through one function and tag each failure with its
 * input. The Files fixture gives each file test a fresh folder made by mkdtemp and removes it
 * afterwards, so tests that create, rename or save files never see one another's leftovers. Tests
 * that change process-wide state (TMPDIR, the current folder, the umask) set it back at their end.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <thread>
#include <vector>
#include <atomic>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/rtl/SaveTemp.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/SysUtils.h"

namespace {

namespace fs = std::filesystem;

// --- integers ---------------------------------------------------------------------------------

TEST(StrToInt, AcceptsTheClassLibrarySyntax) {
    struct Case {
        const char* text;
        int32_t expected;
    };
    // Both `$` and `0x` introduce hex, in either letter case. Hex text is read as a 32-bit
    // pattern, so `$FFFFFFFF` gives -1 and `$80000000` gives INT_MIN. Decimal text must lie within
    // int32 itself.
    const Case cases[] = {
        {"0", 0},
        {"123", 123},
        {"   42", 42},
        {"+7", 7},
        {"-7", -7},
        {"007", 7},
        {"$FF", 255},
        {"$ff", 255},
        {"0x1A", 26},
        {"0X1a", 26},
        {"-$10", -16},
        {"$FFFFFFFF", -1},
        {"$80000000", INT_MIN},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
    };
    for (const auto& c : cases) EXPECT_EQ(StrToInt(c.text), c.expected) << c.text;
}

TEST(StrToInt, RejectsEverythingElseWithTheClassLibraryText) {
    // Every entry must fail: empty or sign-only text, a bare hex prefix, decimal one past either
    // int32 end, a trailing space, a leading tab (leading spaces are allowed, leading tabs are
    // not), a non-hex digit, nine hex digits, decimal or thousands marks, a doubled sign,
    // non-ASCII digits and an exponent.
    const char* bad[] = {"", " ", "-", "+", "$", "0x", "2147483648", "-2147483649", "12 ", "1a", "$G", "\t1",
        "$100000000", "1.0", "1,0", "--1", "١٢", "1e3"};
    for (const char* text : bad) {
        // 99 is a sentinel: a failed TryStrToInt must leave its output untouched.
        int32_t v = 99;
        EXPECT_FALSE(TryStrToInt(text, v)) << text;
        EXPECT_EQ(v, 99);
        // The Def form swallows the failure and hands back the caller's default.
        EXPECT_EQ(StrToIntDef(text, -5), -5) << text;
        try {
            StrToInt(text);
            ADD_FAILURE() << "no error for '" << text << "'";
        } catch (const EConvertError& e) {
            // The message quotes the input exactly between „ and “, so an empty input yields just
            // the two quote marks.
            EXPECT_EQ(e.Message(), "„" + std::string(text) + "“ není platné celé číslo.");
        }
    }
}

TEST(StrToInt64, UsesTheFullWidth) {
    struct Case {
        const char* text;
        bool ok;
        int64_t expected;
    };
    // The 64-bit parser reads hex as a 64-bit pattern, so `$FFFFFFFF` stays positive here, sixteen
    // F digits give -1, and seventeen digits overflow.
    const Case cases[] = {
        {"9223372036854775807", true, INT64_MAX},
        {"-9223372036854775808", true, INT64_MIN},
        {"9223372036854775808", false, 0},
        {"$FFFFFFFFFFFFFFFF", true, -1},
        {"$FFFFFFFF", true, 0xFFFFFFFF},
        {"$10000000000000000", false, 0},
        {"  -12", true, -12},
        {"x", false, 0},
    };
    for (const auto& c : cases) {
        int64_t v = 0;
        EXPECT_EQ(TryStrToInt64(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.expected) << c.text;
        } else EXPECT_THROW(StrToInt64(c.text), EConvertError);
    }
    // INT64_MIN has no positive counterpart in int64, so this checks that the most negative value
    // prints whole.
    EXPECT_EQ(IntToStr(INT64_MIN), "-9223372036854775808");
    EXPECT_EQ(IntToStr(0), "0");
}

// --- rounding ---------------------------------------------------------------------------------

TEST(Rounding, RoundHalvesToEvenTruncTowardZero) {
    struct Case {
        double v;
        int64_t round, trunc;
    };
    // Only exact halves go to even (2.4999999 and 2.5000001 round normally). 1e15 + 0.5 is still
    // exact below 2^53 and goes to the even 1e15. 4503599627370497 is 2^52 + 1, where a double has
    // no fraction bits, so both functions return it unchanged.
    const Case cases[] = {
        {0.5, 0, 0},
        {1.5, 2, 1},
        {2.5, 2, 2},
        {3.5, 4, 3},
        {-0.5, 0, 0},
        {-1.5, -2, -1},
        {-2.5, -2, -2},
        {2.4999999, 2, 2},
        {2.5000001, 3, 2},
        {-2.9, -3, -2},
        {0.0, 0, 0},
        {1e15 + 0.5, 1000000000000000, 1000000000000000},
        {4503599627370497.0, 4503599627370497, 4503599627370497},
        {-9223372036854775808.0, INT64_MIN, INT64_MIN},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Round(c.v), c.round) << c.v;
        EXPECT_EQ(Trunc(c.v), c.trunc) << c.v;
    }
    const double inf = std::numeric_limits<double>::infinity();
    // 2^63 lies one past INT64_MAX and -9.3e18 lies below INT64_MIN, so, like NaN and the
    // infinities, they have no int64 result and raise EInvalidOp.
    for (double bad : {std::nan(""), inf, -inf, 9223372036854775808.0, -9.3e18}) {
        EXPECT_THROW(Round(bad), EInvalidOp) << bad;
        EXPECT_THROW(Trunc(bad), EInvalidOp) << bad;
    }
}

TEST(Rounding, IntAndFracKeepTheSign) {
    // Int truncates toward zero and Frac is what remains, so both keep the sign of the input.
    EXPECT_EQ(Int(-2.75), -2.0);
    EXPECT_EQ(Frac(-2.75), -0.75);
    EXPECT_EQ(Int(2.75), 2.0);
    EXPECT_EQ(Frac(2.75), 0.75);
    EXPECT_EQ(Frac(5.0), 0.0);
}

TEST(Rounding, RoundToDigits) {
    struct Case {
        double v;
        int digit;
        double expected;
    };
    // RoundTo rounds to a multiple of 10^digit, with exact halves going to even: 1234450 at digit
    // 2 becomes 1234400 and 1234550 becomes 1234600. 0.125 and 0.375 are exact binary halves, so
    // they give 0.12 and 0.38.
    const Case cases[] = {
        {1234567, 3, 1235000},
        {1234450, 2, 1234400},
        {1234550, 2, 1234600},
        {2.5, 0, 2},
        {3.5, 0, 4},
        {-1.5, 0, -2},
        {1.149, -2, 1.15},  // the nearest double to 1.15, not 115 * 0.01
        {0.125, -2, 0.12},
        {0.375, -2, 0.38},
        {-0.125, -2, -0.12},
        {12.3456, -3, 12.346},
    };
    // Exact equality is intended: the result must be the double nearest the decimal answer.
    for (const auto& c : cases) EXPECT_EQ(RoundTo(c.v, c.digit), c.expected) << c.v << " @ " << c.digit;
}

TEST(MulDiv, RoundsHalvesAwayFromZeroAndFlagsFailures) {
    struct Case {
        int a, b, c, expected;
    };
    // MulDiv computes a*b/c and rounds halves away from zero: 7/2 = 3.5 gives 4, -7/2 gives -4,
    // 5/3 ≈ 1.67 gives 2, and 10*96/72 ≈ 13.33 gives 13. It returns -1 for a zero divisor or a
    // quotient outside int, for example INT_MIN / -1 = 2^31.
    const Case cases[] = {
        {10, 3, 4, 8},
        {-10, 3, 4, -8},
        {10, -3, 4, -8},
        {10, 3, -4, -8},
        {-10, 3, -4, 8},
        {7, 1, 2, 4},
        {-7, 1, 2, -4},
        {5, 1, 3, 2},
        {4, 1, 3, 1},
        {-12, 96, 72, -16},
        {10, 96, 72, 13},
        {INT_MAX, 2, 2, INT_MAX},
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX},  // needs the 64-bit product
        {1, 1, 0, -1},
        {0, 5, 0, -1},
        {INT_MAX, INT_MAX, 1, -1},  // does not fit
        {INT_MIN, 1, -1, -1},
        {INT_MIN, 1, 1, INT_MIN},
        {0, 7, 3, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}

// --- GUIDs ------------------------------------------------------------------------------------

TEST(Guid, RoundTripsAndRejectsMalformedText) {
    // The text is read as D1, D2 and D3 from the first three groups and the eight D4 bytes from
    // the last two. Lowercase input is accepted, and the output is always uppercase.
    const TGUID g = StringToGUID("{6f9619ff-8b86-d011-b42d-00c04fc964ff}");
    EXPECT_EQ(g.D1, 0x6F9619FFu);
    EXPECT_EQ(g.D2, 0x8B86u);
    EXPECT_EQ(g.D3, 0xD011u);
    EXPECT_EQ(g.D4[0], 0xB4);
    EXPECT_EQ(g.D4[7], 0xFF);
    EXPECT_EQ(GUIDToString(g), "{6F9619FF-8B86-D011-B42D-00C04FC964FF}");
    EXPECT_TRUE(IsEqualGUID(g, StringToGUID(GUIDToString(g))));
    EXPECT_FALSE(IsNullGUID(g));
    // Only the all-zero GUID counts as null, and a value-initialised TGUID formats as all zeros.
    EXPECT_TRUE(IsNullGUID(StringToGUID("{00000000-0000-0000-0000-000000000000}")));
    EXPECT_EQ(GUIDToString(TGUID{}), "{00000000-0000-0000-0000-000000000000}");

    // Rejected forms: no text, no braces, a last group of 11 or 13 digits, a non-hex digit, a
    // misplaced dash, and parentheses instead of braces.
    const char* bad[] = {
        "",
        "6F9619FF-8B86-D011-B42D-00C04FC964FF",
        "{6F9619FF-8B86-D011-B42D-00C04FC964F}",
        "{6F9619FF-8B86-D011-B42D-00C04FC964FFF}",
        "{6F9619FF-8B86-D011-B42D-00C04FC964FG}",
        "{6F9619FF8-B86-D011-B42D-00C04FC964FF}",
        "(6F9619FF-8B86-D011-B42D-00C04FC964FF)",
    };
    for (const char* text : bad) {
        try {
            StringToGUID(text);
            ADD_FAILURE() << "no error for " << text;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), "„" + std::string(text) + "“ není platný identifikátor GUID.");
        }
    }
}

// --- paths ------------------------------------------------------------------------------------

TEST(Paths, NameParts) {
    struct Case {
        const char* path;
        const char* name;
        const char* dir;
        const char* ext;
        const char* changed;
    };
    // The extension starts at the last dot of the file name alone, so the dot in the folder
    // `/a.b/` is ignored. A dot-file's whole name counts as its extension, which is why
    // `/x/.profile` becomes `/x/.bak`. Multi-byte UTF-8 names split the same way.
    const Case cases[] = {
        {"/home/u/vys.mdb", "vys.mdb", "/home/u/", ".mdb", "/home/u/vys.bak"},
        {"vys.mdb", "vys.mdb", "", ".mdb", "vys.bak"},
        {"/a.b/noext", "noext", "/a.b/", "", "/a.b/noext.bak"},
        {"arch.tar.gz", "arch.tar.gz", "", ".gz", "arch.tar.bak"},
        {"/x/.profile", ".profile", "/x/", ".profile", "/x/.bak"},
        {"/dir/", "", "/dir/", "", "/dir/.bak"},
        {"šablony/vysvědčení.fr3", "vysvědčení.fr3", "šablony/", ".fr3", "šablony/vysvědčení.bak"},
        {"", "", "", "", ".bak"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExtractFileName(c.path), c.name) << c.path;
        EXPECT_EQ(ExtractFilePath(c.path), c.dir) << c.path;
        EXPECT_EQ(ExtractFileExt(c.path), c.ext) << c.path;
        EXPECT_EQ(ChangeFileExt(c.path, ".bak"), c.changed) << c.path;
    }
    // An empty new extension strips the old one.
    EXPECT_EQ(ChangeFileExt("a.txt", ""), "a");
}

TEST(Paths, TrailingDelimiterAndExpansion) {
    EXPECT_EQ(IncludeTrailingPathDelimiter("/tmp"), "/tmp/");
    EXPECT_EQ(IncludeTrailingPathDelimiter("/tmp/"), "/tmp/");
    EXPECT_EQ(IncludeTrailingPathDelimiter(""), "");  // stays relative, never the root
    EXPECT_EQ(ExpandFileName("/a/./b/../c"), "/a/c");
    // A relative name is resolved against the process's current folder.
    EXPECT_EQ(ExpandFileName("x.txt"), (fs::current_path() / "x.txt").string());
    const std::string dir = ProgramDir();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), '/');
    EXPECT_TRUE(DirectoryExists(dir));
}

TEST(Paths, TempDirFollowsTmpdir) {
    // The old value is kept as a copy, since the pointer getenv returned may not outlive the
    // setenv calls below.
    const char* old = std::getenv("TMPDIR");
    const std::string saved = old ? old : "";
    setenv("TMPDIR", "/var/tmp", 1);
    EXPECT_EQ(GetTempDir(), "/var/tmp/");
    // An empty TMPDIR counts as unset and falls back to `/tmp/`.
    setenv("TMPDIR", "", 1);
    EXPECT_EQ(GetTempDir(), "/tmp/");
    if (old) setenv("TMPDIR", saved.c_str(), 1);
    else unsetenv("TMPDIR");
}

// --- files ------------------------------------------------------------------------------------

class Files : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp fills in the XXXXXX in place, so it needs this writable buffer, and it makes a
        // folder that only its owner may enter.
        std::string templ = (fs::temp_directory_path() / "karomil-files-XXXXXX").string();
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        FDir = templ;
    }
    // remove_all clears whatever a test left, including nested folders and links.
    void TearDown() override { fs::remove_all(FDir); }
    std::string Path(const std::string& name) const { return FDir + "/" + name; }
    // Opens the file for writing, replacing any old content; the stream closes at the end of the
    // statement.
    static void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

    std::string FDir;
};

TEST_F(Files, CreateTempFileMakesUniquePrivateEmptyFiles) {
    std::set<std::string> names;
    for (int i = 0; i < 5; ++i) {
        // Each name is the prefix plus six characters, eight in all, inside FDir, created empty
        // with mode 0600. The set of five names proves they are distinct.
        const std::string name = CreateTempFile(FDir, "fr");
        names.insert(name);
        EXPECT_EQ(ExtractFilePath(name), FDir + "/");
        EXPECT_EQ(ExtractFileName(name).substr(0, 2), "fr");
        EXPECT_EQ(ExtractFileName(name).size(), 8u);
        struct stat st;
        ASSERT_EQ(stat(name.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_EQ(st.st_size, 0);
    }
    EXPECT_EQ(names.size(), 5u);
}

TEST_F(Files, CreateTempFileKeepsALongFolderWhole) {
    // Two 70-character levels check that a long folder is neither cut short nor rejected. A folder
    // that does not exist raises EFCreateError.
    const std::string deep = Path(std::string(70, 'd') + "/" + std::string(70, 'e'));
    fs::create_directories(deep);
    const std::string name = CreateTempFile(deep + "/", "fr");
    EXPECT_EQ(ExtractFilePath(name), deep + "/");
    EXPECT_TRUE(FileExists(name));
    EXPECT_THROW(CreateTempFile(Path("missing"), "fr"), EFCreateError);
}

TEST_F(Files, ExistsDeleteRename) {
    const std::string a = Path("a.txt"), b = Path("b.txt");
    Write(a, "A");
    EXPECT_TRUE(FileExists(a));
    EXPECT_FALSE(DirectoryExists(a));
    EXPECT_FALSE(FileExists(FDir));
    EXPECT_TRUE(DirectoryExists(FDir));
    EXPECT_FALSE(FileExists(""));

    EXPECT_TRUE(RenameFile(a, b));
    EXPECT_FALSE(FileExists(a));
    Write(a, "new");
    EXPECT_FALSE(RenameFile(a, b));  // never replaces an existing file
    EXPECT_TRUE(FileExists(a));
    // The first file's content survives the refused rename.
    std::ifstream in(b);
    std::string kept;
    in >> kept;
    EXPECT_EQ(kept, "A");

    EXPECT_TRUE(DeleteFile(a));
    EXPECT_FALSE(DeleteFile(a));
    EXPECT_FALSE(DeleteFile(FDir));  // not for folders
}

// What lies at the new name decides: nothing there lets the file move between two folders given
// as descriptors; a file, a folder or a link (a dangling one too) stays, and so does the file
// that was to move.
TEST_F(Files, RenameNoReplaceBetweenFoldersKeepsWhatIsThere) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        bool renamed;
    };
    const std::vector<Case> cases = {
        {"nothing", [](const std::string&) {}, true},
        {"a file", [](const std::string& at) { Write(at, "old"); }, false},
        {"a folder", [](const std::string& at) { fs::create_directory(at); }, false},
        {"a dangling link", [](const std::string& at) { fs::create_symlink("gone", at); }, false},
    };
    // The folders are opened with O_PATH so RenameNoReplace can work relative to them. closeBoth
    // closes both descriptors however the test exits, even when an ASSERT returns early.
    fs::create_directory(Path("from"));
    fs::create_directory(Path("to"));
    const int from = ::open(Path("from").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    const int to = ::open(Path("to").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(from, 0);
    ASSERT_GE(to, 0);
    auto closeBoth = OnScopeExit([from, to] {
        ::close(from);
        ::close(to);
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The target is cleared and the source recreated every round, so one case's result cannot
        // leak into the next.
        fs::remove_all(Path("to/b"));
        Write(Path("from/a"), "new");
        c.make(Path("to/b"));
        // errno is cleared first, so EEXIST can only have come from this call.
        errno = 0;
        EXPECT_EQ(RenameNoReplace(from, "a", to, "b"), c.renamed);
        if (c.renamed) {
            // symlink_status does not follow links, so even a leftover link at the old name would
            // be seen.
            EXPECT_FALSE(fs::exists(fs::symlink_status(Path("from/a"))));
            std::ifstream in(Path("to/b"));
            std::string moved;
            in >> moved;
            EXPECT_EQ(moved, "new");
        } else {
            EXPECT_EQ(errno, EEXIST);
            EXPECT_TRUE(FileExists(Path("from/a")));
        }
    }
}

TEST_F(Files, CurrentDirectory) {
    const std::string before = GetCurrentDir();
    ASSERT_TRUE(SetCurrentDir(FDir));
    EXPECT_TRUE(fs::equivalent(GetCurrentDir(), FDir));
    EXPECT_EQ(ExpandFileName("x"), (fs::path(GetCurrentDir()) / "x").string());
    EXPECT_FALSE(SetCurrentDir(Path("missing")));
    ASSERT_TRUE(SetCurrentDir(before));
}

// A saved file's permissions follow the process's mask for a new file, stay the user's alone when
// asked, and are kept for a replaced one.
TEST_F(Files, SavedFilesGetTheUsualPermissions) {
    struct Case {
        mode_t mask;
        bool keepPrivate, replace;
        mode_t expected;
    };
    const Case cases[] = {
        {022, false, false, 0644},
        {027, false, false, 0640},
        {077, false, false, 0600},
        {002, false, false, 0664},
        {022, true, false, 0600},
        {022, false, true, 0604},
        {077, true, true, 0604},
    };
    // umask returns the previous mask. It is restored on every exit, since the cases below keep
    // changing it.
    const mode_t before = ::umask(022);
    auto restore = OnScopeExit([before] { ::umask(before); });
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("mask " + std::to_string(c.mask) + " case " + std::to_string(n));
        const std::string file = Path("saved" + std::to_string(n++) + ".txt");
        // A replaced file is first given 0604, a mode no mask here produces, so keeping it is
        // detectable. Even mask 077 with KeepPrivate leaves it at 0604. A new file gets 0666 minus
        // the mask (022 gives 0644), or 0600 when kept private.
        if (c.replace) {
            Write(file, "old");
            ASSERT_EQ(::chmod(file.c_str(), 0604), 0);
        }
        ::umask(c.mask);
        SaveFileSafely(file, [&](TSaveTempFile& tmp) {
            if (c.keepPrivate) tmp.KeepPrivate();
            ASSERT_EQ(::write(tmp.Handle(), "new", 3), 3);
        });
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.expected);
        // Setting the mask returns the old one, so this both confirms the save left c.mask in
        // place and keeps it there.
        EXPECT_EQ(::umask(c.mask), c.mask);  // the save left the mask as it was
    }
}

// Saving never opens a window in which another thread's new file gets more than the mask
// allows: the mask is read, not set to 0 and back.
TEST_F(Files, SavingLeavesTheMaskOfOtherThreadsAlone) {
    // With mask 027, every file the other thread creates with mode 0666 should come out 0640.
    const mode_t before = ::umask(027);
    auto restore = OnScopeExit([before] { ::umask(before); });
    std::atomic<bool> saving{true};
    std::set<mode_t> seen;
    std::thread other([&] {
        // The `i == 0` term makes the thread open at least one file even if the saves finish
        // before it starts. Names cycle through 64 slots.
        for (int i = 0; saving.load() || i == 0; ++i) {
            const std::string name = Path("other" + std::to_string(i % 64));
            ::unlink(name.c_str());
            const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            // A failed open is skipped, since only created files carry a mode to check.
            if (fd < 0) continue;
            struct stat st {};
            if (::fstat(fd, &st) == 0) seen.insert(st.st_mode & 07777);
            ::close(fd);
        }
    });
    const std::string saved = Path("saved.txt");
    for (int i = 0; i < 400; ++i) {
        ::unlink(saved.c_str());  // a new file each time: only a new one asks for the mask
        SaveFileSafely(saved, [](TSaveTempFile& tmp) { (void)!::write(tmp.Handle(), "x", 1); });
    }
    saving = false;
    other.join();
    // Seeing nothing but 0640 shows the mask never changed while the 400 saves ran.
    EXPECT_EQ(seen, std::set<mode_t>{0640});
}

// --- random, ticks ----------------------------------------------------------------------------

TEST(Random, SeededSequencesRepeatAndStayInRange) {
    // Reseeding with the same value must replay the same sequence for both overloads.
    RandSeed(1234);
    const double first = Random();
    const int second = Random(1000);
    RandSeed(1234);
    EXPECT_EQ(Random(), first);
    EXPECT_EQ(Random(1000), second);

    std::set<int> seen;
    // Random() stays in [0, 1) and Random(n) in [0, n). 400 draws must hit all four values 0 to 3.
    for (int i = 0; i < 400; ++i) {
        const double d = Random();
        EXPECT_TRUE(d >= 0.0 && d < 1.0);
        const int r = Random(4);
        ASSERT_TRUE(r >= 0 && r < 4);
        seen.insert(r);
    }
    EXPECT_EQ(seen.size(), 4u);
    // A range of zero or below yields 0.
    EXPECT_EQ(Random(0), 0);
    EXPECT_EQ(Random(-3), 0);
    Randomize();
}

TEST(Ticks, SleepAdvancesTheMonotonicCounter) {
    const uint32_t t0 = GetTickCount();
    Sleep(20);
    // Unsigned subtraction gives the right elapsed count even if the 32-bit counter wraps between
    // the two reads; 19 instead of 20 leaves room for one tick of rounding.
    EXPECT_GE(uint32_t(GetTickCount() - t0), 19u);
}

}  // namespace
