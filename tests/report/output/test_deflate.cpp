// The deflate stream: round trips through inflate, the 64 KB pieces, a moved target, the
// refused operations and zlib's errors as exceptions.

#include <gtest/gtest.h>

#include <random>

#include "report/output/frxZLib.h"
#include "tests/report/output/PdfTestUtil.h"

namespace {
// Seeded with the fixed value 7 on every call, so each call for the same n gives the same bytes;
// random bytes do not shrink under deflate, so the compressed form is a little larger than n.
std::string Noise(size_t n) {
    std::mt19937 rng(7);
    std::string s(n, '\0');
    for (char& c : s) c = char(rng());
    return s;
}
}  // namespace

TEST(Deflate, RoundTripsAndEmptyStreamIsValid) {
    // The empty text, a short accented line and 300000 repeated bytes, each compressed and
    // inflated back.
    for (const std::string& text : {std::string(), std::string("Vysvědčení 1. pololetí"), std::string(300000, 'x')}) {
        TStringStream target;
        {
            TZCompressionStream z(zcMax, &target);
            // The inner scope matters: the stream is destroyed at its closing brace, and only then
            // are the compressed bytes in target checked.
            z.WriteBuffer(text.data(), int64_t(text.size()));
        }
        // Even an empty input yields a non-empty stream, header and end included.
        ASSERT_FALSE(target.DataString().empty());
        EXPECT_EQ(uint8_t(target.DataString()[0]), 0x78);  // zlib header, not raw deflate
        EXPECT_EQ(pdftest::Inflate(target.DataString()), text);
    }
}

