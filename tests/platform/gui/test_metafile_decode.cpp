// Loaded metafiles drawn through the system's decoders: a placeable WMF and an EMF written
// record by record come out with their shapes' colours where the records put them, at any
// size; damaged ones are refused with a Czech reason and leave the picture as it was.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "CanvasTestUtil.h"
#include "platform/classes/Streams.h"
#include "tests/platform/gui/MetafileSamples.h"

using namespace metafile_samples;

namespace {
struct Sample {
    const char* Name;
    std::string Bytes;
    const char* Extension;
    // Points of the 100 x 50 picture and the colour expected there.
    std::vector<std::pair<TPoint, TColor>> Expected;
};

std::vector<Sample> Samples() {
    return {
        {"WMF", SampleWmf(), "wmf",
            {{{28, 25}, clRed}, {{15, 35}, clRed}, {{72, 33}, clBlue}, {{60, 38}, clBlue}, {{5, 5}, clWhite},
                {{95, 45}, clWhite}, {{50, 25}, clWhite}, {{60, 15}, clWhite}}},
        {"EMF", SampleEmf(), "emf",
            {{{50, 25}, clLime}, {{15, 15}, clLime}, {{85, 35}, clLime}, {{5, 5}, clWhite}, {{95, 45}, clWhite},
                {{50, 45}, clWhite}}},
    };
}

std::string Saved(TGraphic* g) {
    TStringStream out;
    g->SaveToStream(&out);
    return out.DataString();
}
}  // namespace

TEST(MetafileDecode, ShapesComeOutWhereTheRecordsPutThemAtAnySize) {
    for (const Sample& s : Samples()) {
        SCOPED_TRACE(s.Name);
        TPicture p;
        TStringStream in(s.Bytes);
        ASSERT_NO_THROW(p.LoadFromStream(&in));
        auto* mf = dynamic_cast<TMetafile*>(p.GetGraphic());
        ASSERT_NE(mf, nullptr);
        EXPECT_TRUE(mf->CanRender());
        EXPECT_EQ(mf->GetWidth(), 100);
        EXPECT_EQ(mf->GetHeight(), 50);
        EXPECT_EQ(Saved(mf), s.Bytes);  // the file's own bytes, for the next save
        for (int scale : {1, 3}) {
            // Drawn at (7, 5), stretched by the scale.
            auto b = MakeBitmap(110 * scale, 60 * scale);
            b->Canvas()->StretchDraw(Rect(7, 5, 7 + 100 * scale, 5 + 50 * scale), mf);
            for (const auto& [at, colour] : s.Expected)
                EXPECT_EQ(b->GetPixel(7 + at.X * scale, 5 + at.Y * scale), colour)
                    << "scale " << scale << " at " << at.X << "," << at.Y;
            EXPECT_EQ(b->GetPixel(3, 2), clWhite) << "outside the picture";
        }
        // A copy draws the same.
        TMetafile copy;
        copy.Assign(mf);
        auto b = MakeBitmap(100, 50);
        b->Canvas()->StretchDraw(Rect(0, 0, 100, 50), &copy);
        EXPECT_EQ(b->GetPixel(s.Expected[0].first.X, s.Expected[0].first.Y), s.Expected[0].second);
    }
}

TEST(MetafileDecode, FilesLoadByTheirExtension) {
    for (const Sample& s : Samples()) {
        SCOPED_TRACE(s.Name);
        const std::string file = ::testing::TempDir() + "logo." + s.Extension;
        { std::ofstream(file, std::ios::binary) << s.Bytes; }
        TPicture p;
        p.LoadFromFile(file);
        std::remove(file.c_str());
        ASSERT_NE(dynamic_cast<TMetafile*>(p.GetGraphic()), nullptr);
        auto b = MakeBitmap(100, 50);
        b->Canvas()->Draw(0, 0, p.GetGraphic());
        EXPECT_EQ(b->GetPixel(s.Expected[0].first.X, s.Expected[0].first.Y), s.Expected[0].second);
    }
}

