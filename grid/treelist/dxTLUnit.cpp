#include "grid/treelist/dxTLUnit.h"

#include <memory>
#include <string>

#include "grid/treelist/dxTLColumn.h"
#include "grid/treelist/dxTLStrings.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/gui/Bitmaps.h"
#include "platform/gui/ScreenCursors.h"

namespace {

struct TUnit {
    int UseCount = 0;
    std::string Customize, Bands, Headers;
};

TUnit& Unit() {
    static TUnit unit;
    return unit;
}

constexpr TColor kKey = 0x00FF00;  // see-through

// A 32 x 32 picture, see-through except what the painter draws in black and white.
class TCursorPicture {
public:
    TCursorPicture() : FBitmap(std::make_unique<TBitmap>(32, 32)) {
        FBitmap->SetTransparentMode(tmFixed);
        FBitmap->SetTransparentColor(kKey);
        Fill(0, 0, 32, 32, kKey);
    }
    void Fill(int l, int t, int r, int b, TColor c) {
        for (int y = t; y < b; ++y)
            for (int x = l; x < r; ++x) FBitmap->SetPixel(x, y, c);
    }
    // A filled triangle with its apex at (x, y) pointing dx, dy (one of them 0), black with a
    // white rim.
    void Arrow(int x, int y, int dx, int dy) {
        for (int i = 0; i < 6; ++i)
            for (int j = -i; j <= i; ++j) {
                const int px = dx ? x - dx * i : x + j, py = dy ? y - dy * i : y + j;
                FBitmap->SetPixel(px, py, i == 5 || j == -i || j == i ? clWhite : clBlack);
            }
    }
    // The full-scroll origin mark: a small ring.
    void Origin() {
        Fill(13, 13, 19, 19, clWhite);
        Fill(14, 14, 18, 18, clBlack);
        Fill(15, 15, 17, 17, clWhite);
    }
    // The copy mark: a box with a plus at the lower right.
    void CopyBox(int x, int y) {
        Fill(x, y, x + 11, y + 11, clBlack);
        Fill(x + 1, y + 1, x + 10, y + 10, clWhite);
        Fill(x + 5, y + 3, x + 6, y + 8, clBlack);
        Fill(x + 3, y + 5, x + 8, y + 6, clBlack);
    }
    // The pointer arrow, tip at (0, 0).
    void Pointer() {
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x <= y && x < 8; ++x)
                FBitmap->SetPixel(x, y, x == 0 || x == y || y == 11 ? clBlack : clWhite);
    }
    void Install(int index, TPoint hotSpot) { SetScreenCursor(index, FBitmap.get(), hotSpot); }

private:
    std::unique_ptr<TBitmap> FBitmap;
};

void LoadCursors() {
    {
        TCursorPicture p;  // a cross: what is dropped here goes away
        for (int i = 0; i < 13; ++i) {
            p.Fill(8 + i, 8 + i, 11 + i, 9 + i, clBlack);
            p.Fill(20 - i, 8 + i, 23 - i, 9 + i, clBlack);
        }
        p.Install(crdxTLDelete, {15, 15});
    }
    struct Scroll {
        int index;
        bool up, right, down, left;
    };
    const Scroll scrolls[] = {
        {crdxTLFullScroll, true, true, true, true},
        {crdxTLHorScroll, false, true, false, true},
        {crdxTLVerScroll, true, false, true, false},
        {crdxTLUpScroll, true, false, false, false},
        {crdxTLRightScroll, false, true, false, false},
        {crdxTLDownScroll, false, false, true, false},
        {crdxTLLeftScroll, false, false, false, true},
    };
    for (const Scroll& s : scrolls) {
        TCursorPicture p;
        p.Origin();
        if (s.up) p.Arrow(16, 3, 0, -1);
        if (s.right) p.Arrow(28, 16, 1, 0);
        if (s.down) p.Arrow(16, 28, 0, 1);
        if (s.left) p.Arrow(3, 16, -1, 0);
        p.Install(s.index, {16, 16});
    }
    {
        TCursorPicture p;
        p.Pointer();
        p.CopyBox(12, 14);
        p.Install(crdxTLDragCopy, {0, 0});
    }
    {
        TCursorPicture p;
        p.Pointer();
        p.CopyBox(15, 17);
        p.CopyBox(12, 14);
        p.Install(crdxTLMultiDragCopy, {0, 0});
    }
}

}  // namespace

void dxTLStartup() {
    TUnit& u = Unit();
    if (u.UseCount++ > 0) return;
    RegisterClasses({TdxTreeListColumn::StaticClass(), TdxTreeListMaskColumn::StaticClass()});
    LoadCursors();
    u.Customize = dxTLLoadStr(dxSCustomize);
    u.Bands = dxTLLoadStr(dxSBands);
    u.Headers = dxTLLoadStr(dxSHeaders);
}

void dxTLShutdown() {
    TUnit& u = Unit();
    if (u.UseCount == 0) return;
    if (--u.UseCount > 0) return;
    // The cursors stay in the screen's table to the end of the process (it can only be filled);
    // the next start-up draws them again.
    u.Customize.clear();
    u.Bands.clear();
    u.Headers.clear();
}

bool dxTLStarted() { return Unit().UseCount > 0; }

TCanvas& dxTLMeasureCanvas() {
    static TCanvas* const canvas = new TCanvas;
    return *canvas;
}
