/*
 * Tests the stream classes: in-memory streams (memory, string and a read-only view), a handle
 * stream over a pipe, and file streams on real files. ReadAll reads a stream from its position to
 * its end. Slurp and WriteFile read and write whole files through standard file streams, so file
 * contents are checked without the classes under test. StreamFiles creates a scratch folder before
 * each file test and removes it afterwards. Tables of cases cover seek origins, copy ranges, open
 * errors with their system reasons, and share-mode conflicts.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "platform/classes/Streams.h"
#include "platform/rtl/Exceptions.h"
#include "tests/common/Scratch.h"

namespace {

std::string ReadAll(TStream& s) {
    // Sized to Size minus Position, so ReadBuffer must deliver exactly the bytes that remain.
    std::string out(size_t(s.Size() - s.Position()), '\0');
    s.ReadBuffer(out.data(), int64_t(out.size()));
    return out;
}

std::string Slurp(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    // Binary mode keeps NUL and CR bytes; a file that cannot be opened yields an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary ofstream is destroyed at the end of the statement, so the data is flushed and
// closed before the next step reads it.
void WriteFile(const std::string& name, const std::string& data) { std::ofstream(name, std::ios::binary) << data; }

class StreamFiles : public ::testing::Test {
protected:
    void SetUp() override { Dir = scratch::MakeFolder("karomil-streams"); }
    // Removes the whole scratch folder after each test, including any file a test left open or
    // oversized.
    void TearDown() override { std::system(("rm -rf '" + Dir + "'").c_str()); }
    std::string Dir;
};

}  // namespace

TEST(Streams, ClassNamesAreVisibleToScripts) {
    TMemoryStream m;
    TStringStream s;
    EXPECT_EQ(m.ClassName(), "TMemoryStream");
    EXPECT_TRUE(m.InheritsFrom(TStream::StaticClass()));
    EXPECT_EQ(s.ClassName(), "TStringStream");
    // The file stream sits directly on top of the handle stream in the class chain.
    EXPECT_EQ(TFileStream::StaticClass()->ClassParent()->ClassName(), "THandleStream");
}

// The same seek rules for every in-memory stream: a 10-byte stream positioned at 4.
TEST(Streams, SeekFromEachOrigin) {
    struct Case {
        int64_t offset;
        int origin;
        int64_t expected;  // -1: refused, position stays 4
    };
    // From position 4 in 10 bytes: 3 from current gives 7, -2 from end gives 8, and -5 from
    // current would be -1, so it is refused with -1. Origin 3 is none of the three origins and is
    // refused as well.
    const Case cases[] = {
        {3, soFromBeginning, 3},
        {0, soFromBeginning, 0},
        {3, soFromCurrent, 7},
        {-4, soFromCurrent, 0},
        {-2, soFromEnd, 8},
        {0, soFromEnd, 10},
        {5, soFromEnd, 15},  // beyond the end is allowed
        {-1, soFromBeginning, -1},
        {-5, soFromCurrent, -1},
        {-11, soFromEnd, -1},
        {0, 3, -1},
        {int64_t(1) << 40, soFromBeginning, int64_t(1) << 40},
    };
    // Both makers build the same ten bytes, so one table checks the memory stream and the string
    // stream alike.
    const std::function<std::unique_ptr<TStream>()> makers[] = {
        [] {
            auto m = std::make_unique<TMemoryStream>();
            m->WriteBuffer("0123456789", 10);
            return std::unique_ptr<TStream>(std::move(m));
        },
        [] { return std::unique_ptr<TStream>(std::make_unique<TStringStream>("0123456789")); },
    };
    for (const auto& make : makers) {
        for (const Case& c : cases) {
            auto s = make();
            SCOPED_TRACE(s->ClassName() + " " + std::to_string(c.offset) + "/" + std::to_string(c.origin));
            s->SetPosition(4);
            EXPECT_EQ(s->Seek(c.offset, c.origin), c.expected);
            // A refused seek leaves the position at 4, and no seek changes Size, not even one to
            // 2^40.
            EXPECT_EQ(s->Position(), c.expected < 0 ? 4 : c.expected);
            EXPECT_EQ(s->Size(), 10);
        }
    }
}

TEST(Streams, ReadingAtAndPastTheEnd) {
    TStringStream s("abcdef");
    char buf[16] = {};
    s.SetPosition(4);
    // Only 2 of 6 bytes remain after position 4, so Read returns the count it actually got.
    EXPECT_EQ(s.Read(buf, 10), 2);
    EXPECT_EQ(std::string(buf, 2), "ef");
    EXPECT_EQ(s.Read(buf, 10), 0);
    s.SetPosition(100);
    EXPECT_EQ(s.Read(buf, 1), 0);
    s.SetPosition(0);
    // Negative and zero counts read nothing and leave the position at 0.
    EXPECT_EQ(s.Read(buf, -3), 0);
    EXPECT_EQ(s.Read(buf, 0), 0);
    EXPECT_EQ(s.Position(), 0);

    s.SetPosition(3);
    try {
        // Three bytes remain from position 3, so the all-or-nothing ReadBuffer for 4 raises
        // EReadError.
        s.ReadBuffer(buf, 4);
        ADD_FAILURE() << "no exception";
    } catch (const EReadError& e) {
        EXPECT_STREQ(e.what(), "Stream read error");
    }
    s.SetPosition(6);
    // Zero bytes at the end is a complete read, not an error.
    EXPECT_NO_THROW(s.ReadBuffer(buf, 0));
}

// The class library left the bytes between the old end and a write beyond it undefined.
TEST(Streams, MemoryStreamFillsGapsWithZeros) {
    TMemoryStream m;
    m.WriteBuffer("ab", 2);
    m.SetPosition(5);
    // Writing at 5 when the size is 2 grows the stream to 6, and bytes 2..4 read as zero.
    m.WriteBuffer("z", 1);
    EXPECT_EQ(m.Size(), 6);
    EXPECT_EQ(std::string(static_cast<char*>(m.Memory()), 6), std::string("ab\0\0\0z", 6));

    // Growing with SetSize also zero-fills, and position 6 stays valid.
    m.SetSize(9);
    EXPECT_EQ(std::string(static_cast<char*>(m.Memory()) + 6, 3), std::string(3, '\0'));
    EXPECT_EQ(m.Position(), 6);
    m.SetSize(3);  // shrinking pulls the position back to the end
    EXPECT_EQ(m.Position(), 3);
    // A negative size is a write error, not a read error.
    EXPECT_THROW(m.SetSize(-1), EWriteError);

    m.Clear();
    EXPECT_EQ(m.Size(), 0);
    EXPECT_EQ(m.Position(), 0);
    // Clear frees the buffer outright, so Memory() is null rather than an empty block.
    EXPECT_EQ(m.Memory(), nullptr);
}

// The class library cut the string off after the bytes written.
TEST(Streams, StringStreamOverwritesInPlace) {
    TStringStream s("Karomil");
    s.SetPosition(1);
    s.WriteBuffer("AR", 2);
    // The write replaces bytes 1 and 2 and the length stays 7.
    EXPECT_EQ(s.DataString(), "KARomil");
    s.Seek(2, soFromEnd);
    // Seek lands at 9, two past the end, so bytes 7 and 8 become zero and the size becomes 10.
    s.WriteBuffer("!", 1);
    EXPECT_EQ(s.DataString(), std::string("KARomil\0\0!", 10));
    s.SetSize(3);
    EXPECT_EQ(s.DataString(), "KAR");
    EXPECT_EQ(s.Position(), 3);
    // A negative count writes nothing and returns 0 instead of raising.
    EXPECT_EQ(s.Write("x", -1), 0);
}

TEST(Streams, ReadOnlyViewOverForeignBytes) {
    // The explicit length keeps the embedded NUL, making 9 bytes.
    const std::string bytes("view\0data", 9);
    TCustomMemoryStream view;
    view.SetPointer(bytes.data(), int64_t(bytes.size()));
    EXPECT_EQ(ReadAll(view), bytes);
    view.SetPosition(0);
    // Write reports 0 bytes on the read-only view, while WriteBuffer and SetSize raise
    // EWriteError.
    EXPECT_EQ(view.Write("x", 1), 0);
    EXPECT_THROW(view.WriteBuffer("x", 1), EWriteError);
    EXPECT_THROW(view.SetSize(2), EWriteError);
    EXPECT_EQ(bytes, std::string("view\0data", 9));

    TStringStream copy;
    // With the view back at position 0 here, all 9 bytes arrive in the target.
    view.SaveToStream(&copy);
    EXPECT_EQ(copy.DataString(), bytes);
}

TEST(Streams, CopyFrom) {
    std::string big(200 * 1024 + 7, '\0');
    // A byte pattern, so data taken from the wrong offset shows up as a mismatch.
    for (size_t i = 0; i < big.size(); ++i) big[i] = char(i * 31 % 251);
    struct Case {
        const char* name;
        int64_t start, count, copied;
        size_t from, length;  // the part of `big` expected in the target
    };
    // Count 0 copies the whole source from its start and ignores position 1000. A positive count
    // copies that many bytes from the current position, and CopyFrom returns the number copied.
    const Case cases[] = {
        {"all, from the start whatever the position", 1000, 0, int64_t(big.size()), 0, big.size()},
        {"part from the position", 1000, 70000, 70000, 1000, 70000},
        {"up to the end exactly", 7, int64_t(big.size()) - 7, int64_t(big.size()) - 7, 7, big.size() - 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TStringStream source(big);
        source.SetPosition(c.start);
        TMemoryStream target;
        EXPECT_EQ(target.CopyFrom(&source, c.count), c.copied);
        EXPECT_EQ(
            std::string(static_cast<char*>(target.Memory()), size_t(target.Size())), big.substr(c.from, c.length));
    }
    TStringStream source("short");
    TMemoryStream target;
    source.SetPosition(2);
    // Only 3 bytes remain after position 2, so a request for 4 fails; a negative count fails too.
    EXPECT_THROW(target.CopyFrom(&source, 4), EReadError);
    EXPECT_THROW(target.CopyFrom(&source, -1), EReadError);
}

TEST(Streams, MemoryStreamLoadsWholeSourceFromItsStart) {
    TStringStream source("0123456789");
    source.SetPosition(8);
    TMemoryStream m;
    m.WriteBuffer("old old old old", 15);
    m.SetPosition(3);
    // The whole source is loaded from offset 0 whatever its position (8 here), and it replaces the
    // 15 old bytes.
    m.LoadFromStream(&source);
    EXPECT_EQ(m.Size(), 10);
    // The target keeps its own position 3 across the load.
    EXPECT_EQ(m.Position(), 3);
    m.SetPosition(0);
    EXPECT_EQ(ReadAll(m), "0123456789");
}

TEST(Streams, HandleStreamOverAPipeCannotSeek) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    {
        THandleStream writer(fds[1]), reader(fds[0]);
        writer.WriteBuffer("pipe", 4);
        char buf[4];
        reader.ReadBuffer(buf, 4);
        EXPECT_EQ(std::string(buf, 4), "pipe");
        // A pipe has no position, so the seek is refused with -1.
        EXPECT_EQ(reader.Seek(0, soFromBeginning), -1);
    }
    // The handle stream does not own the descriptors.
    EXPECT_EQ(close(fds[0]), 0);
    // Both close calls succeed only if the stream destructors left the descriptors open.
    EXPECT_EQ(close(fds[1]), 0);
}

// --- files ------------------------------------------------------------------------------------

TEST_F(StreamFiles, CreateWriteReopenRead) {
    std::string name = Dir + "/data.bin";
    {
        TFileStream f(name, fmCreate);
        f.WriteBuffer("hello world", 11);
        EXPECT_EQ(f.Size(), 11);
        f.SetPosition(6);
        char buf[5];
        // The create mode allows reads, so "world" comes back from position 6.
        f.ReadBuffer(buf, 5);  // fmCreate opens for reading too
        EXPECT_EQ(std::string(buf, 5), "world");
        EXPECT_EQ(f.FileName(), name);
    }
    {
        TFileStream f(name, fmOpenReadWrite);
        // -5 from the end of 11 is 6, so "WORLD" overwrites the second word.
        f.Seek(-5, soFromEnd);
        f.WriteBuffer("WORLD", 5);
        // Truncating to 5 pulls position 11 back to the new end.
        f.SetSize(5);
        EXPECT_EQ(f.Position(), 5);
    }
    {
        TFileStream f(name, fmOpenRead);
        EXPECT_EQ(ReadAll(f), "hello");
        // A file opened read-only refuses writes with EWriteError.
        EXPECT_THROW(f.WriteBuffer("x", 1), EWriteError);
    }
    {
        TFileStream f(name, fmCreate);  // create truncates
        EXPECT_EQ(f.Size(), 0);
    }
}

TEST_F(StreamFiles, OpenErrorsCarryTheSystemReason) {
    // The folder serves both as a target that is a directory and as a parent for a path that
    // cannot exist.
    mkdir((Dir + "/sub").c_str(), 0700);
    struct Case {
        std::string name;
        uint16_t mode;
        bool create;  // EFCreateError rather than EFOpenError
        const char* reason;
    };
    // Failures in create mode must raise EFCreateError and open failures EFOpenError; the message
    // joins the quoted name with the system reason. Mode 3 is not a valid access mode and is
    // rejected with an invalid-argument reason.
    const Case cases[] = {
        {Dir + "/missing.txt", fmOpenRead, false, "Soubor nebo složka neexistuje."},
        {Dir + "/missing.txt", fmOpenReadWrite | fmShareDenyWrite, false, "Soubor nebo složka neexistuje."},
        {Dir + "/no/such.txt", fmCreate, true, "Soubor nebo složka neexistuje."},
        {Dir + "/sub", fmOpenRead, false, "Je to složka, ne soubor."},
        {Dir + "/sub", fmCreate, true, "Je to složka, ne soubor."},
        {Dir + "/sub/x", 3, false, "Neplatný argument."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " " + std::to_string(c.mode));
        std::string expected = "Soubor „" + c.name + (c.create ? "“ nelze vytvořit: " : "“ nelze otevřít: ") + c.reason;
        try {
            TFileStream f(c.name, c.mode);
            ADD_FAILURE() << "opened";
        } catch (const EFCreateError& e) {
            EXPECT_TRUE(c.create);
            EXPECT_EQ(e.Message(), expected);
        } catch (const EFOpenError& e) {
            EXPECT_FALSE(c.create);
            EXPECT_EQ(e.Message(), expected);
        }
    }
}

TEST_F(StreamFiles, NamesWithControlCharactersAreNeverOpened) {
    // The system would stop at the NUL and open (or create) "<Dir>/a", a file nobody checked.
    const std::string cut = Dir + "/a";
    // The names contain NUL, LF, tab and the bytes 0x1B and 0x7F. Each must be refused by both
    // create and open before any system call, and the shortened path must never appear on disk.
    for (const std::string& name : {Dir + "/a" + std::string(1, '\0') + "/../b.txt", Dir + "/a\nb.txt",
             Dir + "/a\tb.txt", Dir + "/a\x1b.txt", Dir + "/a\x7f.txt"}) {
        SCOPED_TRACE(name);
        try {
            TFileStream f(name, fmCreate);
            ADD_FAILURE() << "created";
        } catch (const EFCreateError& e) {
            // Only the reason fragment is matched, since the quoted name itself holds the raw
            // control byte.
            EXPECT_NE(e.Message().find("obsahuje nepovolený řídicí znak"), std::string::npos) << e.Message();
        }
        EXPECT_THROW(TFileStream(name, fmOpenRead), EFOpenError);
        EXPECT_FALSE(std::filesystem::exists(cut));
    }
    // Letters beyond ASCII are no control characters.
    EXPECT_NO_THROW(TFileStream(Dir + "/žluťoučký kůň.txt", fmCreate));
}

TEST_F(StreamFiles, AnAdoptedHandleIsCheckedLikeANamedOpen) {
    const std::string name = Dir + "/adopted.txt";
    {
        TFileStream f(name, fmCreate);
        f.WriteBuffer("old", 3);
    }
    {
        // The third argument hands over an already open descriptor, and the create mode still
        // truncates it.
        TFileStream f(name, fmCreate, ::open(name.c_str(), O_RDWR | O_CLOEXEC));
        EXPECT_EQ(f.Size(), 0);  // truncated as a create
        f.WriteBuffer("new", 3);
    }
    // A folder's handle is refused, and closed (no descriptor is left behind).
    const int folder = ::open(Dir.c_str(), O_RDONLY | O_CLOEXEC);
    // Guards the checks below: they are meaningful only if the folder really opened.
    ASSERT_GE(folder, 0);
    EXPECT_THROW(TFileStream(Dir, fmOpenRead, folder), EFOpenError);
    // F_GETFD fails on a closed descriptor, which shows the refused stream closed the handle it
    // was given.
    EXPECT_EQ(::fcntl(folder, F_GETFD), -1);
}

TEST_F(StreamFiles, ShareModesKeepOtherOpensOut) {
    struct Case {
        const char* name;
        uint16_t first, second;
        bool secondOpens;
    };
    // Each case opens a first stream and then tries a second on the same file. Denying writes
    // blocks create and writer opens; exclusive and deny-read block readers; a plain or deny-none
    // first open lets a second open through.
    const Case cases[] = {
        {"two readers denying writes", fmOpenRead | fmShareDenyWrite, fmOpenRead | fmShareDenyWrite, true},
        {"reader denying writes, then create", fmOpenRead | fmShareDenyWrite, fmCreate, false},
        {"reader denying writes, then writer", fmOpenRead | fmShareDenyWrite, fmOpenWrite | fmShareDenyNone, false},
        {"reader denying nothing, then create", fmOpenRead | fmShareDenyNone, fmCreate, true},
        {"plain reader, then writer", fmOpenRead, fmOpenReadWrite | fmShareDenyNone, true},
        {"exclusive, then reader", fmOpenRead | fmShareExclusive, fmOpenRead | fmShareDenyNone, false},
        {"denying reads, then reader", fmOpenReadWrite | fmShareDenyRead, fmOpenRead, false},
        {"create, then reader denying writes", fmCreate, fmOpenRead | fmShareDenyWrite, false},
        {"writer denying nothing, then writer", fmOpenWrite | fmShareDenyNone, fmOpenWrite | fmShareDenyNone, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string name = Dir + "/shared.txt";
        WriteFile(name, "content");
        // Held in a unique_ptr so the first stream can be closed mid-case by reset.
        auto first = std::make_unique<TFileStream>(name, c.first);
        bool opened = true;
        try {
            TFileStream second(name, c.second);
        } catch (const EStreamError& e) {
            opened = false;
            // The refusal message names the file.
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos);
        }
        EXPECT_EQ(opened, c.secondOpens);
        // When the first open is a create, it has already emptied the file, so the content check
        // applies only to other cases.
        if (!opened && c.first != fmCreate) {
            EXPECT_EQ(Slurp(name), "content");  // a refused create truncates nothing
        }
        first.reset();
        // Once the first stream is closed, the same second mode must succeed.
        EXPECT_NO_THROW(TFileStream(name, c.second));  // free again once the first one closed
    }
}

TEST_F(StreamFiles, OffsetsBeyondFourGiBInASparseFile) {
    std::string name = Dir + "/sparse.bin";
    // Offsets just past 2^31 and past 2^32 fail with any signed or unsigned 32-bit position; the
    // writes leave holes, so the file stays sparse.
    const int64_t offsets[] = {(int64_t(1) << 31) + 1, (int64_t(1) << 32) + 5};
    {
        TFileStream f(name, fmCreate);
        for (int64_t at : offsets) {
            EXPECT_EQ(f.Seek(at, soFromBeginning), at);
            f.WriteBuffer("abc", 3);
        }
        // Size is the last offset plus the 3 bytes written there.
        EXPECT_EQ(f.Size(), offsets[1] + 3);
    }
    {
        TFileStream f(name, fmOpenRead | fmShareDenyWrite);
        EXPECT_EQ(f.Size(), offsets[1] + 3);
        for (int64_t at : offsets) {
            f.SetPosition(at);
            char buf[3];
            f.ReadBuffer(buf, 3);
            EXPECT_EQ(std::string(buf, 3), "abc");
            EXPECT_EQ(f.Position(), at + 3);
        }
        EXPECT_EQ(f.Seek(-3, soFromEnd), offsets[1]);
        // A negative absolute offset is refused, and the position stays where the previous seek
        // put it.
        EXPECT_EQ(f.Seek(-1, soFromBeginning), -1);
        EXPECT_EQ(f.Position(), offsets[1]);
    }
    // Also confirms that the file exists under the expected name.
    EXPECT_EQ(unlink(name.c_str()), 0);
}

TEST_F(StreamFiles, MemoryStreamFileRoundTrip) {
    std::string name = Dir + "/memory.bin";
    TMemoryStream m;
    m.WriteBuffer("\0\1\2binary", 9);
    m.SaveToFile(name);
    EXPECT_EQ(Slurp(name), std::string("\0\1\2binary", 9));
    TMemoryStream loaded;
    loaded.LoadFromFile(name);
    EXPECT_EQ(std::string(static_cast<char*>(loaded.Memory()), size_t(loaded.Size())), std::string("\0\1\2binary", 9));
    // A failed load leaves the stream's previous 9 bytes in place.
    EXPECT_THROW(loaded.LoadFromFile(Dir + "/missing"), EFOpenError);
    EXPECT_EQ(loaded.Size(), 9);
}

TEST_F(StreamFiles, ReadFileHead) {
    std::string name = Dir + "/head.txt";
    WriteFile(name, "KAROMIL-DATA v1 and more");
    // ReadFileHead returns at most the requested number of bytes from the start; a larger limit
    // gives the whole file, and 0 gives an empty string.
    EXPECT_EQ(ReadFileHead(name, 12), "KAROMIL-DATA");
    EXPECT_EQ(ReadFileHead(name, 160), "KAROMIL-DATA v1 and more");
    EXPECT_EQ(ReadFileHead(name, 0), "");
    EXPECT_THROW(ReadFileHead(Dir + "/missing", 160), EFOpenError);
}
