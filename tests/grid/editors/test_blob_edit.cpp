// The BLOB editor and its popup: icons in the cell, the ellipsis kinds, saving once per
// opening (OK, Cancel, closing elsewhere), the popup's place, corner, minimum size and resize
// hit codes, the remembered size and picture class, and pictures of an open popup.

#include "EditorsFixture.h"
#include "PopupShot.h"

#include "grid/editors/dxBlobEdit.h"
#include "grid/editors/dxCommon.h"
#include "grid/editors/dxExEdtr.h"
#include "grid/editors/dxStrings.h"
#include "grid/editors/dxUtils.h"
#include "platform/gui/Application.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/ImageList.h"
#include "platform/gui/TextControl.h"

using namespace gridtest;

namespace {

// Builds the encoded bytes of a w by h JPEG whose upper h/2 rows are navy and the rest yellow (for
// h = 30: rows 0 to 14 navy, 15 to 29 yellow). The picture tests compare stored BLOB data with
// this string and look for the navy top by colour.
std::string JpegBytes(int w, int h) {
    TBitmap b(w, h);
    FillRect(b.Canvas()->Handle(), Rect(0, 0, w, h / 2), clNavy);
    FillRect(b.Canvas()->Handle(), Rect(0, h / 2, w, h), clYellow);
    TJPEGImage j;
    j.Assign(&b);
    TMemoryStream s;
    j.SaveToStream(&s);
    // Copies exactly Size() bytes from the stream's memory, so zero bytes inside the encoded image
    // stay in the string.
    return std::string(static_cast<const char*>(s.Memory()), size_t(s.Size()));
}

// Each test gets a fresh in-place BLOB editor, owned by the fixture's container, shown in a cell
// and counting its OnChange calls in Changes.
class BlobEditTest : public EditorsTest {
protected:
    void SetUp() override {
        EditorsTest::SetUp();
        // The extended-editors startup runs after the base setup, and TearDown runs its shutdown
        // after the base teardown, so the pair brackets every test.
        dxExEdtrStartup();
        // Lets the editor accept edits; the read-only test turns read-only on for the editor
        // itself.
        Container->CanModify = true;
        Container->CharValid = true;
        Blob = new TdxInplaceBlobEdit(Container);
        Blob->SetParent(Container);
        Blob->OnChange = [this](TObject*) { ++Changes; };
        // Showing the editor in (10,10)-(150,30) and processing events gives it a window before
        // any popup is opened from it.
        Blob->ShowInRect(Rect(10, 10, 150, 30));
        TestKit::ProcessEvents();
    }
    void TearDown() override {
        // An empty rectangle resets the work area that some tests shrink, so the next test starts
        // with the whole screen.
        Screen->SetWorkArea(TRect{});
        EditorsTest::TearDown();
        dxExEdtrShutdown();
    }
    // Opens the memo popup on value.
    TCustomdxBlobPopup* OpenMemo(const std::string& value) {
        // The kind and value are set before DropDown so the popup opens on value; Changes is
        // zeroed after SetEditValue so only changes made through the popup are counted.
        Blob->SetBlobEditKind(bvkMemo);
        Blob->SetEditValue(Variant(value));
        Changes = 0;
        Blob->DropDown();
        TestKit::ProcessEvents();
        // May be null, so every caller asserts it before use.
        return Blob->Popup();
    }
    static void Type(TCustomdxBlobPopup* p, const std::string& text) {
        // EM_REPLACESEL inserts text at the current selection as typing would, without key events;
        // in ThePanelButtonsClickLikePushButtons typing "b" into "a" gives "ba".
        p->Perform(EM_REPLACESEL, 0, LPARAM(text.c_str()));
    }
    // A client point of the popup over the middle of one of its panel's buttons (the panel lies
    // in the frame, outside the client area).
    static TPoint ButtonPoint(TCustomdxBlobPopup* p, int button) {
        // ButtonRect is relative to the popup's window rectangle, so its centre is shifted by the
        // window's top-left to get a screen point and then turned into client coordinates that lie
        // outside the client rectangle.
        TRect window;
        GetWindowRect(p->WindowHandle(), window);
        const TRect r = p->ButtonRect(button);
        return p->ScreenToClient(Point(window.Left + (r.Left + r.Right) / 2, window.Top + (r.Top + r.Bottom) / 2));
    }
    // Owned by Container, which it was created with; the tests never delete it.
    TdxInplaceBlobEdit* Blob = nullptr;
    // Incremented by the OnChange handler set in SetUp.
    int Changes = 0;
};

// For every kind, empty and filled, the icon index must match the table and the drawn cell must
// equal the icon drawn by hand at the centre, pixel for pixel. Empty values use the even index and
// filled ones the next odd one (memo 2 and 3, raw data 0 and 1).
TEST_F(BlobEditTest, TheIconTellsTheKindAndWhetherTheValueIsEmpty) {
    const struct {
        TdxBlobValueKind Kind;
        bool Empty;
        int Index;
    } cases[] = {{bvkMemo, false, 3}, {bvkMemo, true, 2}, {bvkPicture, false, 5}, {bvkPicture, true, 4},
        {bvkOle, false, 7}, {bvkOle, true, 6}, {bvkBlob, false, 1}, {bvkBlob, true, 0}};
    TImageList* icons = dxBlobImages();
    for (const auto& c : cases) {
        EXPECT_EQ(dxBlobIconIndex(c.Kind, c.Empty), c.Index);
        Blob->SetBlobEditKind(c.Kind);
        auto vd = Blob->CreateViewData(false);
        vd->Value = c.Empty ? Variant::Null() : Variant(std::string("data"));
        auto* bd = dynamic_cast<TdxBlobEditViewData*>(vd.get());
        ASSERT_NE(bd, nullptr);
        // IsEmpty comes from the editor's own test of the value, so the Null case draws the empty
        // icon.
        bd->IsEmpty = Blob->IsValueEmpty(vd->Value);
        bd->Bounds = Rect(0, 0, 60, 20);
        // A white brush on white bitmaps makes the backgrounds match, so only icon pixels can
        // differ.
        bd->BrushHandle = SolidBrush(clWhite);
        auto cell = WhiteBitmap(60, 20);
        Blob->EditClass().Draw(cell->Canvas()->Handle(), Rect(0, 0, 60, 20), *vd, false);
        // The same icon drawn by hand, centred.
        auto expected = WhiteBitmap(60, 20);
        // Centring: an icon 16 wide in the 60 wide cell would start at x = (60 - 16) / 2 = 22.
        dxDrawImage(
            expected->Canvas()->Handle(), (60 - icons->GetWidth()) / 2, (20 - icons->GetHeight()) / 2, icons, c.Index);
        int differing = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 60; ++x) differing += cell->GetPixel(x, y) != expected->GetPixel(x, y);
        EXPECT_EQ(differing, 0) << "kind " << int(c.Kind) << " empty " << c.Empty;
        // Draw must not replace the value: it is still either Null or the "data" string set above.
        EXPECT_TRUE(vd->Value.IsNull() || VarToStr(vd->Value) == "data") << "the host's view data is left as it was";
    }
}

