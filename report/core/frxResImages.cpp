// The tool-button and object-kind pictures, drawn here in simple flat shapes. Each picture is
// drawn on a fuchsia ground (the strip's transparent colour); a button's disabled twin beside
// it is the same drawing turned into light greys.

#include <functional>

#include "platform/gui/Bitmaps.h"
#include "platform/gui/Resources.h"
#include "report/core/frxPictureDrawing.h"
#include "report/core/frxRes.h"

namespace {
using namespace frxPictures;


// Draws a navy triangle in a 16-pixel tile, pointing left (tip at x + 5) or right (tip at x + 11).
// An optional bar sits on the side the tip faces, at x + 3..5 or x + 12..14. The four page-step
// buttons use the four combinations of the two flags.
void Arrow(TCanvas* c, int x, int y, bool left, bool bar) {
    if (left) Poly(c, {{x + 11, y + 3}, {x + 11, y + 12}, {x + 5, y + 8}}, clNavy);
    else Poly(c, {{x + 5, y + 3}, {x + 5, y + 12}, {x + 11, y + 8}}, clNavy);
    if (bar) Box(c, left ? x + 3 : x + 12, y + 3, left ? x + 5 : x + 14, y + 13, clNavy, clNavy);
}

// Pairs a caption with a painter that draws at a tile's top-left corner x, y. The strip and the
// caption list are both built from the same vectors, so a caption's index is its tile's index.
struct Picture {
    const char* name;
    Painter paint;
};

const std::vector<Picture>& Buttons() {
    // A function-local static is built once, on first call, and the same vector feeds both the
    // strip and the names; inserting an entry shifts the index of every later one.
    static const std::vector<Picture> k = {
        {"Tisk",
            [](TCanvas* c, int x, int y) {
                Box(c, x + 1, y + 7, x + 15, y + 13, clSilver);
                Box(c, x + 4, y + 2, x + 12, y + 7, clWhite);
                Box(c, x + 4, y + 11, x + 12, y + 15, clWhite);
            }},
        {"Otevřít",
            [](TCanvas* c, int x, int y) {
                Poly(c,
                    {{x + 1, y + 4}, {x + 6, y + 4}, {x + 7, y + 6}, {x + 14, y + 6}, {x + 14, y + 14},
                        {x + 1, y + 14}},
                    clYellow);
            }},
        {"Uložit",
            [](TCanvas* c, int x, int y) {
                Box(c, x + 1, y + 1, x + 15, y + 15, clNavy);
                Box(c, x + 4, y + 2, x + 12, y + 7, clWhite);
                Box(c, x + 5, y + 10, x + 11, y + 15, clSilver);
            }},
        {"Export",
            [](TCanvas* c, int x, int y) {
                // The sheet is moved 2 pixels left to leave room for the green arrow on the tile's
                // right half.
                Sheet(c, x - 2, y);
                Poly(c, {{x + 9, y + 6}, {x + 15, y + 10}, {x + 9, y + 14}}, clGreen);
            }},
        {"Najít", [](TCanvas* c, int x, int y) { Lens(c, x, y); }},
        {"Celá stránka", [](TCanvas* c, int x, int y) { Sheet(c, x, y); }},
        {"Šířka stránky",
            [](TCanvas* c, int x, int y) {
                Box(c, x + 1, y + 3, x + 15, y + 13, clWhite);
                Line(c, x + 3, y + 8, x + 13, y + 8, clNavy);
            }},
        {"100%",
            [](TCanvas* c, int x, int y) {
                Lens(c, x, y);
                Line(c, x + 6, y + 4, x + 6, y + 10, clBlack);
            }},
        {"Dvě stránky",
            [](TCanvas* c, int x, int y) {
                Box(c, x + 1, y + 2, x + 8, y + 14, clWhite);
                Box(c, x + 8, y + 2, x + 15, y + 14, clWhite);
            }},
        {"Okraje",
            [](TCanvas* c, int x, int y) {
                Sheet(c, x, y);
                Box(c, x + 5, y + 3, x + 11, y + 13, clWhite, clRed);
            }},
        {"Ovládání",
            [](TCanvas* c, int x, int y) {
                for (int i = 0; i < 4; ++i) Line(c, x + 2 + (i % 2) * 3, y + 3 + 3 * i, x + 14, y + 3 + 3 * i, clNavy);
            }},
        {"Přetáhnout",
            [](TCanvas* c, int x, int y) {
                Box(c, x + 3, y + 6, x + 13, y + 15, clWhite);
                // Four 2-pixel-wide boxes, one every 3 pixels (x + 3..5, 6..8, 9..11, 12..14), run
                // from y + 2 to y + 8 and are drawn over the top of the box below.
                for (int i = 0; i < 4; ++i) Box(c, x + 3 + 2 * i + i, y + 2, x + 5 + 2 * i + i, y + 8, clWhite);
            }},
        {"Nástroj zvětšení",
            [](TCanvas* c, int x, int y) {
                Lens(c, x, y);
                Line(c, x + 4, y + 6, x + 9, y + 6);
                Line(c, x + 6, y + 4, x + 6, y + 9);
            }},
        {"Přidat stránku",
            [](TCanvas* c, int x, int y) {
                Sheet(c, x, y);
                // Two 2-pixel green strokes cross near x + 11, y + 9 over the sheet's right side.
                Line(c, x + 8, y + 9, x + 15, y + 9, clGreen, 2);
                Line(c, x + 11, y + 6, x + 11, y + 13, clGreen, 2);
            }},
        {"Vymazat stránku",
            [](TCanvas* c, int x, int y) {
                Sheet(c, x, y);
                // Two 2-pixel red diagonals across a 9-pixel square form an X over the sheet.
                Line(c, x + 4, y + 4, x + 13, y + 13, clRed, 2);
                Line(c, x + 13, y + 4, x + 4, y + 13, clRed, 2);
            }},
        {"Upravit",
            [](TCanvas* c, int x, int y) {
                Sheet(c, x, y);
                Poly(c, {{x + 8, y + 13}, {x + 14, y + 5}, {x + 15, y + 6}, {x + 9, y + 14}}, clYellow);
            }},
        {"První stránka", [](TCanvas* c, int x, int y) { Arrow(c, x, y, true, true); }},
        {"Předchozí stránka", [](TCanvas* c, int x, int y) { Arrow(c, x, y, true, false); }},
        {"Další stránka", [](TCanvas* c, int x, int y) { Arrow(c, x, y, false, false); }},
        {"Poslední stránka", [](TCanvas* c, int x, int y) { Arrow(c, x, y, false, true); }},
        {"Zavřít",
            [](TCanvas* c, int x, int y) {
                Line(c, x + 3, y + 3, x + 13, y + 13, clMaroon, 2);
                Line(c, x + 13, y + 3, x + 3, y + 13, clMaroon, 2);
            }},
    };
    return k;
}

// The object pictures at the indexes the registries and the designer's objects bar use; an
// index nobody uses stays an empty tile.
const std::vector<Picture>& Objects() {
    // An immediately called lambda lets the table be filled by index rather than in list order,
    // still only once and on first use.
    static const std::vector<Picture> k = [] {
        // Shared painter: a white box with a 2-pixel navy T, drawn as a bar at y + 7 and a stem at
        // x + 11.
        auto text = [](TCanvas* c, int x, int y) {
            Box(c, x + 2, y + 3, x + 20, y + 19, clWhite);
            Line(c, x + 6, y + 7, x + 16, y + 7, clNavy, 2);
            Line(c, x + 11, y + 7, x + 11, y + 16, clNavy, 2);
        };
        // Returns a painter that writes a short mark in 7-point Arial on a white field. The mark
        // is copied into a std::string in the capture, so the painter never depends on the pointer
        // it was given.
        auto control = [](const char* mark) {
            return [mark = std::string(mark)](TCanvas* c, int x, int y) {
                Box(c, x + 2, y + 5, x + 20, y + 17, clWhite);
                c->Font()->SetName("Arial");
                c->Font()->SetSize(7);
                // A clear brush writes the mark without a background box; the solid brush is
                // restored so the next tile's boxes fill again.
                c->Brush()->SetStyle(bsClear);
                c->TextOut(x + 4, y + 6, mark);
                c->Brush()->SetStyle(bsSolid);
            };
        };
        // There are 49 slots, indexes 0 to 48, and each starts as a nameless painter that draws
        // nothing. Indexes 26 to 30 and 34 to 42 are never set, so their tiles are blank while
        // later pictures keep their places.
        std::vector<Picture> v(49, Picture{"", [](TCanvas*, int, int) {}});
        // Overwrites slot i in place; i must lie in 0..48 because the vector never grows here.
        auto set = [&v](int i, const char* name, Painter p) { v[size_t(i)] = Picture{name, std::move(p)}; };
        set(0, "Výběr", [](TCanvas* c, int x, int y) {
            Poly(c,
                {{x + 7, y + 3}, {x + 7, y + 18}, {x + 11, y + 14}, {x + 15, y + 19}, {x + 17, y + 18},
                    {x + 13, y + 13}, {x + 18, y + 13}},
                clWhite);
        });
        set(1, "Ruka", [](TCanvas* c, int x, int y) {
            Box(c, x + 5, y + 9, x + 17, y + 19, clWhite);
            for (int i = 0; i < 4; ++i) Box(c, x + 5 + 3 * i, y + 4, x + 8 + 3 * i, y + 10, clWhite);
        });
        set(2, "Text", text);
        set(3, "Obrázek", [](TCanvas* c, int x, int y) {
            Box(c, x + 2, y + 3, x + 20, y + 19, clAqua);
            Poly(c, {{x + 3, y + 18}, {x + 9, y + 10}, {x + 14, y + 18}}, clGreen);
            // Canvas ellipses fill with the current brush, so the colour is set just before the
            // sun is drawn.
            c->Brush()->SetColor(clYellow);
            c->Ellipse(x + 13, y + 5, x + 18, y + 10);
        });
        set(4, "Podreport", [](TCanvas* c, int x, int y) {
            Box(c, x + 2, y + 2, x + 16, y + 17, clWhite);
            Box(c, x + 7, y + 6, x + 20, y + 20, clWhite);
        });
        set(5, "Čára", [](TCanvas* c, int x, int y) { Line(c, x + 3, y + 11, x + 19, y + 11, clBlack, 2); });
        set(6, "Kresba", [](TCanvas* c, int x, int y) {
            Box(c, x + 3, y + 5, x + 13, y + 15, clSkyBlue);
            c->Brush()->SetColor(clYellow);
            c->Ellipse(x + 9, y + 9, x + 20, y + 20);
        });
        set(7, "Šikmá čára", [](TCanvas* c, int x, int y) { Line(c, x + 3, y + 18, x + 19, y + 4, clBlack, 2); });
        set(8, "Čtyřúhelník", [](TCanvas* c, int x, int y) { Box(c, x + 3, y + 5, x + 19, y + 17, clSkyBlue); });
        set(9, "Zaoblený čtyřúhelník", [](TCanvas* c, int x, int y) {
            c->Brush()->SetColor(clSkyBlue);
            // A 6 by 6 corner ellipse rounds the rectangle's corners.
            c->RoundRect(x + 3, y + 5, x + 19, y + 17, 6, 6);
        });
        set(10, "Elipsa", [](TCanvas* c, int x, int y) {
            c->Brush()->SetColor(clSkyBlue);
            c->Ellipse(x + 3, y + 5, x + 19, y + 17);
        });
        set(11, "Trojúhelník", [](TCanvas* c, int x, int y) {
            Poly(c, {{x + 11, y + 3}, {x + 19, y + 18}, {x + 3, y + 18}}, clSkyBlue);
        });
        set(12, "Popisek", control("Ab"));
        set(13, "Editační pole", control("ab|"));
        set(14, "Memo", control("≡"));
        set(15, "Tlačítko", [](TCanvas* c, int x, int y) {
            Box(c, x + 2, y + 6, x + 20, y + 16, clSilver);
            Line(c, x + 3, y + 15, x + 19, y + 15, clGray);
        });
        set(16, "Zaškrtávací pole", [](TCanvas* c, int x, int y) {
            Box(c, x + 5, y + 5, x + 16, y + 16, clWhite);
            Line(c, x + 7, y + 10, x + 10, y + 13, clBlack, 2);
            Line(c, x + 10, y + 13, x + 14, y + 7, clBlack, 2);
        });
        set(17, "Přepínač", [](TCanvas* c, int x, int y) {
            // A white circle spanning x + 5..17, then a black dot spanning 9..13 in its middle.
            c->Brush()->SetColor(clWhite);
            c->Ellipse(x + 5, y + 5, x + 17, y + 17);
            c->Brush()->SetColor(clBlack);
            c->Ellipse(x + 9, y + 9, x + 13, y + 13);
        });
        set(18, "Seznam", [](TCanvas* c, int x, int y) {
            Box(c, x + 3, y + 3, x + 19, y + 19, clWhite);
            for (int i = 0; i < 3; ++i) Line(c, x + 5, y + 7 + 4 * i, x + 15, y + 7 + 4 * i, clNavy);
        });
        set(19, "Rozbalovací seznam", [](TCanvas* c, int x, int y) {
            Box(c, x + 2, y + 7, x + 20, y + 15, clWhite);
            Box(c, x + 14, y + 7, x + 20, y + 15, clSilver);
        });
        set(20, "Datum", control("31"));
        set(21, "Jiné", [](TCanvas* c, int x, int y) {
            // Three navy squares 4 pixels wide at x + 3, 9 and 15, each filled and outlined in the
            // same colour.
            for (int i = 0; i < 3; ++i) Box(c, x + 3 + 6 * i, y + 9, x + 7 + 6 * i, y + 13, clNavy, clNavy);
        });
        set(22, "Lupa", [](TCanvas* c, int x, int y) { Lens(c, x + 2, y + 2, 2); });
        set(23, "Textový nástroj", [](TCanvas* c, int x, int y) {
            Line(c, x + 6, y + 5, x + 16, y + 5, clBlack, 2);
            Line(c, x + 11, y + 5, x + 11, y + 18, clBlack, 2);
        });
        set(24, "Kopírovat formát", [](TCanvas* c, int x, int y) {
            Box(c, x + 4, y + 3, x + 18, y + 9, clYellow);
            // A 2-pixel maroon handle hangs below the yellow head.
            Box(c, x + 10, y + 9, x + 12, y + 19, clMaroon, clMaroon);
        });
        set(25, "Pruh", [](TCanvas* c, int x, int y) {
            Box(c, x + 2, y + 7, x + 20, y + 15, clCream);
            Box(c, x + 2, y + 7, x + 5, y + 15, clGray);
        });
        set(31, "Diamant", [](TCanvas* c, int x, int y) {
            Poly(c, {{x + 11, y + 3}, {x + 19, y + 11}, {x + 11, y + 19}, {x + 3, y + 11}}, clSkyBlue);
        });
        set(32, "Systémový text", [](TCanvas* c, int x, int y) {
            Box(c, x + 2, y + 3, x + 20, y + 19, clCream);
            Line(c, x + 5, y + 8, x + 17, y + 8, clMaroon, 2);
            Line(c, x + 5, y + 13, x + 13, y + 13, clMaroon, 2);
        });
        set(33, "Zkosení", [](TCanvas* c, int x, int y) {
            Line(c, x + 3, y + 6, x + 19, y + 6, clGray);
            Line(c, x + 3, y + 7, x + 19, y + 7, clWhite);
        });
        set(43, "Skupina", [](TCanvas* c, int x, int y) {
            Box(c, x + 2, y + 5, x + 20, y + 19, clSilver);
            Box(c, x + 4, y + 3, x + 12, y + 7, clSilver, clSilver);
        });
        set(44, "Panel", [](TCanvas* c, int x, int y) { Box(c, x + 2, y + 4, x + 20, y + 18, clSilver); });
        set(45, "Tlačítko s obrázkem", [](TCanvas* c, int x, int y) {
            Box(c, x + 2, y + 6, x + 20, y + 16, clSilver);
            Line(c, x + 5, y + 11, x + 8, y + 14, clGreen, 2);
            Line(c, x + 8, y + 14, x + 13, y + 8, clGreen, 2);
        });
        set(46, "Rychlé tlačítko", [](TCanvas* c, int x, int y) {
            Box(c, x + 5, y + 5, x + 17, y + 17, clSilver);
            Poly(c, {{x + 9, y + 8}, {x + 9, y + 14}, {x + 14, y + 11}}, clNavy);
        });
        set(47, "Maska", control("##"));
        set(48, "Seznam se zaškrtnutím", [](TCanvas* c, int x, int y) {
            Box(c, x + 3, y + 3, x + 19, y + 19, clWhite);
            // Three small boxes stacked 5 pixels apart, at y + 5, 10 and 15, stand for the check
            // marks.
            for (int i = 0; i < 3; ++i) Box(c, x + 5, y + 5 + 5 * i, x + 9, y + 9 + 5 * i, clWhite);
        });
        return v;
    }();
    return k;
}

// Returns a factory rather than a bitmap, so the strip is painted when the factory is called, not
// at registration. tile is the square size in pixels; twins asks MakeStrip for a disabled copy
// beside each picture.
TBitmapResource Resource(int tile, const std::vector<Picture>& (*pictures)(), bool twins) {
    return [=] {
        std::vector<Painter> painters;
        // Painters are copied in list order, so tile k of the strip is picture k.
        for (const auto& p : pictures()) painters.push_back(p.paint);
        // The raw pointer from MakeStrip is wrapped so the caller owns the finished bitmap.
        return std::unique_ptr<TBitmap>(MakeStrip(tile, painters, twins));
    };
}

// Captions in strip order, for matching a name to its tile.
std::vector<std::string> Names(const std::vector<Picture>& pictures) {
    std::vector<std::string> r;
    for (const auto& p : pictures) r.emplace_back(p.name);
    return r;
}
}  // namespace

void frxRegisterCoreImages() {
    // A strip the program registered under either name beforehand is kept; only missing resources
    // get the drawn ones. Buttons use 16-pixel tiles with disabled twins, and objects use 22-pixel
    // tiles without them.
    if (!BitmapResourceExists("frxBUTTONS")) RegisterBitmapResource("frxBUTTONS", Resource(16, &Buttons, true));
    if (!BitmapResourceExists("frxOBJECTS")) RegisterBitmapResource("frxOBJECTS", Resource(22, &Objects, false));
}

const std::vector<std::string>& frxButtonImageNames() {
    // Computed once on first call, so the returned reference stays valid and unchanged for the
    // rest of the run.
    static const std::vector<std::string> k = Names(Buttons());
    return k;
}

const std::vector<std::string>& frxObjectImageNames() {
    static const std::vector<std::string> k = Names(Objects());
    return k;
}
