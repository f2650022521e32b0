#include "report/designer/frxDesgnClipboard.h"

#include <algorithm>
#include <exception>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/List.h"
#include "platform/classes/Streams.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/ClipboardWatch.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"
#include "report/core/frxBands.h"
#include "report/core/frxDMPClass.h"
#include "report/core/frxDialog.h"
#include "report/core/frxReport.h"
#include "report/core/frxReportPage.h"
#include "report/core/frxView.h"
#include "report/core/frxXML.h"
#include "report/core/frxXMLSerializer.h"
#include "report/core/frxWindowPlugins.h"

namespace {
bool InList(TList* list, const void* item) { return list->IndexOf(const_cast<void*>(item)) >= 0; }

// One object as its element, moved into the selection's frame. A temporary copy without
// owner carries the moved position, so the report itself is never touched.
std::string ElementText(TfrxComponent* c, double minLeft, double minTop) {
    std::unique_ptr<TComponent> made(c->ClassType()->CreateComponent(nullptr));
    auto* copy = dynamic_cast<TfrxComponent*>(made.get());
    if (!copy) return {};
    copy->Assign(c);
    copy->SetLeft(c->GetLeft() - minLeft);
    copy->SetTop(c->GetAbsTop() - minTop);
    TStringStream stream;
    TfrxXMLSerializer writer(&stream);
    writer.LookupRoot = c->GetReportRoot();
    writer.WriteComponent(copy);
    return stream.DataString();
}

bool IsSingletonBand(const TfrxComponent* c) {
    return dynamic_cast<const TfrxReportTitle*>(c) || dynamic_cast<const TfrxReportSummary*>(c) ||
        dynamic_cast<const TfrxPageHeader*>(c) || dynamic_cast<const TfrxPageFooter*>(c) ||
        dynamic_cast<const TfrxColumnHeader*>(c) || dynamic_cast<const TfrxColumnFooter*>(c);
}

// The lines of text as a string list splits them (CR, LF or CR LF end a line), the first one
// dropped, the rest joined with CR LF.
std::string WithoutFirstLine(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '\r' || ch == '\n') {
            lines.push_back(line);
            line.clear();
            if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line += ch;
        }
    }
    if (!line.empty()) lines.push_back(line);
    std::string out;
    for (size_t i = 1; i < lines.size(); ++i) out += lines[i] + "\r\n";
    return out;
}

// The class named by the next element of the stream, without reading it; nullptr when the
// name is not a registered class.
TClass PeekClass(TStream* stream) {
    const int64_t start = stream->Position();
    std::string name;
    bool opened = false;
    char ch;
    while (stream->Read(&ch, 1) == 1) {
        if (!opened) {
            if (ch == '<') opened = true;
            continue;
        }
        if (ch == ' ' || ch == '/' || ch == '>' || ch == '\r' || ch == '\n' || ch == '\t') break;
        name += ch;
    }
    stream->SetPosition(start);
    return name.empty() ? nullptr : GetClass(name);
}
}  // namespace

bool frxMayPasteOn(const TfrxComponent* o, const TfrxPage* page) {
    if (!o || !page) return false;
    const bool reportPage = dynamic_cast<const TfrxReportPage*>(page) != nullptr;
    const bool dmpPage = dynamic_cast<const TfrxDMPPage*>(page) != nullptr;
    const bool dialogPage = page->IsDialogPage();
    if (dynamic_cast<const TfrxDialogComponent*>(o) || dynamic_cast<const TfrxDialogControl*>(o)) return !reportPage;
    if (dynamic_cast<const TfrxDMPMemoView*>(o) || dynamic_cast<const TfrxDMPLineView*>(o)) return dmpPage;
    if (dynamic_cast<const TfrxBand*>(o)) return !dialogPage && reportPage;
    if (dynamic_cast<const TfrxView*>(o)) return reportPage && !dmpPage;
    return false;  // pages, reports, datasets and the like: never parented to a page
}

std::string frxClipboardText(TfrxPage* page, TList* selected) {
    std::string text = std::string(frxClipboardMarker) + "\n\r";
    if (!page || !selected) return text;
    double minLeft = 100000, minTop = 100000;
    for (int i = 0; i < selected->Count(); ++i) {
        auto* c = dynamic_cast<TfrxComponent*>(static_cast<TObject*>(selected->Items(i)));
        if (!c) continue;
        minLeft = std::min(minLeft, c->GetAbsLeft());
        minTop = std::min(minTop, c->GetAbsTop());
    }
    TList* all = page->GetAllObjects();
    std::vector<TfrxComponent*> order;
    for (int i = 0; i < all->Count(); ++i) order.push_back(static_cast<TfrxComponent*>(all->Items(i)));
    for (TfrxComponent* c : order) {
        if (!InList(selected, c)) continue;
        text += ElementText(c, minLeft, minTop);
        if (!dynamic_cast<TfrxBand*>(c)) continue;
        bool childSelected = false;
        for (int j = 0; j < c->ChildCount() && !childSelected; ++j) childSelected = InList(selected, c->Child(j));
        if (!childSelected)
            for (int j = 0; j < c->ChildCount(); ++j) text += ElementText(c->Child(j), minLeft, minTop);
    }
    return text;
}