// Memo and picture editors get a down arrow and DropDown opens a popup; OLE and raw data get an
// ellipsis, and DropDown only fires OnDropDown once, with no popup created.
TEST_F(BlobEditTest, OleAndRawDataHaveAnEllipsisThatOnlyNotifies) {
    const struct {
        TdxBlobValueKind Kind;
        TdxEditButtonKind Button;
        bool Popup;
    } cases[] = {
        {bvkMemo, bkDown, true}, {bvkPicture, bkDown, true}, {bvkOle, bkEllipsis, false}, {bvkBlob, bkEllipsis, false}};
    for (const auto& c : cases) {
        auto* edit = new TdxInplaceBlobEdit(Container);
        edit->SetParent(Container);
        edit->SetBlobEditKind(c.Kind);
        int dropDowns = 0;
        // The lambda captures the loop's local counter by reference; the editor is deleted at the
        // end of the same iteration, so the handler never outlives it.
        edit->OnDropDown = [&](TObject*) { ++dropDowns; };
        auto vd = edit->CreateViewData(false);
        TdxEditViewInfo info;
        // CalcViewInfo fills the drop-down view data's button list that is read next.
        edit->EditClass().CalcViewInfo(*vd, false, info);
        auto* dd = dynamic_cast<TdxDropDownEditViewData*>(vd.get());
        ASSERT_NE(dd, nullptr);
        ASSERT_GE(dd->ButtonCount, 1);
        EXPECT_EQ(dd->Buttons[0].Kind, c.Button) << int(c.Kind);
        edit->ShowInRect(Rect(10, 40, 150, 60));
        edit->DropDown();
        EXPECT_EQ(dropDowns, 1) << int(c.Kind);
        EXPECT_EQ(edit->Popup() != nullptr, c.Popup) << int(c.Kind);
        // An opened popup is cancelled and events processed before the editor is deleted.
        if (edit->Popup()) edit->Popup()->CloseWithButton(dxbpCancel);
        TestKit::ProcessEvents();
        delete edit;
    }
}

