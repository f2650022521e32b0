#pragma once
// A shown form holding a column-owning tree list (Grid) whose selection is kept in a set and
// whose indicator shows the arrow at the focused row; helpers build columns and rows, grab the
// control and read a pixel as 0x00BBGGRR. Pictures for looking at go to $KAROMIL_SHOT_DIR.

#include <gtest/gtest.h>

#include <QtGui/QImage>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "grid/treelist/dxTLControl.h"
#include "platform/gui/Forms.h"
#include "platform/gui/TestKit.h"

namespace tltest {

class TPaintTreeList : public TCustomdxTreeListControl {
public:
    using inherited = TCustomdxTreeListControl;
    explicit TPaintTreeList(TComponent* owner) : TCustomdxTreeListControl(owner) {}

    std::vector<TdxTreeListNode*> Selection;
    int DropDownState = 0;  // every header's drop-down button state

    int GetIndicatorKind(TdxTreeListNode* node) override { return node == GetFocusedNode() ? 1 : 0; }
    int GetHeaderDropDownButtonState(int header) override { return (void)header, DropDownState; }
    int GetSelectedCount() override { return int(Selection.size()); }
    TdxTreeListNode* GetSelectedNode(int index) override { return Selection.at(size_t(index)); }
    bool IsNodeSelected(TdxTreeListNode* node) override {
        return std::find(Selection.begin(), Selection.end(), node) != Selection.end();
    }
    void SetNodeSelected(TdxTreeListNode* node, bool value) override {
        auto it = std::find(Selection.begin(), Selection.end(), node);
        if (value && it == Selection.end()) Selection.push_back(node);
        if (!value && it != Selection.end()) Selection.erase(it);
    }
    void ClearSelection() override { Selection.clear(); }
};

class PaintFixture : public ::testing::Test {
protected:
    void SetUp() override {
        TestKit::EnsureApplication();
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBounds(40, 40, 560, 360);
        Grid = new TPaintTreeList(Form.get());
        Grid->SetParent(Form.get());
        Grid->SetBounds(0, 0, 520, 300);
        Grid->BorderStyle = bsNone;
    }
    void TearDown() override {
        Form.reset();
        TestKit::ProcessEvents();
    }

    TdxTreeListColumn* Column(const std::string& caption, int width = 100, int band = 0) {
        TdxTreeListColumn* c = Grid->CreateColumn(Form.get());
        c->SetCaption(caption);
        c->SetWidth(width);
        c->SetBandIndex(band);
        return c;
    }
    // A root row (or a child of parent) with one string per column.
    TdxTreeListNode* Row(const std::vector<std::string>& cells, TdxTreeListNode* parent = nullptr) {
        TdxTreeListNode* n = parent ? parent->AddChild() : Grid->Add();
        for (size_t i = 0; i < cells.size(); ++i) n->SetStrings(int(i), cells[i]);
        return n;
    }
    void Show(bool focus = true) {
        TestKit::ShowAndActivate(Form.get());
        if (focus) Grid->SetFocus();
        TestKit::ProcessEvents();
    }
    QImage Shot() { return TestKit::Grab(Grid); }
    static TColor Pixel(const QImage& image, int x, int y) {
        const QRgb c = image.pixel(x, y);
        return RGB(qRed(c), qGreen(c), qBlue(c));
    }
    void Save(const QImage& image, const std::string& name) {
        const char* dir = std::getenv("KAROMIL_SHOT_DIR");
        if (dir) image.save(QString::fromStdString(std::string(dir) + "/" + name));
    }
    // The cell rectangle of a node's visible column.
    TRect Cell(TdxTreeListNode* node, int visibleColumn) {
        TRect r;
        Grid->GetCellRect(node, visibleColumn, r);
        return r;
    }
    static TPoint Centre(const TRect& r) { return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }
    // The layout as the grid paints it; the caller frees it (Grid->FreeDrawInfo).
    TdxTreeListDrawInfo Info() {
        TdxTreeListDrawInfo info;
        Grid->CalcDrawInfo(info);
        return info;
    }
    // A header's (by absolute index) or a band's rectangle as last laid out.
    TRect HeaderRect(int header) {
        TdxTreeListDrawInfo info = Info();
        TRect r;
        for (const auto& h : info.Headers)
            if (h.AbsoluteIndex == header) r = h.Rect;
        Grid->FreeDrawInfo(info);
        return r;
    }
    TRect BandRect(int band) {
        TdxTreeListDrawInfo info = Info();
        TRect r;
        for (const auto& b : info.Bands)
            if (b.BandIndex == band) r = b.Rect;
        Grid->FreeDrawInfo(info);
        return r;
    }

    std::unique_ptr<TForm> Form;
    TPaintTreeList* Grid = nullptr;
};

}  // namespace tltest
