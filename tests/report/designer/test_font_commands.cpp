// The designer's font commands as an author uses them: the underline button drawn on the design
// page, in the preview and in a PDF export; the font-name list chosen from with the mouse, opened
// below its box or above it; the font dialog starting from the object's own font.
#include <QtGui/QGlyphRun>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QRawFont>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>

#include <climits>
#include <cmath>
#include <functional>
#include <map>

#include "platform/gui/FontDialog.h"
#include "platform/gui/StdCtrls.h"
#include "platform/settings/Registry.h"
#include "report/core/frxBands.h"
#include "report/core/frxMemoView.h"
#include "report/core/frxPreviewPages.h"
#include "report/core/frxReportPage.h"
#include "report/core/frxWindowPlugins.h"
#include "report/designer/frxDesignerTools.h"
#include "report/output/frxCtrls.h"
#include "report/output/frxExportPDF.h"
#include "report/output/frxPreview.h"
#include "report/output/frxPreviewForm.h"
#include "report/output/frxPreviewWorkspace.h"
#include "tests/report/designer/DesignerFixture.h"
#include "tests/report/output/PdfTestUtil.h"

namespace {

// Where red ink lies in a picture: its horizontal extent and the longest unbroken run of it
// along one row. The text under test is red, so that nothing else on a page (grid, frames,
// handles, the page's edge) counts.
struct TRedInk {
    int Left = INT_MAX, Right = -1, Longest = 0;
    int Width() const { return Right - Left + 1; }
    // A stroke under the word: one row holds red ink along most of the word's width.
    bool Underlined() const { return Width() > 20 && Longest * 10 >= Width() * 8; }
};
bool Red(QRgb c) { return qRed(c) > 150 && qGreen(c) < 110 && qBlue(c) < 110; }
TRedInk RedInk(const QImage& image, QRect area) {
    area = area.intersected(image.rect());
    TRedInk ink;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        int run = 0;
        for (int x = area.left(); x <= area.right(); ++x) {
            if (!Red(image.pixel(x, y))) {
                run = 0;
                continue;
            }
            ink.Left = std::min(ink.Left, x);
            ink.Right = std::max(ink.Right, x);
            ink.Longest = std::max(ink.Longest, ++run);
        }
    }
    return ink;
}

// How much red covers each pixel, cut to where there is any: the red text's own picture,
// whatever else (grid, frames, handles) is drawn around it.
struct TInkMap {
    int W = 0, H = 0;
    std::vector<int> V;
    int At(int x, int y) const { return x < 0 || y < 0 || x >= W || y >= H ? 0 : V[size_t(y * W + x)]; }
};
TInkMap CutToInk(QRect area, const std::function<int(int, int)>& ink) {
    // Faint fringes say little about a face and differ most between renderers.
    constexpr int kFaint = 48;
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (ink(x, y) > kFaint) box |= QRect(x, y, 1, 1);
    TInkMap m;
    if (box.isEmpty()) return m;
    m.W = box.width();
    m.H = box.height();
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) m.V.push_back(ink(x, y));
    return m;
}
TInkMap RedInkMap(const QImage& image, QRect area) {
    return CutToInk(area.intersected(image.rect()), [&](int x, int y) {
        const QRgb c = image.pixel(x, y);
        return std::max(0, qRed(c) - std::max(qGreen(c), qBlue(c)));
    });
}

// A face by its own file, as the font configuration finds it for the family.
struct TFaceFile {
    std::string File, Families;
};
TFaceFile FaceFileOf(const std::string& family) {
    const std::string out = pdftest::Run("fc-match -f '%{file}\n%{family}' '" + family + "'");
    const size_t cut = out.find('\n');
    if (cut == std::string::npos) return {};
    return {out.substr(0, cut), out.substr(cut + 1)};
}

