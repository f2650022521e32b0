#pragma once
// The fixture of the engine option tests: the engine fixture plus a spacer band that fills the
// top of a page, child bands, a second report page, and the prepared layout as sorted lines
// "page:top:left:text" that a table of cases can state whole.

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "report/core/frxClass.h"
#include "report/core/frxOutline.h"
#include "test_engine_fixture.h"

class OptionsTest : public EngineTest {
public:
    void SetUp() override {
        frx::Startup();  // the script languages and the report classes' binding
        EngineTest::SetUp();
    }
    // A band of one row at the top of the page, `height` high; the other bands stand below it.
    TfrxMasterData* Spacer(double height) {
        auto* spacer = Band<TfrxMasterData>("Spacer", 0, height);
        spacer->SetRowCount(1);
        return spacer;
    }
    TfrxChild* Child(TfrxBand* parent, const char* name, double height, const std::string& text) {
        auto* child = Band<TfrxChild>(name, 2000, height, static_cast<TfrxReportPage*>(parent->GetParent()));
        Memo(child, (std::string(name) + "Text").c_str(), text);
        parent->SetChild(child);
        return child;
    }
    TfrxReportPage* NewPage(const char* name) {
        auto* page = new TfrxReportPage(&Report);
        page->SetName(name);
        page->SetPaperSize(9);
        page->LeftMargin = page->RightMargin = page->TopMargin = page->BottomMargin = 10;
        return page;
    }
    // One line per memo of the prepared pages, sorted by page, top and left.
    static std::string At(int page, double top, double left, const std::string& text) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%d:%.1f:%.1f:", page, top, left);
        return buf + text;
    }
    static std::string At(int page, double top, const std::string& text) { return At(page, top, 0, text); }
    std::vector<std::string> Layout() {
        std::vector<TPlaced> placed = Placed();
        std::stable_sort(placed.begin(), placed.end(), [](const TPlaced& a, const TPlaced& b) {
            return std::tie(a.Page, a.Top, a.Left) < std::tie(b.Page, b.Top, b.Left);
        });
        std::vector<std::string> out;
        for (const TPlaced& p : placed) out.push_back(At(p.Page, p.Top, p.Left, p.Text));
        return out;
    }
    // The prepared memos with the given text, in page order.
    std::vector<TfrxCustomMemoView*> MemosNamed(const std::string& text) {
        std::vector<TfrxCustomMemoView*> out;
        TfrxCustomPreviewPages* pages = Report.PreviewPages();
        for (int p = 0; p < pages->GetCount(); ++p) {
            TList* all = frxPageComponent(pages->GetPage(p))->GetAllObjects();
            for (int i = 0; i < all->Count(); ++i)
                if (auto* m = dynamic_cast<TfrxCustomMemoView*>(static_cast<TfrxComponent*>(all->Items(i))))
                    if (Trim(m->GetText()) == text) out.push_back(m);
        }
        return out;
    }
    // The outline as indented lines "text page:top".
    std::vector<std::string> Outline() {
        TfrxCustomOutline* o = static_cast<TfrxPreviewPages*>(Report.PreviewPages())->Outline.get();
        std::vector<std::string> out;
        std::function<void(int)> walk = [&](int depth) {
            const int count = o->GetCount();
            for (int i = 0; i < count; ++i) {
                std::string text;
                int page = -1, top = -1;
                o->GetItem(i, text, page, top);
                out.push_back(std::string(size_t(depth) * 2, ' ') + text + " " + std::to_string(page) + ":" +
                    std::to_string(top));
                o->LevelDown(i);
                walk(depth + 1);
                o->LevelUp();
            }
        };
        o->LevelRoot();
        walk(0);
        return out;
    }
    // The printable height of the fixture's A4 page.
    static double Usable() { return 277 * frxPixelsPerMM; }
};