// Each row opens a memo on the same value, maybe types a prefix at position 0, closes in one way
// and checks the stored data and OnChange count. Only OK, or closing elsewhere with AlwaysSaveText
// on, saves; the last row shows that OK after a close elsewhere does not save a second time
// (Changes stays 1).
TEST_F(BlobEditTest, TheMemoIsSavedOncePerOpeningAndOnlyWhenNotCancelled) {
    enum TClose { byOK, byCancel, byEscape, byElsewhere, byOKAfterElsewhere };
    const struct {
        const char* Name;
        bool Typed;
        TClose Close;
        bool AlwaysSave;
        const char* Value;
        int Changes;
    } cases[] = {
        {"OK unchanged", false, byOK, true, "stará", 0},
        {"typed, OK", true, byOK, true, "nová stará", 1},
        {"typed, Cancel", true, byCancel, true, "stará", 0},
        {"typed, Escape", true, byEscape, true, "stará", 0},
        {"typed, closed elsewhere", true, byElsewhere, true, "nová stará", 1},
        {"typed, closed elsewhere without saving", true, byElsewhere, false, "stará", 0},
        {"closed elsewhere, then OK", true, byOKAfterElsewhere, true, "nová stará", 1},
    };
    for (const auto& c : cases) {
        Blob->AlwaysSaveText = c.AlwaysSave;
        TCustomdxBlobPopup* p = OpenMemo("stará");
        ASSERT_NE(p, nullptr);
        ASSERT_TRUE(IsWindowVisible(p->WindowHandle())) << c.Name;
        EXPECT_EQ(p->GetText(), "stará");
        // OK stays disabled while the text equals the value the popup opened on.
        EXPECT_FALSE(p->OKEnabled()) << c.Name;
        if (c.Typed) {
            // The caret goes to the start so the typed prefix lands before the old text.
            CHARRANGE start{0, 0};
            p->Perform(EM_EXSETSEL, 0, LPARAM(&start));
            Type(p, "nová ");
            EXPECT_TRUE(p->OKEnabled()) << c.Name;
        }
        switch (c.Close) {
        case byOK: p->CloseWithButton(dxbpOK); break;
        case byCancel: p->CloseWithButton(dxbpCancel); break;
        case byEscape:
            // The Escape key is delivered to the focused control, so the popup takes focus first.
            p->SetFocus();
            TestKit::Key(Qt::Key_Escape);
            break;
        // ClosePopup stands for a close that no panel button made.
        case byElsewhere: p->ClosePopup(); break;
        case byOKAfterElsewhere:
            p->ClosePopup();
            // OK pressed on a popup that is already closed; the row still expects a single change.
            p->CloseWithButton(dxbpOK);
            break;
        }
        TestKit::ProcessEvents();
        EXPECT_FALSE(IsWindowVisible(p->WindowHandle())) << c.Name;
        EXPECT_EQ(Blob->BlobData(), c.Value) << c.Name;
        EXPECT_EQ(Changes, c.Changes) << c.Name;
    }
}

// A read-only editor's popup has only a Close button, with an empty OK rectangle; typing and
// cutting leave the text, and even an OK close neither saves nor fires OnChange.
TEST_F(BlobEditTest, AReadOnlyValueOffersCloseAloneAndKeepsItsText) {
    Blob->SetReadOnly(true);
    TCustomdxBlobPopup* p = OpenMemo("jen ke čtení");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->PopupButtons(), dxbpCloseOnly);
    EXPECT_TRUE(IsRectEmpty(p->ButtonRect(dxbpOK)));
    EXPECT_FALSE(IsRectEmpty(p->ButtonRect(dxbpClose)));
    p->SetFocus();
    TestKit::Key(Qt::Key_X, Qt::NoModifier, "x");
    p->SelectAll();
    p->CutContent();
    EXPECT_EQ(p->GetText(), "jen ke čtení");
    p->CloseWithButton(dxbpOK);
    EXPECT_EQ(Blob->BlobData(), "jen ke čtení");
    EXPECT_EQ(Changes, 0);
}