// The text drawn black on white with the glyphs of a font file at a pixel size, advances
// rounded to whole pixels as the canvas rounds them; empty when the face lacks a character.
TInkMap FaceInkMap(const std::string& file, int pixels, const std::string& text) {
    const QRawFont raw(QString::fromStdString(file), pixels, QFont::PreferNoHinting);
    if (!raw.isValid()) return {};
    QList<quint32> glyphs;
    QList<QPointF> at;
    double x = 4;
    const double baseline = std::ceil(raw.ascent()) + 4;
    for (const QChar ch : QString::fromStdString(text)) {
        const QList<quint32> g = raw.glyphIndexesForString(QString(ch));
        if (g.isEmpty() || g[0] == 0) return {};
        glyphs += g[0];
        at += QPointF(x, baseline);
        QPointF advance;
        raw.advancesForGlyphIndexes(&g[0], &advance, 1, QRawFont::SeparateAdvances | QRawFont::UseDesignMetrics);
        x += std::floor(advance.x() + 0.5);
    }
    QImage image(int(x) + 8, int(baseline + raw.descent()) + 8, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(at);
    QPainter p(&image);
    p.setPen(Qt::black);
    p.drawGlyphRun(QPointF(0, 0), run);
    p.end();
    return CutToInk(image.rect(), [&](int x, int y) { return 255 - qGreen(image.pixel(x, y)); });
}

// How unlike two ink pictures are: 0 the same, 1 nothing in common; the best of the shifts by
// a pixel, as two renderers may place a glyph a pixel apart.
double Unlike(const TInkMap& a, const TInkMap& b) {
    double total = 0;
    for (int v : a.V) total += v;
    for (int v : b.V) total += v;
    if (total == 0) return 1;
    double best = 1;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            double diff = 0;
            for (int y = std::min(0, dy); y < std::max(a.H, b.H + dy); ++y)
                for (int x = std::min(0, dx); x < std::max(a.W, b.W + dx); ++x)
                    diff += std::abs(a.At(x, y) - b.At(x - dx, y - dy));
            best = std::min(best, diff / total);
        }
    return best;
}

// Two faces drawing a text this much alike draw it with the same glyphs; the most alike of
// different designs here (Liberation Serif and Nimbus Roman) are about 0.18 apart.
constexpr double kSameGlyphs = 0.05;

// The face among the references whose glyphs the drawn ink is most like; how unlike the own
// face and the nearest are goes to the message.
std::string NearestFace(
    const TInkMap& drawn, const std::map<std::string, TInkMap>& faces, const std::string& own, std::string& message) {
    std::string nearest;
    double best = 2;
    for (const auto& [name, ink] : faces) {
        const double d = Unlike(drawn, ink);
        if (d < best) {
            best = d;
            nearest = name;
        }
    }
    // A face that draws these letters with the same glyphs as the own one (a math face on a
    // text face's letters) is no other face.
    const double nearestToOwn = faces.count(own) && faces.count(nearest) ? Unlike(faces.at(nearest), faces.at(own)) : 1;
    if (nearestToOwn < kSameGlyphs) nearest = own;
    message = "drawn " + std::to_string(drawn.W) + "x" + std::to_string(drawn.H) + ", unlike " + own + " " +
        std::to_string(faces.count(own) ? Unlike(drawn, faces.at(own)) : 1.0) + ", nearest " + nearest + " " +
        std::to_string(best) + " (whose glyphs are unlike the own face's " + std::to_string(nearestToOwn) + ")";
    return nearest;
}

