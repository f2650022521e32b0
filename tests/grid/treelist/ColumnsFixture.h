#pragma once
// A form (a plain component) that owns a column-owning tree list named Grid1 and its columns,
// with helpers that build columns and print the header layout as text:
//   "0:A B/C 1:D" = band 0 row 0 holds A and B, its row 1 holds C; band 1 row 0 holds D.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "grid/treelist/dxTLControl.h"

namespace tltest {

class ColumnsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Form = std::make_unique<TComponent>(nullptr);
        Form->SetName("Form1");
        Grid = new TCustomdxTreeListControl(Form.get());
        Grid->SetName("Grid1");
    }
    void TearDown() override { Form.reset(); }

    TdxTreeListColumn* Column(const std::string& caption, int band = 0, int row = 0) {
        TdxTreeListColumn* c = Grid->CreateColumn(Form.get());
        c->SetCaption(caption);
        c->SetBandIndex(band);
        c->SetRowIndex(row);
        return c;
    }
    // Bands with DefaultLayout off; each added band is visible and unfixed.
    void Bands(int count) {
        Grid->SetDefaultLayout(false);
        while (Grid->GetBands()->Count() < count) Grid->GetBands()->Add();
    }
    std::string Layout() {
        std::string s;
        for (int b = 0; b < Grid->GetBandCount(); ++b) {
            s += (s.empty() ? "" : " ") + std::to_string(b) + ":";
            for (int r = 0; r < Grid->GetBandRowCount(b); ++r) {
                if (r) s += "/";
                for (int k = 0; k < Grid->GetHeaderColCount(b, r); ++k)
                    s += (k ? " " : "") + Grid->GetColumn(Grid->GetHeaderAbsoluteIndex(b, r, k))->GetCaption();
            }
        }
        return s;
    }

    std::unique_ptr<TComponent> Form;
    TCustomdxTreeListControl* Grid = nullptr;
};

}  // namespace tltest
