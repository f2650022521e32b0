/*
 * Stores a report's prepared pages as an XML document whose "previewpages" element holds one child
 * per output page. Each object on a page is written as the difference from a template copy of its
 * design object, and page objects are rebuilt from that text on demand. AddSourcePage copies each
 * design page and links every copy to its design object through a dictionary name; while the
 * engine runs, AddPage and AddObject then append page elements and object diffs. CheckMemory swaps
 * finished pages out to memory text or to a file, CurPageItem and RebuildPage read them back, and
 * a small most-recent-first cache holds rebuilt pages. BeginPass and ClearFirstPassPages mark and
 * cut back what a first pass produced, and SaveToStream and LoadFromStream add the report
 * settings, source pages and dictionary so that a saved file can be rebuilt on its own.
 */
#include "report/core/frxPreviewPages.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Streams.h"
#include "platform/classes/TypInfo.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"
#include "report/core/frxBands.h"
#include "report/core/frxClass.h"
#include "report/core/frxObjects.h"
#include "report/core/frxOutline.h"
#include "report/core/frxPage.h"
#include "report/core/frxReport.h"
#include "report/core/frxLoadFailure.h"
#include "report/core/frxText.h"
#include "report/core/frxXML.h"
#include "report/core/frxXMLSerializer.h"

KAROMIL_IMPLEMENT_CLASS(TfrxPreviewPages, TfrxCustomPreviewPages)

std::vector<TfrxComponent*> frxAllObjectsOf(TfrxComponent* c) {
    TList* all = c->GetAllObjects();
    std::vector<TfrxComponent*> r;
    r.reserve(size_t(all->Count()));
    // The static_cast relies on GetAllObjects holding only report components.
    for (int i = 0; i < all->Count(); ++i) r.push_back(static_cast<TfrxComponent*>(all->Items(i)));
    return r;
}

namespace {

double AttrFloat(TfrxXMLItem* item, const char* name, double otherwise) {
    const std::string v = item->Prop(name);
    // A missing or empty attribute gives the fallback. For example, GetLastY passes the template's
    // top, because a diff leaves out values that are unchanged.
    return v.empty() ? otherwise : frxStrToFloat(v);
}

// The source page index of a page element named "page" and a number; -1 for any other name.
int SourcePageIndexOf(const std::string& name) {
    // Names shorter than five characters, such as "page" alone, are rejected before the prefix is
    // compared with case ignored.
    if (name.size() < 5 || !SameText(std::string_view(name).substr(0, 4), "page")) return -1;
    int32_t n = -1;
    // Up to five characters after the prefix are parsed: "page3" gives 3 and "Page12" gives 12,
    // while "page-1", which AddPage writes for a page with no source copy, gives -1 and is treated
    // like any other name.
    return TryStrToInt(name.substr(4, 5), n) ? n : -1;
}
// Appends the children of item (and theirs) as nodes; the first child's index, -1 for none.
int AddItemNodes(const TfrxXMLItem* item, std::vector<TfrxPreviewPages::TPageNode>& nodes) {
    int first = -1, previous = -1;
    for (int i = 0; i < item->Count(); ++i) {
        const TfrxXMLItem* child = item->Items(i);
        const int at = int(nodes.size());
        // Nodes are laid out depth-first, each child before its own children, so a subtree always
        // follows its parent in the vector.
        nodes.push_back({child->Name, child->Text});
        if (previous < 0) first = at;
        else nodes[size_t(previous)].Next = at;
        previous = at;
        const int sub = AddItemNodes(child, nodes);
        // The recursive call returns the first node of the child's subtree, or -1 when it has
        // none, and that becomes the child's FirstChild.
        nodes[size_t(at)].FirstChild = sub;
    }
    return first;
}

// The children of the element that text starts with, as nodes over the text. The text is the
// document's own writing of a page (no comments, no indentation, values escaped so that no
// "<" or ">" lies inside a tag); false for anything else, which is then read the usual way.
bool ParseSwappedPage(std::string_view text, std::vector<TfrxPreviewPages::TPageNode>& nodes, int& first) {
    first = -1;
    if (text.empty()) return false;
    std::vector<int> open;  // the elements open below the page
    // last[0] tracks the page's direct children; every element that is opened below the page
    // pushes a level of its own.
    std::vector<int> last{-1};  // per level from the page's: its last child so far
    bool pageOpen = false;
    size_t pos = 0;
    for (;;) {
        const size_t lt = text.find('<', pos);
        // Text that ends before the page's end tag is rejected, and the caller then loads the
        // element the usual way.
        if (lt == std::string_view::npos) return false;
        const size_t gt = text.find('>', lt + 1);
        if (gt == std::string_view::npos) return false;
        std::string_view tag = text.substr(lt + 1, gt - lt - 1);
        pos = gt + 1;
        // One trailing blank is dropped so that a tag such as "b /" and a tag such as "b/" both
        // end in the self-closing slash.
        if (!tag.empty() && tag.back() == ' ') tag.remove_suffix(1);
        // Comments, processing instructions, empty tags, and a "<" inside a tag all reject the
        // text instead of being parsed.
        if (tag.empty() || tag[0] == '!' || tag[0] == '?' || tag.find('<') != std::string_view::npos) return false;
        if (tag[0] == '/') {
            if (!pageOpen) return false;
            // An end tag with no element open below the page closes the page itself, which
            // finishes the parse successfully.
            if (open.empty()) return true;  // the page's own end
            open.pop_back();
            last.pop_back();
            continue;
        }
        const size_t blank = tag.find(' ');
        std::string_view name = tag.substr(0, blank), attributes;
        if (blank != std::string_view::npos) attributes = tag.substr(blank + 1);
        bool empty = false;
        // A self-closing slash may stick to the name, as in "b/", or end the attributes, as in "b
        // x=\"1\"/"; either way the element opens no level.
        if (!name.empty() && name.back() == '/') {
            name.remove_suffix(1);
            empty = true;
        } else if (!attributes.empty() && attributes.back() == '/') {
            attributes.remove_suffix(1);
            empty = true;
        }
        if (name.empty()) return false;
        // The first start tag is the page element itself and gets no node; a self-closed page has
        // no children and yields first = -1.
        if (!pageOpen) {
            pageOpen = true;
            if (empty) return true;
            continue;
        }
        // Nesting deeper than frxMaxXMLDepth rejects the text, so the caller falls back to loading
        // the element.
        if (int(open.size()) >= frxMaxXMLDepth) return false;
        const int at = int(nodes.size());
        nodes.push_back({name, attributes});
        int& previous = last.back();
        // A node is linked after its previous sibling when it has one; otherwise it becomes the
        // page's first child at the top level, or the FirstChild of the open parent.
        if (previous >= 0) nodes[size_t(previous)].Next = at;
        else if (open.empty()) first = at;
        else nodes[size_t(open.back())].FirstChild = at;
        previous = at;
        if (!empty) {
            open.push_back(at);
            last.push_back(-1);
        }
    }
}

// The class of a page element: a registered report page class of that name, else an ordinary
// report page.
TClass PageClass(const std::string& name) {
    TClass cls = GetClass(name);
    // Unknown names, and classes that are not report pages, give an ordinary TfrxReportPage.
    return cls && cls->InheritsFrom(TfrxReportPage::StaticClass()) ? cls : TfrxReportPage::StaticClass();
}
}  // namespace