class FontCommands : public DesignerTest {
protected:
    // The preview window as the program has it, and the recently used faces in this test's
    // own settings folder.
    FontCommands() {
        frxRegisterPreview();
        const char* old = getenv("XDG_CONFIG_HOME");
        OldConfig = old ? old : "";
        setenv("XDG_CONFIG_HOME", Settings.Path.c_str(), 1);
    }
    ~FontCommands() override {
        Form.reset();
        frxPreviewWindow() = nullptr;
        frxPreviewWindowMessage() = nullptr;
        if (OldConfig.empty()) unsetenv("XDG_CONFIG_HOME");
        else setenv("XDG_CONFIG_HOME", OldConfig.c_str(), 1);
    }
    std::string OldConfig;
    // A page with a title band holding one red memo in Times New Roman; with a text, the memo
    // holds that text at that size, wide and high enough for any face.
    void OpenPage(const char* text = nullptr, int size = 20) {
        if (!Report.FindObject("Memo1")) {
            auto* page = AddPage("Page1");
            page->SetDefaults();
            auto* band = new TfrxReportTitle(page);
            band->SetName("ReportTitle1");
            band->SetBounds(0, 40, 700, 80);
            auto* m = new TfrxMemoView(band);
            m->SetName("Memo1");
            m->SetBounds(100, 10, 240, 40);
            m->SetText("Vysvědčení");
        }
        memo = static_cast<TfrxMemoView*>(Report.FindObject("Memo1"));
        memo->GetFont()->SetName("Times New Roman");
        memo->GetFont()->SetSize(size);
        if (text) {
            // High enough for the tallest line of any face (a math face's is three ems).
            memo->SetText(text);
            memo->SetBounds(100, 6, 400, 140);
            memo->GetParent()->SetHeight(160);
        }
        memo->GetFont()->SetStyle({});
        memo->GetFont()->SetColor(clRed);
        Open();
        TestKit::ShowAndActivate(Form.get());
        Form->SetWindowState(wsNormal);
        Form->SetBounds(0, 0, 1280, 800);
        TestKit::ProcessEvents();
    }
    void ClickMemo() {
        // A preview run stores the report and loads it back: the memo is a new object then.
        const double s = Form->Workspace->GetScale();
        memo = static_cast<TfrxMemoView*>(Report.FindObject("Memo1"));
        const TPoint p{int(std::lround((memo->GetAbsLeft() + 20) * s)), int(std::lround((memo->GetAbsTop() + 20) * s))};
        TestKit::Click(Form->Workspace, p);
        TestKit::ProcessEvents();
    }
    static void Press(TControl* c) {
        ASSERT_TRUE(c->GetVisible() && c->GetEnabled()) << c->GetName();
        TestKit::Click(c, {c->GetWidth() / 2, c->GetHeight() / 2});
        TestKit::ProcessEvents();
    }
    // The memo's own area on the design surface.
    TRedInk OnDesignPage() {
        memo = static_cast<TfrxMemoView*>(Report.FindObject("Memo1"));
        Form->Workspace->Repaint();
        const double s = Form->Workspace->GetScale();
        const QRect area(int(memo->GetAbsLeft() * s), int(memo->GetAbsTop() * s), int(memo->GetWidth() * s),
            int(memo->GetHeight() * s));
        return RedInk(TestKit::Grab(Form->Workspace), area);
    }
    // The designer's preview button: the preview window's page, and that run exported to a PDF
    // rendered at 96 dpi. Only the memo is red on either.
    void PreviewAndExport(TRedInk& previewed, TRedInk& exported) {
        QImage page, pdf;
        PreviewAndExport(page, pdf);
        previewed = RedInk(page, page.rect());
        if (!pdf.isNull()) exported = RedInk(pdf, pdf.rect());
    }
    void PreviewAndExport(QImage& previewed, QImage& exported) {
        bool shown = false;
        SetShowModalHook([&](TCustomForm* form) {
            auto* window = dynamic_cast<TfrxPreviewForm*>(form);
            if (!window) {
                form->SetModalResult(mrCancel);
                return;
            }
            shown = true;
            TfrxPreview* preview = window->Preview();
            // The window shows while its run fills it: the page is there once the run is over.
            EXPECT_TRUE(TestKit::WaitFor([&] { return !preview->Running && Report.PreviewPages()->GetCount() > 0; }));
            preview->SetZoom(1);
            TestKit::ProcessEvents();
            previewed = TestKit::Grab(preview->Workspace());
            if (pdftest::HaveTool("pdftoppm")) {
                pdftest::TempDir dir;
                TfrxPDFExport e(nullptr);
                e.SetShowDialog(false);
                e.SetFileName(dir.File("karta.pdf"));
                EXPECT_TRUE(Report.PreviewPages()->Export(&e));
                pdftest::Run(
                    "pdftoppm -r 96 -png -f 1 -l 1 -singlefile " + dir.File("karta.pdf") + " " + dir.File("karta"));
                exported = QImage(QString::fromStdString(dir.File("karta.png")));
                EXPECT_FALSE(exported.isNull());
            }
            form->SetModalResult(mrCancel);
        });
        Press(Form->PreviewB);
        SetShowModalHook({});
        EXPECT_TRUE(shown) << "the preview window";
    }
    TfrxMemoView* memo = nullptr;
};