// With upper case set, the opened value, typed characters and pasted text are all converted; for
// example, "é" typed at 3 gives "ZAČÉÁTEK" with the caret at 4, and pasting "ž-x" there inserts
// "Ž-X" and leaves the caret at 4 + 3 = 7.
TEST_F(BlobEditTest, AnUpperCaseMemoConvertsTypedAndPastedTextKeepingTheCaret) {
    Blob->MemoCharCase = ecUpperCase;
    TCustomdxBlobPopup* p = OpenMemo("začátek");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetText(), "ZAČÁTEK");
    EXPECT_FALSE(p->OKEnabled()) << "the value as it came is no edit";
    CHARRANGE at{3, 3};
    p->Perform(EM_EXSETSEL, 0, LPARAM(&at));
    p->SetFocus();
    TestKit::Key(Qt::Key_Eacute, Qt::NoModifier, "é");
    EXPECT_EQ(p->GetText(), "ZAČÉÁTEK");
    Clipboard()->SetAsText("ž-x");
    p->PasteContent();
    EXPECT_EQ(p->GetText(), "ZAČÉŽ-XÁTEK");
    CHARRANGE caret;
    p->Perform(EM_EXGETSEL, 0, LPARAM(&caret));
    EXPECT_EQ(caret.cpMin, 7) << "after the pasted text";
    EXPECT_EQ(caret.cpMax, 7);
    p->CloseWithButton(dxbpOK);
    EXPECT_EQ(Blob->BlobData(), "ZAČÉŽ-XÁTEK");
}

// Panel buttons act like push buttons: a press on the disabled OK captures nothing, an enabled OK
// captures the mouse, a release away from it clicks nothing and frees the capture, and a full
// click closes and saves.
TEST_F(BlobEditTest, ThePanelButtonsClickLikePushButtons) {
    TCustomdxBlobPopup* p = OpenMemo("a");
    ASSERT_NE(p, nullptr);
    const TPoint ok = ButtonPoint(p, dxbpOK);
    // A disabled OK (nothing changed) is no button: nothing is tracked.
    TestKit::MouseDown(p, ok);
    EXPECT_NE(GetCaptureControl(), p);
    TestKit::MouseUp(p, ok);
    EXPECT_TRUE(IsWindowVisible(p->WindowHandle()));
    // ButtonAt takes screen coordinates, hence the conversion back from the client point.
    EXPECT_EQ(p->ButtonAt(p->ClientToScreen(ButtonPoint(p, dxbpCancel))), dxbpCancel);

    // Changing the text enables OK for the rest of the test.
    Type(p, "b");
    // Released away from the button: no click.
    TestKit::MouseDown(p, ok);
    EXPECT_EQ(GetCaptureControl(), p);
    // (2,2) lies in the client area, away from the panel, so the release is off the button.
    TestKit::MouseMove(p, Point(2, 2), Qt::LeftButton);
    TestKit::MouseUp(p, Point(2, 2));
    EXPECT_TRUE(IsWindowVisible(p->WindowHandle()));
    EXPECT_NE(GetCaptureControl(), p);
    TestKit::Click(p, ok);
    TestKit::ProcessEvents();
    EXPECT_FALSE(IsWindowVisible(p->WindowHandle()));
    EXPECT_EQ(Blob->BlobData(), "ba");
}

// The memo popup's wiring: each panel button clicked and each key that answers like one,
// after "x" was typed into "a": saved and closed, or closed with the value as it was.
TEST_F(BlobEditTest, EveryButtonAndKeyOfThePopupReachesItsCommand) {
    // Each row types "x" into "a" and then presses; "xa" means saved and closed, "a" means closed
    // with the value as it was.
    const struct {
        const char* Name;
        std::function<void(TCustomdxBlobPopup*)> Press;
        const char* Value;
    } cases[] = {
        {"OK clicked", [](TCustomdxBlobPopup* p) { TestKit::Click(p, ButtonPoint(p, dxbpOK)); }, "xa"},
        {"Cancel clicked", [](TCustomdxBlobPopup* p) { TestKit::Click(p, ButtonPoint(p, dxbpCancel)); }, "a"},
        {"Alt+O", [](TCustomdxBlobPopup*) { TestKit::Key(Qt::Key_O, Qt::AltModifier); }, "xa"},
        {"Alt+C", [](TCustomdxBlobPopup*) { TestKit::Key(Qt::Key_C, Qt::AltModifier); }, "a"},
        {"Ctrl+Enter", [](TCustomdxBlobPopup*) { TestKit::Key(Qt::Key_Return, Qt::ControlModifier); }, "xa"},
        {"Esc", [](TCustomdxBlobPopup*) { TestKit::Key(Qt::Key_Escape); }, "a"},
        // Closing keys: the edits are kept, as always-save (the default) keeps them on every
        // close other than Cancel.
        {"F4", [](TCustomdxBlobPopup*) { TestKit::Key(Qt::Key_F4); }, "xa"},
        {"Alt+Up", [](TCustomdxBlobPopup*) { TestKit::Key(Qt::Key_Up, Qt::AltModifier); }, "xa"},
        {"Alt+Down", [](TCustomdxBlobPopup*) { TestKit::Key(Qt::Key_Down, Qt::AltModifier); }, "xa"},
    };
    for (const auto& c : cases) {
        TCustomdxBlobPopup* p = OpenMemo("a");
        ASSERT_NE(p, nullptr);
        Type(p, "x");
        // TestKit::Key goes to the focused control, so the popup takes focus and events settle
        // before each press.
        p->SetFocus();
        TestKit::ProcessEvents();
        c.Press(p);
        TestKit::ProcessEvents();
        EXPECT_EQ(Blob->BlobData(), c.Value) << c.Name;
        // A destroyed handle and a hidden window both count as closed.
        EXPECT_FALSE(p->HandleAllocated() && IsWindowVisible(p->WindowHandle())) << c.Name;
    }
}