TfrxPrintDialogFunc& frxPrintDialogClass() {
    // A function-local static that stays empty until a print dialog is installed through the
    // returned reference.
    static TfrxPrintDialogFunc dialog;
    return dialog;
}

std::unique_ptr<TfrxCustomPreviewPages> frxCreatePreviewPages(TfrxReport* report) {
    return std::make_unique<TfrxPreviewPages>(report);
}

TfrxPreviewPages::TfrxPreviewPages(TfrxReport* report)
    : TfrxCustomPreviewPages(report), FDocument(std::make_unique<TfrxXMLDocument>()) {
    FDocument->Root()->Name = "preparedreport";
    // The outline writes into this same document, so it is saved, loaded and cleared together with
    // the pages.
    Outline = std::make_unique<TfrxOutline>(this, FDocument.get());
    // Starting at -1 lets the first AddPage's increment land on page 0.
    CurPageIndex = -1;
}

TfrxPreviewPages::~TfrxPreviewPages() {
    // Pages in the cache and the source copies go before the document and the outline.
    FCache.clear();
    FSourcePages.clear();
}

TfrxOutline* TfrxPreviewPages::GetOutline() const { return static_cast<TfrxOutline*>(Outline.get()); }

TfrxCustomEngine* TfrxPreviewPages::GetEngine() const {
    // An engine set directly on the store wins over the report's own engine.
    if (Engine) return Engine;
    return Report ? Report->Engine() : nullptr;
}

bool TfrxPreviewPages::FinalPass() const {
    TfrxCustomEngine* e = GetEngine();
    // Without any engine the store behaves as in a final pass, so WriteObject writes final-pass
    // diffs.
    return !e || e->FinalPass;
}

bool TfrxPreviewPages::Running() const {
    TfrxCustomEngine* e = GetEngine();
    // Without any engine nothing counts as running, so PageObject serves pages from its cache.
    return e && e->Running;
}

TfrxXMLItem* TfrxPreviewPages::PagesItem() { return FDocument->Root()->FindItem("previewpages"); }

TfrxXMLItem* TfrxPreviewPages::CurPageItem() {
    TfrxXMLItem* pages = PagesItem();
    // Returns nullptr before the first AddPage, when CurPageIndex is -1, and after pages have been
    // deleted below the index.
    if (CurPageIndex < 0 || CurPageIndex >= pages->Count()) return nullptr;
    // The page the engine works on is read back when it was swapped out: the engine returns
    // to earlier pages (columns, overwritten pages) and asks for their bands and last position.
    TfrxXMLItem* page = pages->Items(CurPageIndex);
    if (!page->Loaded) {
        FDocument->LoadItem(page);
        // FReloadedFrom records the lowest index read back since the last swap, so that
        // CheckMemory unloads those pages again.
        FReloadedFrom = std::min(FReloadedFrom, CurPageIndex);
    }
    return page;
}