TEST_F(FontCommands, UnderlineButtonUnderlinesTheWordOnThePageInThePreviewAndInThePdf) {
    OpenPage();
    ClickMemo();
    const TRedInk plain = OnDesignPage();
    ASSERT_GT(plain.Width(), 60) << "the word is drawn";
    EXPECT_FALSE(plain.Underlined()) << plain.Longest << " of " << plain.Width();
    Press(Form->UnderlineB);
    ASSERT_TRUE(memo->GetFont()->GetStyle().Contains(fsUnderline));
    EXPECT_TRUE(Form->UnderlineB->GetDown());
    const TRedInk designed = OnDesignPage();
    EXPECT_TRUE(designed.Underlined()) << "design page: " << designed.Longest << " of " << designed.Width();

    TRedInk previewed, exported;
    PreviewAndExport(previewed, exported);
    ASSERT_GT(previewed.Width(), 60) << "the word is in the preview";
    EXPECT_TRUE(previewed.Underlined()) << "preview: " << previewed.Longest << " of " << previewed.Width();
    if (!pdftest::HaveTool("pdftoppm")) GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    ASSERT_GT(exported.Width(), 60) << "the word is in the PDF";
    EXPECT_TRUE(exported.Underlined()) << "PDF: " << exported.Longest << " of " << exported.Width();

    // The button again takes the stroke away everywhere.
    ClickMemo();
    Press(Form->UnderlineB);
    EXPECT_FALSE(memo->GetFont()->GetStyle().Contains(fsUnderline));
    EXPECT_FALSE(OnDesignPage().Underlined());
    PreviewAndExport(previewed, exported);
    EXPECT_FALSE(previewed.Underlined());
    EXPECT_FALSE(exported.Underlined());
}

