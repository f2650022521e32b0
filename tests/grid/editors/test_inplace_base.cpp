// The editor base beyond keys and showing: its stored form (Height, StoredValues), the frame it
// paints on WM_NCPAINT, a disabled editor painted through its class, and entering and leaving
// a stand-alone editor.

#include "EditorsFixture.h"
#include "platform/classes/Filer.h"
#include "platform/classes/Streams.h"

using namespace gridtest;

namespace {

// The text editor's painting, working outside a grid.
class TStandaloneClass : public TdxInplaceTextEditClass {
public:
    // Reporting not in place makes the text class paint as a stand-alone editor; TStandaloneEdit
    // is built on it.
    bool IsInplace() const override { return false; }
};
const TStandaloneClass& StandaloneClass() {
    // A function-local static gives every TStandaloneEdit one shared class object that outlives
    // them all.
    static const TStandaloneClass cls;
    return cls;
}

class TStandaloneEdit : public TdxInplaceEdit {
public:
    explicit TStandaloneEdit(TComponent* owner) : TdxInplaceEdit(owner, StandaloneClass()) {}
};

// Writes the editor's properties to memory and returns the raw bytes, so tests can search them for
// property names.
std::string Stored(TdxInplaceEdit* edit) {
    TMemoryStream s;
    TWriter(&s).WriteProperties(edit);
    return std::string(static_cast<const char*>(s.Memory()), size_t(s.Size()));
}

void Load(TdxInplaceEdit* edit, const std::string& bytes) {
    TMemoryStream s;
    s.WriteBuffer(bytes.data(), int64_t(bytes.size()));
    // Rewinding to 0 is needed: the reader would otherwise start at the end of what was just
    // written.
    s.SetPosition(0);
    TReader(&s).ReadProperties(edit);
}

// An empty StoredValues set is left out, while an in-place editor always writes Height. A second
// editor loaded from the bytes gets height 23 back, along with both stored bits.
TEST_F(EditorsTest, TheStoredFormKeepsTheHeightAndEveryStoredValue) {
    Edit->SetBounds(0, 0, 80, 23);
    EXPECT_EQ(Stored(Edit).find("StoredValues"), std::string::npos) << "an empty set is not stored";
    EXPECT_NE(Stored(Edit).find("Height"), std::string::npos) << "in place the height is always stored";
    Edit->SetStoredValues(dxsvAlignment | dxsvDisplayFormat);
    const std::string bytes = Stored(Edit);

    auto* other = new TTestEdit(Container);
    Load(other, bytes);
    EXPECT_EQ(other->GetHeight(), 23);
    // Sound: the display-format bit survives, it is not cut to the low 8 bits.
    EXPECT_EQ(other->GetStoredValues(), dxsvAlignment | dxsvDisplayFormat);
}

// A stand-alone editor that sizes itself writes no Height; turning AutoSize off makes it write
// one.
TEST_F(EditorsTest, AStandAloneEditorThatSizesItselfStoresNoHeight) {
    auto* edit = new TStandaloneEdit(Form);
    edit->SetParent(Form);
    EXPECT_EQ(Stored(edit).find("Height"), std::string::npos);
    edit->SetAutoSize(false);
    EXPECT_NE(Stored(edit).find("Height"), std::string::npos);
}

// WM_NCPAINT takes the bitmap's DC as its wParam. With a single red border, the pixel at x = 1
// halfway down is red and no button face appears. With both scroll bars added, the size box spans
// w-2-sx to w-2 across and h-2-sy to h-2 down, inside the 2-pixel frame, and all sx * sy of its
// pixels must be button face.
TEST_F(EditorsTest, NonClientPaintDrawsTheBorderAndTheScrollBarCorner) {
    Edit->GetStyle()->SetBorderStyle(xbsSingle);
    Edit->GetStyle()->SetBorderColor(clRed);
    Edit->ShowInRect(Rect(20, 30, 120, 90));
    TestKit::ProcessEvents();
    const int w = Edit->GetWidth(), h = Edit->GetHeight();
    auto shot = WhiteBitmap(w, h);
    Edit->Perform(WM_NCPAINT, WPARAM(shot->Canvas()->Handle()), 0);
    EXPECT_EQ(shot->GetPixel(1, h / 2), clRed) << "the single border inside the 2-pixel frame";
    EXPECT_EQ(CountColor(*shot, Rect(0, 0, w, h), ColorToRGB(clBtnFace)), 0);

    SetWindowLong(Edit->WindowHandle(), GWL_STYLE,
        GetWindowLong(Edit->WindowHandle(), GWL_STYLE) | int32_t(WS_HSCROLL | WS_VSCROLL));
    shot = WhiteBitmap(w, h);
    Edit->Perform(WM_NCPAINT, WPARAM(shot->Canvas()->Handle()), 0);
    const int sx = GetSystemMetrics(SM_CXVSCROLL), sy = GetSystemMetrics(SM_CYHSCROLL);
    const TRect corner = Rect(w - 2 - sx, h - 2 - sy, w - 2, h - 2);
    EXPECT_EQ(CountColor(*shot, corner, ColorToRGB(clBtnFace)), sx * sy) << "the size-box square";
}

// A disabled editor ignores its yellow colour. Button face fills more than half of the client
// area, and more than 10 pixels of text appear in the shadow colour.
TEST_F(EditorsTest, ADisabledEditorPaintsThroughItsClassInButtonColours) {
    Edit->SetText("Zakázáno");
    Edit->SetColor(clYellow);
    Edit->ShowInRect(Rect(20, 30, 120, 50));
    Edit->SetEnabled(false);
    TestKit::ProcessEvents();
    const TRect client = Edit->GetClientRect();
    auto shot = WhiteBitmap(client.Width(), client.Height());
    Edit->Perform(WM_PAINT, WPARAM(shot->Canvas()->Handle()), 0);
    EXPECT_EQ(CountColor(*shot, client, clYellow), 0) << "not the editor's own colour";
    EXPECT_GT(CountColor(*shot, client, ColorToRGB(clBtnFace)), client.Width() * client.Height() / 2);
    EXPECT_GT(CountColor(*shot, client, ColorToRGB(clBtnShadow)), 10) << "the text in the shadow colour";
}

// CM_ENTER makes the editor active. The first CM_EXIT is refused: it throws EdxEditInvalidInput,
// the editor stays active and one beep sounds. Once accepted, CM_EXIT deactivates it, and
// OnValidate has been asked twice.
TEST_F(EditorsTest, EnteringAStandAloneEditorSavesTheTextAndLeavingValidates) {
    auto* edit = new TStandaloneEdit(Form);
    edit->SetParent(Form);
    edit->SetText("Novák");
    bool accept = false;
    int asked = 0;
    edit->OnValidate = [&](TObject*, std::string&, bool& ok) {
        ++asked;
        ok = accept;
    };
    edit->Perform(CM_ENTER, 0, 0);
    EXPECT_TRUE(edit->GetActive());
    edit->SetText("Nováková");
    edit->SetModified(true);
    // A refusal leaves the editor entered and raises.
    EXPECT_THROW(edit->Perform(CM_EXIT, 0, 0), EdxEditInvalidInput);
    EXPECT_TRUE(edit->GetActive());
    EXPECT_EQ(Beeps, 1);
    accept = true;
    edit->Perform(CM_EXIT, 0, 0);
    EXPECT_FALSE(edit->GetActive());
    EXPECT_EQ(asked, 2);
}

}  // namespace