// Element names are dictionary names; elements written by class name have no template and yield
// nullptr.
TfrxComponent* TfrxPreviewPages::TemplateOf(TfrxXMLItem* item) const { return FDictionary.GetObject(item->Name); }

std::string TfrxPreviewPages::TemplateText(TfrxComponent* obj) {
    // Objects that write all their properties keep only their class name as template text, because
    // their diffs carry every stored property themselves.
    if (obj->WriteAllProps) return obj->ClassName();
    TfrxXMLSerializer serializer(nullptr);
    serializer.LookupRoot = Report;
    return serializer.ComponentText(obj);
}

// --- the store -----------------------------------------------------------------------------

int TfrxPreviewPages::GetCount() { return PagesItem()->Count(); }

void TfrxPreviewPages::ClearCache() { FCache.clear(); }

void TfrxPreviewPages::Clear() {
    ClearCache();
    FTemplates.clear();
    FSourcePages.clear();
    FDocument->Clear();
    FDictionary.Clear();
    Outline->LevelRoot();
    CurPageIndex = -1;
    FMemoryEstimate = 0;
    FMarkPage = -1;
    FMarkCount = FMarkOutline = 0;
    // INT_MAX means that no swapped page has been read back.
    FReloadedFrom = INT_MAX;
}

void TfrxPreviewPages::Initialize() {
    if (!Report) return;
    // Swapped pages go under the engine options' TempDir.
    FDocument->TempDir = Report->GetEngineOptions()->TempDir;
    Report->DoProgressStart(ptRunning);
}

void TfrxPreviewPages::Finish() {
    ClearCache();
    if (Report) Report->DoProgressStop(ptRunning);
}

void TfrxPreviewPages::LinkSourceObjects(TfrxComponent* copy, TfrxComponent* design, int pageIndex) {
    // Copies and design objects are paired by position, which holds because the copy was made by
    // AssignAll from the design page; n guards against lists of unequal length.
    const std::vector<TfrxComponent*> copies = frxAllObjectsOf(copy), designs = frxAllObjectsOf(design);
    const size_t n = std::min(copies.size(), designs.size());
    std::vector<TfrxComponent*> crossViews;
    auto insideCrossView = [&](TfrxComponent* c) {
        for (TfrxComponent* p = c; p; p = p->GetParent())
            if (std::find(crossViews.begin(), crossViews.end(), p) != crossViews.end()) return true;
        return false;
    };
    for (size_t i = 0; i < n; ++i) {
        TfrxComponent* c = copies[i];
        TfrxComponent* d = designs[i];
        // A cross-tab writes its own cells; its copy would only be a stale template.
        if (c->IsCrossView()) crossViews.push_back(c);
        if (insideCrossView(c)) continue;
        c->SourceObject = d;
        d->SourceObject = c;
        // The dictionary prefix is "b" for bands and otherwise the lowercased first letter of the
        // name prefix. For example, a band named MasterData1 on source page 0 is registered with
        // the prefix "b" and the source "Page0.MasterData1".
        const std::string prefix = frxAs<TfrxBand>(c) ? "b" : LowerCase(c->GetNamePrefix().substr(0, 1));
        std::string name;
        FDictionary.AddUnique(prefix, "Page" + IntToStr(pageIndex) + "." + c->GetName(), name, c);
        c->DictionaryName = name;
        d->DictionaryName = name;
        FTemplates[c] = TTemplate{TemplateText(c)};
    }
    // The cross-view copies are deleted only after the walk, because insideCrossView compares
    // against them while the loop is still running.
    for (TfrxComponent* c : crossViews) delete c;
}

void TfrxPreviewPages::AddSourcePage(TfrxReportPage* page) {
    TfrxComponent* design = frxPageComponent(page);
    std::unique_ptr<TfrxComponent> copy(frxAs<TfrxComponent>(design->ClassType()->CreateComponent(nullptr)));
    copy->AssignAll(design);
    copy->SourceObject = design;
    TfrxComponent* c = copy.get();
    FSourcePages.push_back(std::move(copy));
    // The page's position in FSourcePages is the number used in both its "pageN" element names and
    // its "PageN." dictionary sources.
    LinkSourceObjects(c, design, int(FSourcePages.size()) - 1);
}

void TfrxPreviewPages::AddToSourcePage(TfrxComponent* obj) {
    // With no source page yet there is nowhere to put the copy, and the object is then written by
    // class name.
    if (FSourcePages.empty()) return;
    TfrxComponent* page = FSourcePages.back().get();
    auto* copy = frxAs<TfrxComponent>(obj->ClassType()->CreateComponent(page));
    copy->Assign(obj);
    copy->CreateUniqueName();
    const std::string prefix = frxAs<TfrxBand>(copy) ? "b" : LowerCase(copy->GetNamePrefix().substr(0, 1));
    std::string name;
    // Objects created during a run join the last source page under a unique name; the object's
    // SourceObject becomes the copy, so WriteObject later diffs against it.
    FDictionary.AddUnique(prefix, "Page" + IntToStr(int(FSourcePages.size()) - 1) + "." + copy->GetName(), name, copy);
    copy->DictionaryName = name;
    obj->DictionaryName = name;
    obj->SourceObject = copy;
    FTemplates[copy] = TTemplate{TemplateText(copy)};
}