// The font-name list chosen from with the mouse, opened below the box and, near the screen's
// bottom, above it: the face clicked becomes the object's, whether the object's face was the
// first recently used one or not.
TEST_F(FontCommands, AFaceClickedInTheOpenedListBecomesTheObjectsFaceBelowOrAboveTheBox) {
    struct Case {
        const char* Name;
        bool Upward;
    };
    for (const Case& k : {Case{"below the box", false}, Case{"above the box", true}}) {
        SCOPED_TRACE(k.Name);
        {
            TRegistry reg;
            ASSERT_TRUE(reg.OpenKey(frxDefaultMRUKey, true));
            reg.WriteString("Font0", "DejaVu Sans");
            reg.WriteInteger("FontType0", TRUETYPE_FONTTYPE);
            reg.WriteString("Font1", "Liberation Sans");
            reg.WriteInteger("FontType1", TRUETYPE_FONTTYPE);
            for (const char* n : {"2", "3", "4"}) {
                reg.WriteString(std::string("Font") + n, "");
                reg.WriteInteger(std::string("FontType") + n, 0);
            }
        }
        OpenPage();
        if (k.Upward) Form->SetBounds(0, Screen->Height() - 110, 1280, 800);
        TestKit::ProcessEvents();
        ClickMemo();
        TfrxFontComboBox* box = Form->FontNameCB;
        TStrings* faces = box->GetItems();
        ASSERT_EQ(box->LastMRUIndex(), 1);
        ASSERT_EQ(box->GetText(), "Times New Roman");
        const int own = box->GetItemIndex();
        ASSERT_GT(own, 4);
        auto list = [&] { return qobject_cast<QComboBox*>(box->WidgetIfMade())->view(); };

        // The object's face is not the first recent one: the list opens on it.
        TestKit::SystemClick(box, {box->GetWidth() / 2, box->GetHeight() / 2});
        TestKit::ProcessEvents();
        ASSERT_TRUE(box->GetDroppedDown());
        EXPECT_EQ(box->DropsUpward(), k.Upward);
        const TPoint boxTop = box->ClientToScreen(Point(0, 0));
        const TRect first = TestKit::OpenListRow(box, list()->indexAt(QPoint(2, 2)).row());
        if (k.Upward) EXPECT_LT(first.Top, boxTop.Y) << "the list lies above the box";
        else EXPECT_GE(first.Top, boxTop.Y + box->GetHeight()) << "the list lies below the box";
        EXPECT_EQ(list()->currentIndex().row(), own) << "the highlight is on the object's face";
        EXPECT_EQ(box->GetText(), "Times New Roman");
        ASSERT_TRUE(box->Preview()->Active());
        EXPECT_EQ(box->Preview()->FontName(), "Times New Roman");
        const int neighbour = own - 1;
        const std::string chosen = faces->Strings(neighbour);
        ASSERT_TRUE(TestKit::SystemClickOpenListRow(box, neighbour)) << "row " << neighbour << " is shown";
        EXPECT_FALSE(box->GetDroppedDown());
        EXPECT_FALSE(box->Preview()->Active());
        EXPECT_EQ(memo->GetFont()->GetName(), chosen);
        EXPECT_EQ(box->GetText(), chosen);
        EXPECT_EQ(faces->Strings(0), chosen) << "first among the recent faces";
        EXPECT_TRUE(Form->Modified);

        // Now the object's face is the first recent one: the list opens on the top; a face
        // further down is taken as well.
        ASSERT_EQ(box->GetItemIndex(), 0);
        TestKit::SystemClick(box, {box->GetWidth() / 2, box->GetHeight() / 2});
        TestKit::ProcessEvents();
        ASSERT_TRUE(box->GetDroppedDown());
        EXPECT_EQ(list()->currentIndex().row(), 0);
        const int lower = box->LastMRUIndex() + 3;
        const std::string second = faces->Strings(lower);
        ASSERT_TRUE(TestKit::SystemClickOpenListRow(box, lower));
        EXPECT_EQ(memo->GetFont()->GetName(), second);
        EXPECT_EQ(box->GetText(), second);

        // Escape leaves the object's face as it was, and the box showing it.
        TestKit::SystemClick(box, {box->GetWidth() / 2, box->GetHeight() / 2});
        TestKit::ProcessEvents();
        ASSERT_TRUE(box->GetDroppedDown());
        TestKit::Key(Qt::Key_Down);
        TestKit::Key(Qt::Key_Escape);
        TestKit::ProcessEvents();
        EXPECT_FALSE(box->GetDroppedDown());
        EXPECT_EQ(memo->GetFont()->GetName(), second);
        EXPECT_EQ(box->GetText(), second);
        Form.reset();
    }
}

