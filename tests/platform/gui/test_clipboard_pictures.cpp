// The clipboard's picture format and its change notification.

#include <gtest/gtest.h>

#include <memory>

#include "platform/gui/Bitmaps.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/ClipboardWatch.h"
#include "platform/gui/TestKit.h"

namespace {

class ClipboardPicturesTest : public ::testing::Test {
protected:
    void SetUp() override { TestKit::EnsureApplication(); }
};

TEST_F(ClipboardPicturesTest, AnyImageCountsAsAPictureAndComesBackAsABitmap) {
    // With only text on the clipboard, neither picture format is offered, so GetPicture must
    // report failure and leave the target picture empty.
    Clipboard()->SetAsText("text");
    EXPECT_FALSE(Clipboard()->HasFormat(CF_PICTURE));
    TPicture none;
    EXPECT_FALSE(Clipboard()->GetPicture(&none));
    EXPECT_TRUE(none.Empty());

    // A JPEG picture goes out as an image and comes back as a bitmap of its size.
    TBitmap source(12, 7);
    FillRect(source.Canvas()->Handle(), Rect(0, 0, 12, 7), clRed);
    TJPEGImage jpeg;
    // The JPEG is made from a 12 by 7 red bitmap, so the size checked after the round trip is that
    // of this source.
    jpeg.Assign(&source);
    TPicture out;
    out.SetGraphic(&jpeg);
    Clipboard()->AssignPicture(&out);
    EXPECT_TRUE(Clipboard()->HasFormat(CF_PICTURE));
    EXPECT_TRUE(Clipboard()->HasFormat(CF_BITMAP));
    TPicture in;
    ASSERT_TRUE(Clipboard()->GetPicture(&in));
    // The class is compared, not the content: what comes back is a bitmap, not the JPEG that was
    // put in.
    EXPECT_EQ(in.GetGraphic()->ClassType(), TBitmap::StaticClass());
    EXPECT_EQ(in.GetWidth(), 12);
    EXPECT_EQ(in.GetHeight(), 7);

    // An empty picture leaves the clipboard alone.
    Clipboard()->SetAsText("kept");
    TPicture empty;
    // The clipboard still holds "kept" afterwards, which shows that assigning an empty picture
    // cleared nothing.
    Clipboard()->AssignPicture(&empty);
    EXPECT_EQ(Clipboard()->GetAsText(), "kept");
}

TEST_F(ClipboardPicturesTest, AWatcherHearsOfEveryChangeWhileItExists) {
    int changes = 0;
    {
        // The watcher lives only inside this block, so the last check runs after its destructor.
        TClipboardWatcher watcher;
        watcher.OnChange = [&] { ++changes; };
        Clipboard()->SetAsText("one");
        TestKit::ProcessEvents();
        EXPECT_GE(changes, 1);
        // A single clipboard write may be heard more than once, so the checks use at-least and
        // greater-than rather than exact counts.
        const int before = changes;
        TBitmap b(3, 3);
        Clipboard()->AssignBitmap(&b);
        TestKit::ProcessEvents();
        EXPECT_GT(changes, before);
    }
    // The count taken after the block must not move, whatever number of calls the watcher received
    // while it existed.
    const int after = changes;
    Clipboard()->SetAsText("two");
    TestKit::ProcessEvents();
    EXPECT_EQ(changes, after) << "a destroyed watcher is not called";
}

}  // namespace