// The default popup is 200 by 140; a resize is recorded on closing, even by Cancel: OnPopupSize
// fires once, PopupWidth and PopupHeight become 260 and 170, and the next opening uses that size.
TEST_F(BlobEditTest, TheResizedPopupOpensAtItsNewSize) {
    int sizes = 0;
    Blob->OnPopupSize = [&](TObject*) { ++sizes; };
    TCustomdxBlobPopup* p = OpenMemo("text");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetWidth(), 200);
    EXPECT_EQ(p->GetHeight(), 140);
    p->SetBounds(p->GetLeft(), p->GetTop(), 260, 170);  // the user's resize
    p->CloseWithButton(dxbpCancel);
    EXPECT_EQ(sizes, 1);
    EXPECT_EQ(Blob->PopupWidth, 260);
    EXPECT_EQ(Blob->PopupHeight, 170);
    TestKit::ProcessEvents();
    p = OpenMemo("text");
    EXPECT_EQ(p->GetWidth(), 260);
    EXPECT_EQ(p->GetHeight(), 170);
    p->CloseWithButton(dxbpCancel);
}

// A JPEG set as the popup's picture is stored as the same bytes on OK and JPEG is remembered as
// the picture class; clearing the picture and pressing OK stores an empty string and a null class.
TEST_F(BlobEditTest, AJpegPictureIsStoredAsJpegAndItsClassRemembered) {
    Blob->SetBlobEditKind(bvkPicture);
    Blob->SetEditValue(Variant::Null());
    Blob->DropDown();
    TCustomdxBlobPopup* p = Blob->Popup();
    ASSERT_NE(p, nullptr);
    const std::string jpeg = JpegBytes(40, 30);
    TJPEGImage image;
    TStringStream in(jpeg);
    image.LoadFromStream(&in);
    p->GetPicture()->SetGraphic(&image);  // as a load from a file does
    EXPECT_TRUE(p->OKEnabled());
    p->CloseWithButton(dxbpOK);
    EXPECT_EQ(Blob->BlobData(), jpeg);
    EXPECT_EQ(Blob->PictureGraphicClass, TJPEGImage::StaticClass());

    Variant out;
    Blob->GetEditValue(out);
    ASSERT_NE(Blob->EditGraphic(), nullptr);
    // The edit value is an integer that TObject::FromHandle turns back into the editor's graphic
    // object.
    EXPECT_EQ(TObject::FromHandle(int32_t(out.AsInteger())), Blob->EditGraphic());
    EXPECT_EQ(Blob->EditGraphic()->ClassType(), TJPEGImage::StaticClass());

    TestKit::ProcessEvents();
    // The test keeps using p, so the reopened popup is the same object, now showing the stored 40
    // pixel wide picture.
    Blob->DropDown();
    EXPECT_EQ(p->GetPicture()->GetWidth(), 40) << "opens with the stored picture";
    p->GetPicture()->Assign(nullptr);
    p->CloseWithButton(dxbpOK);
    EXPECT_EQ(Blob->BlobData(), "");
    EXPECT_EQ(Blob->PictureGraphicClass, nullptr);
}

// Bytes that are no picture make DropDown throw EInvalidGraphic, yet the popup exists with an
// empty picture and the stored data is left unchanged.
TEST_F(BlobEditTest, ADamagedPictureOpensEmptyAndSaysSo) {
    Blob->SetBlobEditKind(bvkPicture);
    Blob->SetEditValue(Variant(std::string("not a picture at all")));
    EXPECT_THROW(Blob->DropDown(), EInvalidGraphic);
    ASSERT_NE(Blob->Popup(), nullptr);
    EXPECT_TRUE(dxIsPictureEmpty(Blob->Popup()->GetPicture()));
    EXPECT_EQ(Blob->BlobData(), "not a picture at all") << "the value is not touched";
}