void TfrxPreviewPages::AddPage(TfrxReportPage* page) {
    TfrxComponent* design = frxPageComponent(page);
    TfrxXMLItem* pages = PagesItem();
    // Memory is checked before a page is added, so the page that is being finished stays the last
    // one and is not swapped out.
    CheckMemory();
    ++CurPageIndex;
    // In overwrite mode the engine returns to a page that already exists, for example for a new
    // column, and writes onto it. With three pages and CurPageIndex 0, the call moves to page 1
    // and adds nothing.
    if (CurPageIndex < pages->Count() && AddPageMode != amAppend) return;
    int source = -1;
    for (size_t i = 0; i < FSourcePages.size(); ++i)
        if (FSourcePages[i]->SourceObject == design) source = int(i);
    TfrxXMLItem* item = pages->Add();
    item->Name = "page" + IntToStr(source);
    // The first two pages (indices 0 and 1) are never marked unloadable, so they always stay in
    // memory.
    if (pages->Count() > 2) item->Unloadable = true;
    if (Report) Report->DoProgress(ptRunning, pages->Count());
    AddPageMode = amOverwrite;
    CurPageIndex = pages->Count() - 1;
}

void TfrxPreviewPages::WriteObject(TfrxComponent* obj, TfrxXMLItem* parent) {
    if (!obj->GetVisible()) return;
    TfrxXMLItem* into = parent;
    if (!frxAs<TfrxSubreport>(obj) && !obj->IsCrossView()) {
        into = parent->Add();
        if (TfrxComponent* templ = obj->SourceObject) {
            into->Name = obj->DictionaryName;
            // The first pass calls the base Diff non-virtually, bypassing any override.
            if (!FinalPass()) into->Text = obj->TfrxComponent::Diff(templ);
            else if (obj->WriteAllProps) into->Text = obj->StoredPropsDiff(templ);
            else into->Text = obj->Diff(templ);
        } else {
            TfrxXMLSerializer serializer(nullptr);
            serializer.LookupRoot = Report;
            into->Name = obj->ClassName();
            into->Text = serializer.PropertiesText(obj, "");
        }
        // The leading blank of a diff is dropped so that the element text starts with its first
        // attribute, as ParseSwappedPage and PrepareTemplate expect.
        if (!into->Text.empty() && into->Text[0] == ' ') into->Text.erase(0, 1);
        // The estimate counts the name and text plus a fixed 52 per element; CheckMemory compares
        // it with MaxMemSize.
        FMemoryEstimate += int64_t(into->Name.size() + into->Text.size() + 52);
    }
    // Children of subreports and cross views are written into the parent's element, since those
    // two write no element of their own.
    for (int i = 0; i < obj->ChildCount(); ++i) WriteObject(obj->Child(i), into);
}

void TfrxPreviewPages::AddObject(TfrxComponent* obj) {
    TfrxXMLItem* page = CurPageItem();
    if (!page || !obj) return;
    FDocument->LoadItem(page);
    WriteObject(obj, page);
}

void TfrxPreviewPages::CheckMemory() {
    if (!Report) return;
    TfrxEngineOptions* opt = Report->GetEngineOptions();
    // Sound: the limit is reckoned in 64 bits; in 32 bits a limit of 2048 MB or more would
    // overflow and end the run with an arithmetic error.
    // Without the file cache, finished pages are kept as their text in memory: a page's objects
    // as XML items take several times the memory of that text.
    if (opt->UseFileCache && FMemoryEstimate <= int64_t(opt->MaxMemSize) * (int64_t(1) << 20)) return;
    FDocument->SwapInMemory = !opt->UseFileCache;
    TfrxXMLItem* pages = PagesItem();
    // The scan starts at the second-to-last page, so the page being written stays loaded.
    for (int i = pages->Count() - 2; i >= 0; --i) {
        TfrxXMLItem* item = pages->Items(i);
        if (!item->Unloadable) continue;
        // Pages below one already out are out too, but for those read back since.
        if (!item->Loaded) {
            // For example, with pages 2 to 7 already out and page 5 read back, the scan unloads
            // page 8, skips 7 and 6, unloads 5, and stops at 4.
            if (i > FReloadedFrom) continue;
            break;
        }
        // A cached copy of a swapped page would outlive what it was rebuilt from.
        FCache.erase(
            std::remove_if(FCache.begin(), FCache.end(), [i](const TCached& c) { return c.Index == i; }), FCache.end());
        FDocument->UnloadItem(item);
    }
    FReloadedFrom = INT_MAX;
    FMemoryEstimate = 0;
}

void TfrxPreviewPages::BeginPass() {
    // The mark records the last page, its element count and the outline's root count, so that
    // ClearFirstPassPages can cut back to exactly this state; on an empty store FMarkPage is -1.
    FMarkPage = GetCount() - 1;
    FMarkCount = 0;
    if (FMarkPage >= 0) {
        TfrxXMLItem* item = PagesItem()->Items(FMarkPage);
        FDocument->LoadItem(item);
        FMarkCount = item->Count();
    }
    FMarkOutline = GetOutline()->Root()->Count();
}