TEST(Deflate, LargeOutputReachesTargetInWholePieces) {
    // About 200000 bytes reach the target, so three whole 65536-byte pieces (196608 bytes) pass
    // before Finish writes the remainder.
    const std::string text = Noise(200000);  // incompressible: about 200 KB of output
    TStringStream target;
    int progress = 0;
    std::vector<int64_t> sizes;
    {
        TZCompressionStream z(zcMax, &target);
        z.OnProgress = [&](TObject* sender) {
            EXPECT_EQ(sender, &z);
            ++progress;
            sizes.push_back(target.Size());
        };
        z.WriteBuffer(text.data(), int64_t(text.size()));
        z.Finish();
    }
    // Exactly three progress calls, seeing sizes 65536, 131072 and 196608: the final, partial
    // piece written on Finish raises no progress call.
    ASSERT_EQ(progress, 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(sizes[size_t(i)], int64_t(i + 1) * 65536);
    EXPECT_GT(target.Size(), 3 * 65536);
    EXPECT_EQ(pdftest::Inflate(target.DataString()), text);
}

TEST(Deflate, MovedTargetContinuesAtRememberedPosition) {
    // The target already holds four bytes, and writing is to start at offset 4, its end.
    TStringStream target(std::string("HEAD"));
    target.Seek(0, soFromEnd);
    {
        TZCompressionStream z(zcDefault, &target);
        z.WriteBuffer("abc", 3);
        target.SetPosition(0);  // someone else moves the target between writes
        z.WriteBuffer("def", 3);
        target.SetPosition(1);
    }
    // The compressed bytes still follow "HEAD" although the target was moved to 0 and then 1
    // between writes.
    ASSERT_EQ(target.DataString().substr(0, 4), "HEAD");
    EXPECT_EQ(pdftest::Inflate(target.DataString().substr(4)), "abcdef");
}

TEST(Deflate, SeekAndReadRules) {
    TStringStream target;
    TZCompressionStream z(zcFastest, &target);
    const std::string text(1000, 'a');
    z.WriteBuffer(text.data(), 1000);
    // Seeking 0 from the current position only reports the count of uncompressed bytes taken so
    // far, here 1000; every other seek throws.
    EXPECT_EQ(z.Seek(0, soFromCurrent), 1000);
    char buf[4];
    struct Case {
        int64_t offset;
        int origin;
    };
    for (Case c : {Case{10, soFromCurrent}, Case{0, soFromBeginning}, Case{0, soFromEnd}}) {
        try {
            z.Seek(c.offset, c.origin);
            ADD_FAILURE() << "seek " << c.offset << " from " << c.origin << " accepted";
        } catch (const EZCompressionError& e) {
            EXPECT_STREQ(e.what(), "Invalid ZStream operation!");
        }
    }
    // The compression stream cannot be read.
    EXPECT_THROW(z.Read(buf, 4), EZCompressionError);
}

TEST(Deflate, ZlibErrorsRaiseWithZlibText) {
    struct Case {
        int code;
        const char* text;
    };
    // Each zlib error code maps to zlib's own text, raised as EZLibError under the class name
    // EZCompressionError.
    for (Case c : {Case{Z_STREAM_ERROR, "stream error"}, Case{Z_DATA_ERROR, "data error"},
             Case{Z_MEM_ERROR, "insufficient memory"}, Case{Z_BUF_ERROR, "buffer error"},
             Case{Z_VERSION_ERROR, "incompatible version"}}) {
        try {
            ZCompressCheck(c.code);
            ADD_FAILURE() << c.code;
        } catch (const EZLibError& e) {
            EXPECT_STREQ(e.what(), c.text);
            EXPECT_STREQ(e.ClassName(), "EZCompressionError");
        }
    }
    // A code that is not an error is handed back unchanged.
    EXPECT_EQ(ZCompressCheck(Z_STREAM_END), Z_STREAM_END);
}

namespace {
// A target that refuses every write.
class TFullStream : public TStringStream {
public:
    int64_t Write(const void*, int64_t) override { return 0; }
};
}  // namespace

TEST(Deflate, FailingTargetRaisesAndCompressStreamReports) {
    // 70000 bytes of noise, more than one 65536-byte piece.
    const std::string text = Noise(70000);
    TStringStream source(text);
    TFullStream full;
    // The refused write surfaces as EWriteError, not as a silently short output.
    EXPECT_THROW(frxCompressStream(&source, &full, zcMax), EWriteError);
    // A whole stream compressed through the routine.
    TStringStream dest;
    frxCompressStream(&source, &dest, zcMax);
    EXPECT_EQ(pdftest::Inflate(dest.DataString()), text);
}

TEST(Deflate, BlockCompressorGivesTheBytesOfAWholeStreamForEveryBlock) {
    // One compressor, blocks one after another: small, empty, larger than the stream's 64 KB
    // piece, noise that does not shrink, and small again after the large ones.
    std::string pages;
    // 4000 text lines of some 40 bytes each, well over 64 KB.
    for (int i = 0; i < 4000; ++i)
        pages += "BT\r\n" + std::to_string(28.35 + i) + " 800.1234 Td\r\n(Novák) Tj\r\nET\r\n";
    TZBlockCompressor blocks(zcMax);
    // Each block must match, byte for byte, what frxCompressStream makes of the same text at
    // zcMax, so reusing one compressor must carry nothing over from the previous block.
    for (const std::string& text :
        {std::string("0 0 0 rg\r\n"), std::string(), pages, Noise(90000), std::string("Vysvědčení 1. pololetí")}) {
        TStringStream source(text), whole;
        frxCompressStream(&source, &whole, zcMax);
        TMemoryStream block;
        block.WriteBuffer("stale", 5);  // replaced, not appended to
        blocks.Compress(text.data(), int64_t(text.size()), &block);
        // The block's whole memory is copied out, so any "stale" bytes left over would show in the
        // comparison.
        const std::string packed(static_cast<const char*>(block.Memory()), size_t(block.Size()));
        EXPECT_EQ(packed, whole.DataString()) << text.size();
        EXPECT_EQ(pdftest::Inflate(packed), text);
    }
}