// The popup is anchored at the editor's bottom-left with a 200 by 140 size in an 800 by 600 area.
// At the right edge 700 + 200 > 800, so it is right-aligned with the editor's right 780 (580 to
// 780) and the grip moves left; at the bottom 560 + 140 > 600, so it opens above, from 540 - 140 =
// 400 to the editor's top; a wide editor at 500 still fits 500 + 200 = 700.
TEST_F(BlobEditTest, ThePopupChoosesItsSideAndItsGripCorner) {
    const TRect area = Rect(0, 0, 800, 600);
    const struct {
        const char* Name;
        TRect Editor;
        TRect Bounds;
        int Corner;
    } cases[] = {
        {"room everywhere", Rect(100, 100, 240, 120), Rect(100, 120, 300, 260), dxGripBottomRight},
        {"at the right edge", Rect(700, 100, 780, 120), Rect(580, 120, 780, 260), dxGripBottomLeft},
        {"at the bottom", Rect(100, 540, 240, 560), Rect(100, 400, 300, 540), dxGripTopRight},
        {"at the bottom-right corner", Rect(700, 560, 780, 580), Rect(580, 420, 780, 560), dxGripTopLeft},
        {"a wide editor at the right", Rect(500, 100, 790, 120), Rect(500, 120, 700, 260), dxGripBottomRight},
    };
    for (const auto& c : cases) {
        const TdxBlobPopupPlace place = dxCalcBlobPopupPlace(
            Point(c.Editor.Left, c.Editor.Bottom), c.Editor, TSize{200, 140}, TSize{80, 60}, 1, 20, TSize{0, 0}, area);
        EXPECT_EQ(place.Bounds, c.Bounds) << c.Name;
        EXPECT_EQ(place.Corner, c.Corner) << c.Name;
    }
    // A picture fitted into the popup keeps its proportions inside the work area.
    const TdxBlobPopupPlace fitted = dxCalcBlobPopupPlace(
        Point(0, 20), Rect(0, 0, 100, 20), TSize{200, 140}, TSize{80, 60}, 1, 20, TSize{1600, 400}, area);
    // The 1600 by 400 picture is wider than the 800 wide area, so the bounds span the whole width
    // from x = 0.
    EXPECT_EQ(fitted.Bounds, Rect(0, 20, 800, 20 + 199 + 22));
}

// The work area is cut to end 80 pixels right of and 25 below the editor's top-left, leaving no
// room below or to the right; the popup then opens above, right edges together, with the grip at
// top-left and the panel in the frame above the text.
TEST_F(BlobEditTest, AtTheBottomRightTheGripAndThePanelAreOnTop) {
    Screen->SetWorkArea(Rect(0, 0, 400, 300));
    Blob->SetBounds(300, 270, 60, 20);
    const TPoint editor = Blob->ClientToScreen(Point(0, 0));
    Screen->SetWorkArea(Rect(0, 0, editor.X + 80, editor.Y + 25));
    TCustomdxBlobPopup* p = OpenMemo("dole vpravo");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->SizingCorner(), dxGripTopLeft);
    EXPECT_LT(p->GetTop(), editor.Y) << "above the editor";
    EXPECT_EQ(p->GetLeft() + p->GetWidth(), editor.X + Blob->GetWidth()) << "right edges together";
    TRect window;
    GetWindowRect(p->WindowHandle(), window);
    const TPoint client = p->ClientToScreen(Point(0, 0));
    // Client top minus window top is the frame above the client area, which has to hold the whole
    // panel.
    EXPECT_GE(client.Y - window.Top, p->ButtonPanelHeight()) << "the panel above the text";
    EXPECT_LT(p->ButtonRect(dxbpOK).Bottom, client.Y - window.Top + 1);
    // Written only when KAROMIL_SHOT_DIR is set; the assertions do not depend on it.
    SaveFormWithPopup(Form, p, "blob_memo_above.png");
    p->CloseWithButton(dxbpCancel);
}