TEST(MetafileDecode, DamagedFilesAreRefusedInCzechAndLeaveThePictureAsItWas) {
    const std::string emf = SampleEmf();
    std::string wmfHugeRecord = SampleWmf();
    wmfHugeRecord.replace(22 + 12, 4, std::string("\0\0\0\x57", 4));  // the largest record: 2.9 GB
    std::string emfShortRecord = emf;
    emfShortRecord[88 + 24 + 4] = 4;  // the second record: smaller than its own type and size
    std::string emfBadBrush = emf;
    emfBadBrush[88 + 4] = char(0xF0);  // the first record's size: far beyond the file
    const struct {
        const char* Name;
        std::string Bytes;
        const char* Reason;
    } cases[] = {
        {"WMF record beyond the file", SampleWmf(true), "Metasoubor je poškozený"},
        {"EMF record beyond the file", SampleEmf(true), "Metasoubor je poškozený"},
        {"EMF record smaller than its type and size", emfShortRecord,
            "Metasoubor je poškozený: záznam EMF přesahuje konec souboru."},
        {"WMF header's largest record beyond the file", wmfHugeRecord,
            "Metasoubor je poškozený: hlavička udává záznam delší než celý soubor."},
        {"EMF first record beyond the file", emfBadBrush, "Metasoubor je poškozený"},
        {"WMF cut short", SampleWmf().substr(0, 60), "Metasoubor není platný."},
        {"EMF cut short", emf.substr(0, 100), "Metasoubor není platný."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TMetafile mf;
        TStringStream good(SampleWmf());
        mf.LoadFromStream(&good);
        TStringStream in(c.Bytes);
        try {
            mf.LoadFromStream(&in);
            ADD_FAILURE() << "loaded";
        } catch (const EInvalidGraphic& e) {
            EXPECT_NE(e.Message().find(c.Reason), std::string::npos) << e.Message();
        }
        EXPECT_EQ(Saved(&mf), SampleWmf());
        EXPECT_EQ(mf.GetWidth(), 100);
        auto b = MakeBitmap(100, 50);
        b->Canvas()->StretchDraw(Rect(0, 0, 100, 50), &mf);
        EXPECT_EQ(b->GetPixel(28, 25), clRed);
    }
}

// The preview's text search draws each page into a recording canvas: a loaded metafile on it is
// recorded as its drawn picture, and the recording replays it.
TEST(MetafileDecode, ALoadedFileDrawnOnARecordingCanvasReplays) {
    EnsureGuiApp();
    TMetafile logo;
    TStringStream in(SampleWmf());
    logo.LoadFromStream(&in);
    TMetafile page;
    {
        TMetafileCanvas canvas(&page, nullptr);
        canvas.StretchDraw(Rect(0, 0, 100, 50), &logo);
    }
    EXPECT_GE(page.RecordCount(), 1);
    auto b = MakeBitmap(200, 100);
    b->Canvas()->StretchDraw(Rect(0, 0, 200, 100), &page);
    EXPECT_EQ(b->GetPixel(56, 50), clRed);
    EXPECT_EQ(b->GetPixel(144, 66), clBlue);
    EXPECT_EQ(b->GetPixel(100, 50), clWhite);
}

// Drawn 200 times its size (a damaged template's object, or a deep zoom), the picture is rendered
// at a bounded size and stretched: the shape is still where it belongs.
TEST(MetafileDecode, AHugeDrawingIsRenderedAtABoundedSize) {
    TMetafile logo;
    TStringStream in(SampleWmf());
    logo.LoadFromStream(&in);
    auto b = MakeBitmap(100, 100);
    b->Canvas()->StretchDraw(Rect(-5000, -5000, 15000, 5000), &logo);
    EXPECT_EQ(b->GetPixel(50, 50), clRed);  // the picture's (25.25, 25.25)
}

// The header's description (text about the file) is never drawn: where it points does not matter.
TEST(MetafileDecode, AnEmfDescriptionOutsideItsHeaderIsLeftUnread) {
    std::string emf = SampleEmf();
    emf.replace(64, 4, std::string("\x70\0\0\0", 4));  // within the file, beyond the header
    TMetafile mf;
    TStringStream in(emf);
    mf.LoadFromStream(&in);
    EXPECT_EQ(Saved(&mf), emf);
    auto b = MakeBitmap(100, 50);
    b->Canvas()->StretchDraw(Rect(0, 0, 100, 50), &mf);
    EXPECT_EQ(b->GetPixel(50, 25), clLime);
}