void TfrxPreviewPages::CutOutline() {
    // Sound: the first pass's outline entries go and the current item returns to the root; left,
    // they would stand twice (the final pass adds them again) or, once freed, the current item
    // would point into them.
    TfrxXMLItem* root = GetOutline()->Root();
    while (root->Count() > FMarkOutline) delete root->Items(root->Count() - 1);
    Outline->LevelRoot();
}

void TfrxPreviewPages::ClearFirstPassPages() {
    ClearCache();
    TfrxXMLItem* root = FDocument->Root();
    if (FMarkPage == -1) {
        // Anchors of the first pass stay: the final pass looks up pages of anchors ahead of it.
        for (int i = 0; i < root->Count(); ++i)
            if (!SameText(root->Items(i)->Name, "anchors")) root->Items(i)->Clear();
        // No page is left, so nothing refers to the swapped first-pass pages any more.
        FDocument->DeleteTempFile();
        FMarkOutline = 0;
    } else {
        TfrxXMLItem* pages = PagesItem();
        TfrxXMLItem* marked = pages->Items(FMarkPage);
        FDocument->LoadItem(marked);
        while (marked->Count() > FMarkCount) delete marked->Items(marked->Count() - 1);
        while (pages->Count() > FMarkPage + 1) delete pages->Items(pages->Count() - 1);
    }
    CutOutline();
    // The next AddPage increments from the mark, so the final pass continues after the pages that
    // were kept, or from page 0.
    CurPageIndex = FMarkPage;
    FMemoryEstimate = 0;
}

void TfrxPreviewPages::CutObjects(int position) {
    TfrxXMLItem* page = CurPageItem();
    if (!page) return;
    TfrxXMLItem* cut = FDocument->Root()->FindItem("cutted");
    while (position >= 0 && page->Count() > position) cut->AddItem(page->Items(position));
}

void TfrxPreviewPages::PasteObjects(double x, double y) {
    TfrxXMLItem* root = FDocument->Root();
    const int at = root->Find("cutted");
    if (at < 0) return;
    TfrxXMLItem* cut = root->Items(at);
    TfrxXMLItem* page = CurPageItem();
    if (cut->Count() > 0 && page) {
        // The offset brings the first cut item to (x, y) and keeps the others in place relative to
        // it. For example, a first item at t 200 pasted at y 50 gives dy -150, so an item at t 230
        // lands at 80.
        const double dx = x - AttrFloat(cut->Items(0), "l", 0);
        const double dy = y - AttrFloat(cut->Items(0), "t", 0);
        while (cut->Count() > 0) {
            TfrxXMLItem* item = cut->Items(0);
            item->SetProp("l", FloatToStr(AttrFloat(item, "l", 0) + dx));
            item->SetProp("t", FloatToStr(AttrFloat(item, "t", 0) + dy));
            page->AddItem(item);
        }
    }
    // The "cutted" element is deleted even when nothing was pasted, so cuts never carry over to
    // the next paste.
    delete cut;
}

bool TfrxPreviewPages::BandExists(TfrxBand* band) {
    TfrxXMLItem* page = CurPageItem();
    if (!page) return false;
    const bool pageFooter = frxAs<TfrxPageFooter>(band) != nullptr;
    const bool columnFooter = frxAs<TfrxColumnFooter>(band) != nullptr;
    for (int i = 0; i < page->Count(); ++i) {
        TfrxComponent* templ = TemplateOf(page->Items(i));
        if (!templ) continue;
        // A template's SourceObject is the design object. Page footers and column footers match
        // any footer of the same kind, not only this band.
        if (templ->SourceObject == band) return true;
        if (pageFooter && frxAs<TfrxPageFooter>(templ)) return true;
        if (columnFooter && frxAs<TfrxColumnFooter>(templ)) return true;
    }
    return false;
}

int TfrxPreviewPages::GetCurPosition() {
    TfrxXMLItem* page = CurPageItem();
    // The count is the position that CutObjects later takes.
    return page ? page->Count() : 0;
}

double TfrxPreviewPages::GetLastY() {
    TfrxXMLItem* page = CurPageItem();
    double result = 0;
    if (!page) return 0;
    for (int i = 0; i < page->Count(); ++i) {
        TfrxXMLItem* item = page->Items(i);
        TfrxComponent* templ = TemplateOf(item);
        if (!frxAs<TfrxBand>(templ) || frxAs<TfrxPageFooter>(templ)) continue;
        // Example: an element with no "t" attribute, a template top of 100 and h="20" reaches 120.
        const double y = AttrFloat(item, "t", templ->GetTop()) + AttrFloat(item, "h", templ->GetHeight());
        result = std::max(result, y);
    }
    return result;
}

void TfrxPreviewPages::AddEmptyPage(int index) {
    TfrxXMLItem* pages = PagesItem();
    if (pages->Count() == 0 || index < 0 || index >= pages->Count()) return;
    auto* item = new TfrxXMLItem;
    item->Name = pages->Items(index)->Name;
    // The new blank element copies the name, so it is rebuilt from the same source page; the cache
    // is cleared because the page indices have shifted.
    pages->InsertItem(index, item);
    ClearCache();
}

