// The buttons a grid cell paints without an editor: the drop-down, date, button and spin kinds
// show theirs in the cells their ShowButtonStyle names while the grid shows buttons in every
// cell, and nowhere without that option. Read from the painted pixels of the button strip at
// each cell's right edge. The picture goes to $KAROMIL_SHOT_DIR for looking at.

#include <gtest/gtest.h>

#include <QtGui/QImage>

#include <string>
#include <vector>

#include "tests/grid/dbgrid/ColumnKindsFixture.h"
#include "platform/gui/Messages.h"

namespace kindtest {
namespace {

class CellButtons : public KindsFixture {
protected:
    void SetUp() override {
        KindsFixture::SetUp();
        Open(Backend::Memory);
        Form->SetBounds(0, 0, 560, 200);
        Grid->SetBounds(0, 0, 540, 150);
        AddColumn(TdxDBGridMaskColumn::StaticClass(), "ID")->SetWidth(40);
        struct Kind {
            TClass Column;
            const char* Field;
        };
        const Kind kinds[] = {{TdxDBGridPickColumn::StaticClass(), "Volba"},
            {TdxDBGridDateColumn::StaticClass(), "Datum"}, {TdxDBGridButtonColumn::StaticClass(), "Odkaz"},
            {TdxDBGridSpinColumn::StaticClass(), "Pocet"}};
        for (const Kind& k : kinds) {
            TdxDBTreeListColumn* c = AddColumn(k.Column, k.Field);
            c->SetWidth(110);
            Columns.push_back(c);
        }
        Bind();
        TestKit::ShowAndActivate(Form.get());
        Grid->SetFocus();
        Grid->SetFocusedNode(Grid->Items(0));
        Grid->SetFocusedColumn(0);
    }
    void SetAlways(bool on) {
        const uint32_t view = Grid->GetOptionsView();
        Grid->SetOptionsView(on ? view | dxSet({edgoShowButtonAlways}) : view & ~dxSet({edgoShowButtonAlways}));
    }
    void SetStyle(TdxShowButtonStyle style) {
        for (TdxDBTreeListColumn* c : Columns) {
            if (auto* d = dynamic_cast<TdxDBTreeListDropDownColumn*>(c)) d->SetShowButtonStyle(style);
            if (auto* s = dynamic_cast<TdxDBTreeListSpinColumn*>(c)) s->SetShowButtonStyle(style);
        }
    }
    QImage Shot() {
        Grid->Invalidate();
        TestKit::ProcessEvents();
        return TestKit::Grab(Grid);
    }
    // Button-face pixels in the button strip at the cell's right edge (a scroll bar wide), and
    // whether a button-text pixel (the arrow, the dots, or the cell's own text) lies in it.
    struct Strip {
        int Face = 0;
        bool Symbol = false;
    };
    Strip ButtonStrip(const QImage& shot, int row, int column) {
        TRect r;
        Grid->GetCellRect(Grid->Items(row), column, r);
        const QRgb face = ColorToQRgb(clBtnFace), text = ColorToQRgb(clBtnText);
        Strip s;
        for (int x = r.Right - GetSystemMetrics(SM_CXVSCROLL) + 2; x < r.Right - 2; ++x)
            for (int y = r.Top + 2; y < r.Bottom - 2; ++y) {
                const QRgb p = shot.pixel(x, y) & 0xFFFFFFu;
                s.Face += p == (face & 0xFFFFFFu) ? 1 : 0;
                s.Symbol = s.Symbol || p == (text & 0xFFFFFFu);
            }
        return s;
    }
    static QRgb ColorToQRgb(TColor c) {
        const TColor rgb = ColorToRGB(c);
        return qRgb(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
    }
    std::vector<TdxDBTreeListColumn*> Columns;
};

TEST_F(CellButtons, CellsPaintTheirButtonsWhereTheStyleShowsThem) {
    struct Case {
        bool Always;
        TdxShowButtonStyle Style;
        bool FocusedRow, OtherRow;
    };
    const Case cases[] = {
        {true, sbDefault, true, false},
        {true, sbAlways, true, true},
        {true, sbNone, false, false},
        {false, sbDefault, false, false},
        {false, sbAlways, false, false},
    };
    for (const Case& k : cases) {
        SetAlways(k.Always);
        SetStyle(k.Style);
        const QImage shot = Shot();
        if (const char* dir = std::getenv("KAROMIL_SHOT_DIR"); dir && *dir && k.Always && k.Style == sbDefault)
            shot.save(QString::fromStdString(std::string(dir) + "/cell_buttons.png"));
        for (size_t i = 0; i < Columns.size(); ++i) {
            SCOPED_TRACE(std::string(Columns[i]->ClassName()) + " always " + std::to_string(k.Always) + " style " +
                std::to_string(int(k.Style)));
            const Strip focused = ButtonStrip(shot, 0, int(i) + 1), other = ButtonStrip(shot, 1, int(i) + 1);
            EXPECT_EQ(focused.Face > 20, k.FocusedRow) << focused.Face;
            EXPECT_EQ(other.Face > 20, k.OtherRow) << other.Face;
            // The symbol's colour is the text's too, so it only tells where a button is.
            EXPECT_TRUE(focused.Symbol || !k.FocusedRow);
            EXPECT_TRUE(other.Symbol || !k.OtherRow);
        }
    }
}

TEST_F(CellButtons, TheButtonsMoveWithTheFocusedRow) {
    SetAlways(true);
    SetStyle(sbDefault);
    Shot();
    Grid->SetFocusedNode(Grid->Items(1));
    TestKit::ProcessEvents();
    const QImage shot = TestKit::Grab(Grid);
    for (size_t i = 0; i < Columns.size(); ++i) {
        SCOPED_TRACE(Columns[i]->ClassName());
        EXPECT_LE(ButtonStrip(shot, 0, int(i) + 1).Face, 20);
        EXPECT_GT(ButtonStrip(shot, 1, int(i) + 1).Face, 20);
    }
}

}  // namespace
}  // namespace kindtest