// The font dialog starts from the selected object's own face, style and size; OK untouched
// leaves the font as it was, and what is changed in its lists and boxes is what the object gets.
TEST_F(FontCommands, FontDialogStartsFromTheObjectsFontAndGivesBackWhatIsChosen) {
    OpenPage();
    SetDialogHook({});  // the dialog itself, not an answer for it
    struct Case {
        const char* Name;
        TFontStyles Style;
        int Size;
        const char* StyleRow;
    };
    const Case cases[] = {
        {"obyčejné", {}, 20, "Obyčejné"},
        {"tučná kurzíva, podtržené", {fsBold, fsItalic, fsUnderline}, 11, "Tučná kurzíva"},
        {"kurzíva", {fsItalic}, 9, "Kurzíva"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        memo = static_cast<TfrxMemoView*>(Report.FindObject("Memo1"));
        memo->GetFont()->SetName("Times New Roman");
        memo->GetFont()->SetStyle(k.Style);
        memo->GetFont()->SetSize(k.Size);
        ClickMemo();
        bool shown = false;
        SetShowModalHook([&](TCustomForm* form) {
            auto* dialog = dynamic_cast<TFontDialogForm*>(form);
            ASSERT_NE(dialog, nullptr) << form->ClassName();
            shown = true;
            EXPECT_EQ(dialog->FaceE->GetText(), "Times New Roman");
            ASSERT_GE(dialog->FaceLB->GetItemIndex(), 0);
            EXPECT_EQ(dialog->FaceLB->GetItems()->Strings(dialog->FaceLB->GetItemIndex()), "Times New Roman");
            EXPECT_EQ(dialog->StyleE->GetText(), k.StyleRow);
            EXPECT_EQ(dialog->StyleLB->GetItems()->Strings(dialog->StyleLB->GetItemIndex()), k.StyleRow);
            EXPECT_EQ(dialog->SizeE->GetText(), std::to_string(k.Size));
            EXPECT_EQ(dialog->UnderlineCB->GetChecked(), k.Style.Contains(fsUnderline));
            EXPECT_FALSE(dialog->StrikeOutCB->GetChecked());
            Press(dialog->OKB);
        });
        Press(Form->FontB);
        SetShowModalHook({});
        EXPECT_TRUE(shown) << (Boxes.empty() ? std::string() : Boxes.back());
        TFont* font = memo->GetFont();
        EXPECT_EQ(font->GetName(), "Times New Roman");
        EXPECT_EQ(font->GetStyle(), k.Style);
        EXPECT_EQ(font->GetSize(), k.Size);
        EXPECT_EQ(font->GetColor(), clRed);
    }

    // A face, a style, a size and the underline chosen with the mouse; Storno changes nothing.
    std::string face;
    SetShowModalHook([&](TCustomForm* form) {
        auto* dialog = static_cast<TFontDialogForm*>(form);
        auto clickRow = [](TListBox* list, int row) {
            const TRect r = list->ItemRect(row);
            TestKit::Click(list, {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
            TestKit::ProcessEvents();
        };
        const int neighbour = dialog->FaceLB->GetItemIndex() - 1;
        face = dialog->FaceLB->GetItems()->Strings(neighbour);
        clickRow(dialog->FaceLB, neighbour);
        EXPECT_EQ(dialog->FaceE->GetText(), face);
        clickRow(dialog->StyleLB, 2);
        EXPECT_EQ(dialog->StyleE->GetText(), "Tučné");
        clickRow(dialog->SizeLB, dialog->SizeLB->GetItems()->IndexOf("14"));
        EXPECT_EQ(dialog->SizeE->GetText(), "14");
        Press(dialog->StrikeOutCB);
        Press(dialog->OKB);
    });
    Press(Form->FontB);
    TFont* font = memo->GetFont();
    EXPECT_EQ(font->GetName(), face);
    EXPECT_EQ(font->GetStyle(), TFontStyles({fsBold, fsStrikeOut}));
    EXPECT_EQ(font->GetSize(), 14);
    SetShowModalHook([&](TCustomForm* form) {
        auto* dialog = static_cast<TFontDialogForm*>(form);
        Press(dialog->UnderlineCB);
        Press(dialog->CancelB);
    });
    Press(Form->FontB);
    SetShowModalHook({});
    EXPECT_EQ(memo->GetFont()->GetStyle(), TFontStyles({fsBold, fsStrikeOut}));
}

// Every family of the font-name list, chosen with the mouse in the opened list, is drawn in its
// own face (told by the face's own glyphs drawn from its file) on the design page, in the
// preview and in a PDF export; and a template storing a family under a foundry's name, as an
// older list offered it, draws that family.
TEST_F(FontCommands, EveryFaceOfTheListIsDrawnInItsOwnFaceOnThePageInThePreviewAndInThePdf) {
    const char* const kText = "RaGQt1g";
    const int kPixels = 32;  // 24 points at 96 dpi
    OpenPage(kText, 24);
    // The design page at its own scale, the preview at 100 %, the PDF at 96 dpi.
    const double scale = Form->Workspace->GetScale();
    const int pagePixels = int(std::lround(kPixels * scale));
    ClickMemo();
    TfrxFontComboBox* box = Form->FontNameCB;
    TStrings* rows = box->GetItems();
    std::vector<std::string> families;
    for (int i = box->LastMRUIndex() + 1; i < rows->Count(); ++i)
        if (FontInstalled(rows->Strings(i))) families.push_back(rows->Strings(i));  // not the stand-ins' names
    // One row per family by its own name; the URW faces are the fixture.
    for (const std::string& f : families) EXPECT_EQ(f.find(" ["), std::string::npos) << f;
    for (const char* urw : {"P052", "Nimbus Sans", "Nimbus Roman", "C059", "URW Bookman"})
        ASSERT_NE(std::find(families.begin(), families.end(), urw), families.end()) << urw;
    // A long list of a richer machine: the dependency list's faces.
    if (families.size() > 40)
        std::erase_if(families, [](const std::string& f) {
            for (const char* known :
                {"DejaVu", "Liberation", "Nimbus", "URW", "P052", "C059", "Z003", "D050000L", "Standard Symbols"})
                if (f.find(known) == 0) return false;
            return true;
        });
    std::map<std::string, TInkMap> faces, pageFaces;
    std::vector<std::string> drawable;
    for (const std::string& f : families) {
        const TFaceFile file = FaceFileOf(f);
        ASSERT_NE(file.Families.find(f), std::string::npos) << f << " is found as " << file.Families;
        TInkMap ink = FaceInkMap(file.File, kPixels, kText);
        if (ink.W == 0) continue;  // a face without these letters tells nothing by them
        faces[f] = std::move(ink);
        pageFaces[f] = FaceInkMap(file.File, pagePixels, kText);
        drawable.push_back(f);
    }
    ASSERT_GE(drawable.size(), 10u);
    const bool pdf = pdftest::HaveTool("pdftoppm");
    auto list = [&] { return qobject_cast<QComboBox*>(box->WidgetIfMade())->view(); };
    auto check = [&](const std::string& own) {
        std::string message;
        memo = static_cast<TfrxMemoView*>(Report.FindObject("Memo1"));
        const QRect area(int(memo->GetAbsLeft() * scale), int(memo->GetAbsTop() * scale), int(memo->GetWidth() * scale),
            int(memo->GetHeight() * scale));
        EXPECT_EQ(NearestFace(RedInkMap(TestKit::Grab(Form->Workspace), area), pageFaces, own, message), own)
            << "design page: " << message;
        QImage previewed, exported;
        PreviewAndExport(previewed, exported);
        EXPECT_EQ(NearestFace(RedInkMap(previewed, previewed.rect()), faces, own, message), own)
            << "preview: " << message;
        if (pdf)
            EXPECT_EQ(NearestFace(RedInkMap(exported, exported.rect()), faces, own, message), own)
                << "PDF: " << message;
    };
    for (const std::string& family : drawable) {
        SCOPED_TRACE(family);
        ClickMemo();
        TestKit::SystemClick(box, {box->GetWidth() / 2, box->GetHeight() / 2});
        TestKit::ProcessEvents();
        ASSERT_TRUE(box->GetDroppedDown());
        int row = box->LastMRUIndex() + 1;
        while (row < rows->Count() && rows->Strings(row) != family) ++row;
        ASSERT_LT(row, rows->Count());
        // The list scrolled to the row as the wheel would, and the row clicked.
        list()->scrollTo(list()->model()->index(row, 0));
        TestKit::ProcessEvents();
        ASSERT_TRUE(TestKit::SystemClickOpenListRow(box, row));
        ASSERT_FALSE(box->GetDroppedDown());
        EXPECT_EQ(box->GetText(), family);
        Form->Workspace->Repaint();
        check(family);
    }

    // A template of an older list's making: "P052 [UKWN]" stored.
    const std::string file = Settings.File("p052.fr3");
    memo = static_cast<TfrxMemoView*>(Report.FindObject("Memo1"));
    memo->GetFont()->SetName("P052 [UKWN]");
    Report.SaveToFile(file);
    Form.reset();
    Report.Clear();
    ASSERT_TRUE(Report.LoadFromFile(file));
    Open();
    TestKit::ShowAndActivate(Form.get());
    Form->SetBounds(0, 0, 1280, 800);
    TestKit::ProcessEvents();
    ClickMemo();
    EXPECT_EQ(memo->GetFont()->GetName(), "P052 [UKWN]");
    EXPECT_EQ(Form->FontNameCB->GetText(), "P052");
    Form->Workspace->Repaint();
    check("P052");
}

}  // namespace