void TfrxPreviewPages::DeletePage(int index) {
    TfrxXMLItem* pages = PagesItem();
    // The last remaining page is never deleted.
    if (pages->Count() < 2 || index < 0 || index >= pages->Count()) return;
    delete pages->Items(index);
    ClearCache();
}

void TfrxPreviewPages::ModifyPage(int index, TfrxReportPage* page) {
    TfrxXMLItem* pages = PagesItem();
    if (index < 0 || index >= pages->Count()) return;
    TfrxXMLItem* item = pages->Items(index);
    // The whole page replaces the element; its swapped or unread form is dropped.
    item->Clear();
    // The page is marked as loaded and not unloadable, so CheckMemory and AddToCache never swap it
    // out.
    item->Unloadable = false;
    item->Loaded = true;
    TfrxXMLSerializer serializer(nullptr);
    serializer.LookupRoot = Report;
    serializer.WriteTree(frxPageComponent(page), true, item);
    ClearCache();
}

// --- rebuilding pages ----------------------------------------------------------------------

void TfrxPreviewPages::PrepareTemplate(TTemplate& t) {
    // Prepared is set first, so a template that cannot be prepared is not tried again.
    t.Prepared = true;
    const std::string text = Trim(t.Text);
    const size_t blank = text.find(' ');
    TClass cls = GetClass(text.substr(0, blank));
    if (!cls) return;  // the text itself says what is wrong, at every rebuild
    auto attributes = std::make_shared<TfrxParsedAttributes>(TfrxXMLSerializer::ParseAttributes(
        blank == std::string::npos ? std::string_view() : std::string_view(text).substr(blank + 1)));
    // When the attributes are not parsed whole, or the class is unknown, t.Class stays empty and
    // RebuildObject parses the full text at each rebuild.
    if (!attributes->Whole) return;
    t.Attributes = std::move(attributes);
    t.Class = cls;
}

void TfrxPreviewPages::RebuildObject(const std::vector<TPageNode>& nodes, int index, TfrxComponent* parent,
    TfrxXMLSerializer& serializer, std::string& text) {
    serializer.LookupRoot = Report;  // as for a serializer of its own: without a report, each object finds its root
    const TPageNode& node = nodes[size_t(index)];
    text.assign(node.Text);  // one buffer for the page's objects
    TfrxComponent* templ = FDictionary.GetObject(node.Name);
    TfrxComponent* obj = nullptr;
    if (templ) {
        auto it = FTemplates.find(templ);
        if (it == FTemplates.end()) {
            // Objects without a template entry are rebuilt from the template's class name plus
            // their diff text.
            obj = frxAs<TfrxComponent>(serializer.CreateFromText(parent, templ->ClassName() + " " + text));
        } else {
            TTemplate& t = it->second;
            if (!t.Prepared) PrepareTemplate(t);
            obj = frxAs<TfrxComponent>(t.Class ? serializer.CreateFromAttributes(parent, t.Class, *t.Attributes, text)
                                               : serializer.CreateFromText(parent, t.Text + " " + text));
        }
        // The rebuilt object takes the template's name, so it carries the design object's name.
        if (obj) obj->SetName(templ->GetName());
    } else {
        // Elements written by class name carry their full properties and are read as they are.
        obj = frxAs<TfrxComponent>(serializer.CreateFromText(parent, std::string(node.Name) + " " + text));
    }
    if (!obj) return;
    if (obj->GetParent() != parent) obj->SetParent(parent);
    // Children reuse the same text buffer, which is safe because this object has already been
    // created from its own text.
    for (int i = node.FirstChild; i >= 0; i = nodes[size_t(i)].Next) RebuildObject(nodes, i, obj, serializer, text);
}

TfrxComponent* TfrxPreviewPages::RebuildPage(TfrxXMLItem* item) {
    std::unique_ptr<TfrxComponent> page;
    const int source = SourcePageIndexOf(item->Name);
    if (source < 0) {
        FDocument->LoadItem(item);
        // A page written whole (edited in the preview, or from a loaded file).
        page.reset(frxAs<TfrxComponent>(PageClass(item->Name)->CreateComponent(nullptr)));
        TfrxXMLSerializer serializer(nullptr);
        serializer.LookupRoot = Report;
        serializer.ReadTree(page.get(), item);
    } else {
        // A source number beyond the loaded source pages means the file does not match its pages.
        if (source >= int(FSourcePages.size())) throw Exception(frxInvalidFileFormat);
        TfrxComponent* src = FSourcePages[size_t(source)].get();
        page.reset(frxAs<TfrxComponent>(src->ClassType()->CreateComponent(nullptr)));
        // The page's own properties come from the source copy; only its objects come from the
        // element.
        page->Assign(src);
        // A page swapped out to memory is rebuilt straight from its text: reading it back into
        // items would bring the whole document back into memory, one output at a time.
        std::vector<TPageNode> nodes = std::move(FNodes);  // the room of the page before
        // The guard hands the node vector back to FNodes even when rebuilding throws, so its
        // capacity is reused by the next page.
        auto giveBack = OnScopeExit([&] { FNodes = std::move(nodes); });
        nodes.clear();
        int first = -1;
        if (!ParseSwappedPage(FDocument->SwappedText(item), nodes, first)) {
            FDocument->LoadItem(item);
            nodes.clear();
            first = AddItemNodes(item, nodes);
        }
        // One serializer for the page: what it reads is the page's own objects.
        TfrxXMLSerializer serializer(nullptr);
        serializer.LookupRoot = Report;
        std::string text;
        for (int i = first; i >= 0; i = nodes[size_t(i)].Next) RebuildObject(nodes, i, page.get(), serializer, text);
    }
    page->AlignChildren();
    // Ownership passes to the caller, which is PageObject through the cache.
    return page.release();
}