namespace {
// The names of a report, kept while a paste names its objects: each new name is the prefix and
// the smallest number not taken, as an object names itself, without walking the report again for
// every object (which made a paste of many objects quadratic).
class TPasteNames {
public:
    explicit TPasteNames(TfrxComponent* root) {
        if (!root) return;
        TList* all = root->GetAllObjects();
        for (int i = 0; i < all->Count(); ++i)
            FTaken.insert(AnsiLowerCase(static_cast<TfrxComponent*>(all->Items(i))->GetName()));
    }
    void Name(TfrxComponent* c) {
        const std::string prefix = c->GetNamePrefix();
        int& next = FNext.try_emplace(AnsiLowerCase(prefix), 1).first->second;
        std::string candidate;
        do candidate = prefix + std::to_string(next++);
        while (FTaken.count(AnsiLowerCase(candidate)));
        FTaken.insert(AnsiLowerCase(candidate));
        c->SetNameKnownUnique(candidate);
    }

private:
    std::unordered_set<std::string> FTaken;
    std::unordered_map<std::string, int> FNext;
};
}  // namespace

int frxPasteText(const std::string& text, TfrxReport* report, TfrxPage* page, TList* objects, TList* selected) {
    // Sound: a clipboard text larger than any designer copies is refused before it is read; a
    // text of tens of megabytes would take gigabytes of memory on its way to the reader.
    if (text.size() > frxMaxPasteBytes)
        throw Exception("Text ve schránce je příliš velký (" + std::to_string(text.size() / (1024 * 1024)) +
            " MiB) na to, aby šel vložit jako objekty reportu; nejvýše lze vložit 16 MiB.");
    selected->Clear();
    int inserted = 0;
    if (page) {
        TStringStream stream(WithoutFirstLine(text));
        TPasteNames names(page->GetReportRoot() ? page->GetReportRoot() : page);
        // The new objects are nobody's reference yet: the report's other components need not
        // hear of each (which made a large paste quadratic).
        report->SuspendInsertNotices();
        auto resume = OnScopeExit([report] { report->ResumeInsertNotices(); });
        std::vector<TfrxBand*> pastedBands;
        while (stream.Position() < stream.Size()) {
            // Only the kinds a page may hold are created at all: a page or a report named in
            // foreign text would be built into the report's tree before it could be refused.
            TClass cls = PeekClass(&stream);
            if (!cls) break;
            TfrxComponent* c = nullptr;
            try {
                if (!cls->InheritsFrom(TfrxReportComponent::StaticClass())) {
                    TfrxXMLItem skipped;
                    TfrxXMLReader(&stream).ReadRootItem(&skipped, true);
                    continue;
                }
                TfrxXMLSerializer reader(&stream);
                c = reader.ReadComponent(report);
            } catch (const std::exception&) {
                break;  // what was inserted before stays
            }
            if (!c) break;
            if (IsSingletonBand(c)) {
                bool present = false;
                for (int i = 0; i < page->ChildCount() && !present; ++i)
                    present = page->Child(i)->InheritsFrom(c->ClassType());
                if (present) {
                    delete c;
                    continue;
                }
            }
            if (!frxMayPasteOn(c, page)) {
                delete c;
                continue;
            }
            TfrxComponent* parent = page;
            if (auto* pastedBand = dynamic_cast<TfrxBand*>(c)) pastedBands.push_back(pastedBand);
            else
                for (auto it = pastedBands.rbegin(); it != pastedBands.rend(); ++it) {
                    TfrxBand* band = *it;
                    if (band->GetTop() <= c->GetTop() && c->GetTop() < band->GetTop() + band->GetHeight()) {
                        parent = band;
                        break;
                    }
                }
            c->SetParent(parent);
            if (parent != page) c->SetTop(c->GetTop() - parent->GetTop());
            names.Name(c);
            c->SetGroupIndex(0);
            objects->Add(c);
            if (parent == page) selected->Add(c);
            ++inserted;
        }
    }
    if (selected->Count() == 0) selected->Add(page);
    return inserted;
}

TfrxClipboard::TfrxClipboard() : FWatcher(std::make_unique<TClipboardWatcher>()) {
    FWatcher->OnChange = [this] { FKnown = false; };
}

TfrxClipboard::TfrxClipboard(TfrxCustomDesigner* designer) : TfrxClipboard() { Designer = designer; }

TfrxClipboard::~TfrxClipboard() = default;

void TfrxClipboard::Copy() {
    if (!Designer) return;
    const std::string text = frxClipboardText(Designer->Page, Designer->SelectedObjects());
    ::Clipboard()->SetAsText(text);
    FKnown = true;
    FAvailable = true;
}

bool TfrxClipboard::PasteAvailable() const {
    if (!FKnown) {
        try {
            FAvailable = ::Clipboard()->GetAsText().rfind(frxClipboardMarker, 0) == 0;
        } catch (...) {
            FAvailable = false;
        }
        FKnown = true;
    }
    return FAvailable;
}

int TfrxClipboard::Paste() {
    if (!Designer) return 0;
    return frxPasteText(
        ::Clipboard()->GetAsText(), Designer->Report, Designer->Page, Designer->Objects(), Designer->SelectedObjects());
}