// A stored size of 10 by 10 is raised to CalcMinSize, whose height is three horizontal scroll bar
// heights plus the panel; WM_GETMINMAXINFO reports the same minimum, and dragging the grip grows
// the popup by the drag but stops shrinking at the minimum.
TEST_F(BlobEditTest, ThePopupIsNeverSmallerThanItsButtonsAndThreeScrollBars) {
    Blob->PopupWidth = 10;
    Blob->PopupHeight = 10;
    TCustomdxBlobPopup* p = OpenMemo("malý");
    ASSERT_NE(p, nullptr);
    int minW = 0, minH = 0;
    p->CalcMinSize(minW, minH);
    EXPECT_EQ(p->GetWidth(), minW);
    EXPECT_EQ(p->GetHeight(), minH);
    EXPECT_EQ(minH, 3 * GetSystemMetrics(SM_CYHSCROLL) + p->ButtonPanelHeight());
    const TdxBlobPopupMetrics m = p->CalcMetrics();
    // At the smallest width both buttons still lie between the grips, apart.
    const TRect ok = p->ButtonRect(dxbpOK), cancel = p->ButtonRect(dxbpCancel);
    EXPECT_GE(ok.Left, m.GripWidth);
    EXPECT_LE(ok.Right + m.Gap, cancel.Left);
    EXPECT_LE(cancel.Right, p->GetWidth() - m.GripWidth);
    TMinMaxInfo info;
    p->Perform(WM_GETMINMAXINFO, 0, LPARAM(&info));
    EXPECT_EQ(info.ptMinTrackSize, Point(minW, minH));
    // Its grip dragged: larger it grows, smaller than that it stops.
    const auto drag = [&](int dx, int dy) {
        TRect w;
        GetWindowRect(p->WindowHandle(), w);
        // Three pixels inside the window's bottom-right corner is on the grip, the point the
        // hit-test test answers HTBOTTOMRIGHT for.
        const TPoint grip = p->ScreenToClient(Point(w.Right - 3, w.Bottom - 3));
        TestKit::MouseDown(p, grip);
        TestKit::MouseMove(p, Point(grip.X + dx / 2, grip.Y + dy / 2), Qt::LeftButton);
        TestKit::MouseMove(p, Point(grip.X + dx, grip.Y + dy), Qt::LeftButton);
        TestKit::MouseUp(p, Point(grip.X + dx, grip.Y + dy));
        TestKit::ProcessEvents();
    };
    drag(30, 20);
    EXPECT_EQ(p->GetWidth(), minW + 30);
    EXPECT_EQ(p->GetHeight(), minH + 20);
    // From min + 30 by min + 20, shrinking by 80 each way would go below the minimum, so the size
    // stops at it.
    drag(-80, -80);
    EXPECT_EQ(p->GetWidth(), minW);
    EXPECT_EQ(p->GetHeight(), minH);
    p->CloseWithButton(dxbpCancel);
}

// With a bottom-right grip, the grip and its inner corner answer HTBOTTOMRIGHT, the bottom and
// right edges HTBOTTOM and HTRIGHT, the left edge only HTBORDER and the text HTCLIENT; without
// SizeablePopup the grip answers HTBORDER too.
TEST_F(BlobEditTest, TheGripAndTheOuterEdgesAnswerTheirResizeCodes) {
    TCustomdxBlobPopup* p = OpenMemo("velikost");
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->SizingCorner(), dxGripBottomRight);
    TRect w;
    GetWindowRect(p->WindowHandle(), w);
    const int cx = GetSystemMetrics(SM_CXVSCROLL);
    const struct {
        const char* Name;
        TPoint P;
        LRESULT Code;
    } cases[] = {
        {"grip", Point(w.Right - 3, w.Bottom - 3), HTBOTTOMRIGHT},
        {"grip's inner corner", Point(w.Right - cx, w.Bottom - GetSystemMetrics(SM_CYHSCROLL)), HTBOTTOMRIGHT},
        {"bottom edge", Point(w.Left + 40, w.Bottom - 1), HTBOTTOM},
        {"right edge", Point(w.Right - 1, w.Top + 40), HTRIGHT},
        {"left edge", Point(w.Left, w.Top + 40), HTBORDER},
        {"text", Point(w.Left + 30, w.Top + 30), HTCLIENT},
    };
    // Perform calls the popup's handler directly with the screen point packed into the message.
    for (const auto& c : cases) EXPECT_EQ(p->Perform(WM_NCHITTEST, 0, PointToLParam(c.P)), c.Code) << c.Name;
    // The setting is read when the popup opens, hence the close and reopen.
    Blob->SizeablePopup = false;
    p->CloseWithButton(dxbpCancel);
    TestKit::ProcessEvents();
    p = OpenMemo("velikost");
    GetWindowRect(p->WindowHandle(), w);
    EXPECT_EQ(p->Perform(WM_NCHITTEST, 0, PointToLParam(Point(w.Right - 3, w.Bottom - 3))), HTBORDER);
    p->CloseWithButton(dxbpCancel);
}