void TfrxPreviewPages::AddToCache(int index, std::unique_ptr<TfrxComponent> page) {
    // The newest entry goes to the front, and the entry at the back is the one dropped when the
    // cache grows past CacheSize.
    FCache.insert(FCache.begin(), TCached{index, std::move(page)});
    if (int(FCache.size()) <= CacheSize) return;
    const int dropped = FCache.back().Index;
    FCache.pop_back();
    TfrxXMLItem* pages = PagesItem();
    // With the file cache, the dropped page's element is unloaded again if it is unloadable; the
    // index check covers pages deleted since it was cached.
    if (Report && Report->GetEngineOptions()->UseFileCache && dropped < pages->Count()) {
        TfrxXMLItem* item = pages->Items(dropped);
        if (item->Unloadable) FDocument->UnloadItem(item);
    }
}

TfrxComponent* TfrxPreviewPages::PageObject(int index) {
    TfrxXMLItem* pages = PagesItem();
    if (pages->Count() == 0 || index < 0 || index >= pages->Count()) return nullptr;
    // While the engine runs, pages still change, so each call rebuilds the page and the cache is
    // not read.
    if (!Running()) {
        for (size_t i = 0; i < FCache.size(); ++i)
            if (FCache[i].Index == index) {
                // A hit is swapped to the front: for a cache of A, B, C, a hit on C gives C, B, A.
                std::swap(FCache[i], FCache[0]);
                // The cache owns the returned page; it lives until it is dropped from the cache or
                // the cache is cleared.
                return FCache[0].Page.get();
            }
    }
    std::unique_ptr<TfrxComponent> page(RebuildPage(pages->Items(index)));
    TfrxComponent* result = page.get();
    AddToCache(index, std::move(page));
    return result;
}

TfrxReportPage* TfrxPreviewPages::GetPage(int index) { return frxAsReportPage(PageObject(index)); }

TPoint TfrxPreviewPages::GetPageSize(int index) {
    TfrxXMLItem* pages = PagesItem();
    if (index < 0 || index >= pages->Count()) return {0, 0};
    const int source = SourcePageIndexOf(pages->Items(index)->Name);
    // The size comes from the source copy when there is one, which avoids a rebuild; for example,
    // a width of 793.7 becomes 794.
    TfrxComponent* page = source >= 0 && source < int(FSourcePages.size()) ? FSourcePages[size_t(source)].get()
                                                                           : PageObject(index);
    if (!page) return {0, 0};
    return {int(std::lround(page->GetWidth())), int(std::lround(page->GetHeight()))};
}

// --- anchors ---------------------------------------------------------------------------------

void TfrxPreviewPages::AddAnchor(const std::string& text) {
    TfrxXMLItem* item = FDocument->Root()->FindItem("anchors")->Add();
    TfrxCustomEngine* e = GetEngine();
    item->Name = "item";
    // The anchor records the current page, counted from 0, and the engine's CurY rounded to whole
    // units, or 0 with no engine.
    item->Text = "text=\"" + frxEscapeXML(text) + "\" page=\"" + IntToStr(CurPageIndex) + "\" top=\"" +
        IntToStr(e ? int64_t(std::nearbyint(e->CurY)) : 0) + "\"";
}

TfrxXMLItem* TfrxPreviewPages::FindAnchor(const std::string& text) {
    TfrxXMLItem* root = FDocument->Root();
    const int at = root->Find("anchors");
    if (at < 0) return nullptr;
    TfrxXMLItem* anchors = root->Items(at);
    // The search runs from the newest anchor back, so the latest anchor with the same text wins.
    for (int i = anchors->Count() - 1; i >= 0; --i)
        if (AnsiSameText(anchors->Items(i)->Prop("text"), text)) return anchors->Items(i);
    return nullptr;
}

int TfrxPreviewPages::GetAnchorPage(const std::string& text) {
    TfrxXMLItem* a = FindAnchor(text);
    int32_t page = 0;
    // The result counts from 1: page="4" gives 5, and an unknown anchor gives 1.
    return a && TryStrToInt(a->Prop("page"), page) ? page + 1 : 1;
}

// --- files -----------------------------------------------------------------------------------

void TfrxPreviewPages::SaveToStream(TStream* stream) {
    TfrxXMLItem* root = FDocument->Root();
    // The results are discarded; these two calls are made for their effect on the document before
    // it is written.
    PagesItem();
    GetOutline()->Root();
    TfrxXMLItem* report = root->FindItem("report");
    report->Clear();
    if (Report) {
        TfrxXMLItem* r = report->Add();
        r->Name = Report->ClassName();
        // Only DotMatrixReport and the two template-owned outline settings are stored, and
        // LoadFromStream applies them back to the report.
        r->Text = std::string("DotMatrixReport=\"") + (Report->DotMatrixReport ? "1" : "0") +
            "\" PreviewOptions.OutlineVisible=\"" + (Report->GetPreviewOptions()->OutlineVisible ? "1" : "0") +
            "\" PreviewOptions.OutlineWidth=\"" + IntToStr(Report->GetPreviewOptions()->OutlineWidth) + "\"";
    }
    TfrxXMLItem* sources = root->FindItem("sourcepages");
    sources->Clear();
    for (auto& page : FSourcePages) {
        TfrxXMLSerializer serializer(nullptr);
        serializer.LookupRoot = Report;
        // The source pages are written whole at each save, since files are rebuilt from them.
        serializer.WriteTree(page.get(), true, sources->Add());
    }
    TfrxXMLItem* dict = root->FindItem("dictionary");
    dict->Clear();
    for (const auto& [name, source] : FDictionary.Entries()) {
        TfrxXMLItem* item = dict->Add();
        item->Name = name;
        // Each dictionary entry keeps the source "PageN.Name" from which LoadFromStream finds the
        // object again.
        item->Text = "name=\"" + source + "\"";
    }
    FDocument->SaveToStream(stream);
}

void TfrxPreviewPages::SaveToFile(const std::string& fileName) {
    SaveStreamSafely(fileName, [this](TStream* s) { SaveToStream(s); });
}

void TfrxPreviewPages::LoadFromStream(TStream* stream, bool allowPartialLoading) {
    // Loading replaces everything that the store held before.
    Clear();
    FDocument->LoadFromStream(stream, allowPartialLoading);
    TfrxXMLItem* root = FDocument->Root();
    if (int at = root->Find("report"); at >= 0 && Report && root->Items(at)->Count() > 0) {
        TfrxXMLSerializer serializer(nullptr);
        serializer.LookupRoot = Report;
        serializer.ApplyPropertiesText(root->Items(at)->Items(0)->Text, Report);
    }
    if (int at = root->Find("sourcepages"); at >= 0) {
        TfrxXMLItem* sources = root->Items(at);
        for (int i = 0; i < sources->Count(); ++i) {
            TfrxXMLItem* item = sources->Items(i);
            // A page of its own registered class, else an ordinary report page.
            TClass cls = PageClass(item->Name);
            std::unique_ptr<TfrxComponent> page(frxAs<TfrxComponent>(cls->CreateComponent(nullptr)));
            if (!page) throw Exception(frxInvalidFileFormat);
            TfrxXMLSerializer serializer(nullptr);
            serializer.LookupRoot = Report;
            serializer.ReadTree(page.get(), item);
            // Every object of a loaded source page gets a template, because the diffs in the file
            // were written against them.
            for (TfrxComponent* obj : frxAllObjectsOf(page.get())) FTemplates[obj] = TTemplate{TemplateText(obj)};
            FSourcePages.push_back(std::move(page));
        }
        // The source elements are emptied once they are read; their contents now live in
        // FSourcePages.
        sources->Clear();
    }
    if (int at = root->Find("dictionary"); at >= 0) {
        TfrxXMLItem* dict = root->Items(at);
        for (int i = 0; i < dict->Count(); ++i) {
            TfrxXMLItem* item = dict->Items(i);
            // Sound: the value is read as the attribute it is; fixed character positions would
            // map names to wrong objects as soon as the attribute text is laid out otherwise.
            const std::string source = item->Prop("name");
            const size_t dot = source.find('.');
            TfrxComponent* obj = nullptr;
            if (dot != std::string::npos && dot > 4) {
                int32_t pageIndex = -1;
                // For example, "Page12.Memo1" has its dot at 6, so "12" picks source page 12 and
                // Memo1 is looked up on it; names are cut at 255 characters.
                if (TryStrToInt(source.substr(4, dot - 4), pageIndex) && pageIndex >= 0 &&
                    pageIndex < int(FSourcePages.size()))
                    obj = FSourcePages[size_t(pageIndex)]->FindObject(source.substr(dot + 1, 255));
            }
            if (obj) obj->DictionaryName = item->Name;
            // An entry whose object cannot be found is still added, with a null object.
            FDictionary.Add(item->Name, source, obj);
        }
    }
}

bool TfrxPreviewPages::LoadFromFile(const std::string& fileName, bool exceptionIfNotFound) {
    const bool exists = FileExists(fileName);
    // A missing file with exceptionIfNotFound false returns false and leaves the store unchanged.
    if (exists || exceptionIfNotFound) {
        auto stream = std::make_unique<TFileStream>(fileName, fmOpenRead | fmShareDenyWrite);
        try {
            LoadFromStream(stream.get(), false);
        } catch (Exception& e) {
            // The load error is explained with the file name and then rethrown unchanged.
            frxExplainLoadFailure(e, fileName);
            throw;
        }
    }
    return exists;
}