// A 600 by 500 bitmap without auto size scrolls vertically; a reported thumb position snaps to a
// multiple of four (1 gives 0, 3 gives 4, 10 gives 8), clamps at 0 and at 500 - page, and one row
// before the end snaps to the end.
TEST_F(BlobEditTest, APictureScrollsInStepsOfFourExceptAtTheEnd) {
    Blob->SetBlobEditKind(bvkPicture);
    Blob->PictureAutoSize = false;
    TBitmap big(600, 500);
    TMemoryStream s;
    big.SaveToStream(&s);
    Blob->SetEditValue(Variant(std::string(static_cast<const char*>(s.Memory()), size_t(s.Size()))));
    Blob->DropDown();
    TCustomdxBlobPopup* p = Blob->Popup();
    ASSERT_NE(p, nullptr);
    const int page = p->GetClientHeight();
    const struct {
        int Track, Top;
    } cases[] = {{0, 0}, {-5, 0}, {1, 0}, {3, 4}, {10, 8}, {500 - page - 1, 500 - page}, {900, 500 - page}};
    // The handler itself is under test: the thumb positions a drag reports, past both ends too.
    for (const auto& c : cases) {
        // The position is packed as a signed 16-bit value so that -5 reaches the handler as a
        // negative thumb position.
        p->Perform(WM_VSCROLL, MakeWParam(SB_THUMBTRACK, WORD(int16_t(c.Track))), 0);
        EXPECT_EQ(p->TopCoord(), c.Top) << c.Track;
    }
    // The thumb of the picture's bar dragged with the mouse: steps of four on the way, the last
    // pixel row at the end.
    TestKit::ProcessEvents();
    const TRect inWindow = p->ClientRectInWindow();
    // ClientRectInWindow's width plus half a bar width is the middle of the vertical scroll bar;
    // one arrow height plus 3 is just below the up arrow.
    const TPoint thumb = Point(inWindow.Width() + GetSystemMetrics(SM_CXVSCROLL) / 2,
        GetSystemMetrics(SM_CYVSCROLL) + 3);  // below the up arrow, on the thumb at the top
    // Scrolled to the top first so the thumb is where the point expects it.
    p->Perform(WM_VSCROLL, MakeWParam(SB_TOP, 0), 0);
    ASSERT_EQ(p->TopCoord(), 0);
    TestKit::MouseDown(p, thumb);
    int moved = 0;
    for (int dy : {5, 9, 17, 30}) {
        TestKit::MouseMove(p, Point(thumb.X, thumb.Y + dy), Qt::LeftButton);
        // Counts the moves that scrolled at all; every position passed on the way must be a
        // multiple of four.
        if (p->TopCoord() != 0) ++moved;
        EXPECT_EQ(p->TopCoord() % 4, 0) << dy;
    }
    EXPECT_GT(moved, 0) << "the drag moved the picture";
    // A drag far past the bar's end must reach the last pixel row, top = 500 - page, not a
    // multiple of four below it.
    TestKit::MouseMove(p, Point(thumb.X, thumb.Y + 2000), Qt::LeftButton);
    TestKit::MouseUp(p, Point(thumb.X, thumb.Y + 2000));
    EXPECT_EQ(p->TopCoord(), 500 - page);
    p->CloseWithButton(dxbpCancel);
}

// Saves pictures of a memo popup with typed text and of a picture popup, and checks that client
// point (20,10) of the picture popup shows the navy top of the JPEG.
TEST_F(BlobEditTest, PicturesOfOpenPopups) {
    Blob->SetBounds(Blob->GetLeft(), Blob->GetTop(), 140, 20);
    TCustomdxBlobPopup* p = OpenMemo("Žák prospěl s vyznamenáním.\nChování: velmi dobré.");
    ASSERT_NE(p, nullptr);
    Type(p, "Poznámka: ");
    TestKit::ProcessEvents();
    SaveFormWithPopup(Form, p, "blob_memo.png");
    p->CloseWithButton(dxbpCancel);
    TestKit::ProcessEvents();

    Blob->SetBlobEditKind(bvkPicture);
    Blob->SetEditValue(Variant(JpegBytes(160, 90)));
    Blob->DropDown();
    p = Blob->Popup();
    ASSERT_NE(p, nullptr);
    TestKit::ProcessEvents();
    const QImage shot = TestKit::Grab(p);
    const TPoint inside = p->ClientToScreen(Point(20, 10));
    TRect w;
    GetWindowRect(p->WindowHandle(), w);
    // The grabbed image starts at the window's top-left, so the screen point minus that corner
    // indexes it.
    const QColor top(shot.pixel(inside.X - w.Left, inside.Y - w.Top));
    EXPECT_LT(top.blue() - top.red(), 255);
    EXPECT_GT(top.blue(), 90) << "the picture's navy top";
    SaveFormWithPopup(Form, p, "blob_picture.png");
    p->CloseWithButton(dxbpCancel);
}

}  // namespace
