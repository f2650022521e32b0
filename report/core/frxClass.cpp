/*
 * Implements the base of the report object tree. Construction attaches an object to its parent's
 * child list while the report root is its library owner, and tree queries cover all descendants,
 * lookup by name, and the enclosing page or report. The file also covers unique naming, geometry
 * that honours designer restrictions, font inheritance, copies and storage through XML with
 * TfrxXMLSerializer, and the short attribute form of a prepared object. DesignCreate leaves flags
 * in a global that the next constructed report object takes, and LoadFromStream points the report
 * at its serializer for the length of the load. AlignChildren places the views of a parent by
 * their Align in three passes.
 */
#include "report/core/frxClass.h"

#include <algorithm>
#include <cassert>
#include <functional>
#include <cmath>
#include <cstring>
#include <set>
#include <vector>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Streams.h"
#include "platform/classes/StringList.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"
#include "report/core/frxRes.h"
#include "report/core/frxServices.h"
#include "report/core/frxXML.h"
#include "report/core/frxXMLSerializer.h"

KAROMIL_IMPLEMENT_CLASS(TfrxComponent, TComponent)
KAROMIL_IMPLEMENT_CLASS(TfrxReportComponent, TfrxComponent)

namespace {
// The flags of the DesignCreate now constructing an object (the GUI thread builds objects).
struct TDesignCreateState {
    // Set by DesignCreate and cleared by the first TfrxComponent constructor to run, which is the
    // base of the object being designed, before any object its own constructors create.
    bool Active = false;
    uint16_t Flags = 0;
};
// One shared value rather than one per thread.
TDesignCreateState gDesignCreate;

TComponent* OwnerFor(TComponent* owner) {
    // A report object's library owner is its report root, which is null when there is no report
    // above it; any other owner is used as given.
    if (auto* c = frxAs<TfrxComponent>(owner)) return c->GetReportRoot();
    return owner;
}

// Whole numbers, most positions and sizes of prepared objects, come out as the general
// conversion writes them (no decimals, no exponent below 10^15) without going through it.
std::string FloatText(double v) {
    // 12.0 gives "12" and -3.0 gives "-3"; 1e15 and beyond go through FloatToStr.
    if (v == std::trunc(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<int64_t>(v));
    // The others repeat (a band's width on every band of a page): the last text is kept, for its
    // value and decimal separator.
    thread_local double lastValue = 0;
    thread_local char32_t lastPoint = 0;
    thread_local std::string lastText;
    const char32_t point = FormatSettings().DecimalSeparator;
    // The cached text is used only when both the bits of the value and the decimal separator
    // match, since FloatToStr writes that separator. The separator starts as 0, so the first call
    // never hits the cache.
    if (point == lastPoint && std::memcmp(&v, &lastValue, sizeof v) == 0) return lastText;
    lastText = FloatToStr(v);
    lastValue = v;
    lastPoint = point;
    return lastText;
}
// A change of 0.0001 or less does not count, so 10.00005 equals 10.
bool Differs(double a, double b) { return std::fabs(a - b) > 0.0001; }
}  // namespace

// --- TfrxComponent -------------------------------------------------------------------------

TfrxComponent::TfrxComponent(TComponent* owner) : TComponent(OwnerFor(owner)) {
    // The flag is consumed so that objects created later, such as children built by this object's
    // constructors, are not marked as well.
    if (gDesignCreate.Active) {
        InDesigner = true;
        FDesignFlags = gDesignCreate.Flags;
        gDesignCreate.Active = false;
    }
    // The default font is Arial 10, black, charset 1. Its change handler stops inheritance and
    // passes the font on to children that inherit.
    FFont = std::make_unique<TFont>();
    FFont->SetName("Arial");
    FFont->SetSize(10);
    FFont->SetColor(clBlack);
    FFont->SetCharset(1);
    FFont->OnChange = [this](TObject*) { FontChanged(); };
    // Joining the parent also copies the parent's font, since FParentFont starts true.
    if (auto* parent = frxAs<TfrxComponent>(owner)) SetParent(parent);
}

TfrxComponent::~TfrxComponent() {
    // The object leaves its parent's list before its children are freed. The qualified Clear runs
    // this class's version.
    SetParent(nullptr);
    TfrxComponent::Clear();
    // The font no longer calls back into this object.
    FFont->OnChange = nullptr;
}

TfrxComponent* TfrxComponent::DesignCreate(TClass c, TComponent* owner, uint16_t flags) {
    // The scope guard clears the flags even if construction throws, so they never reach a later
    // object.
    gDesignCreate = {true, flags};
    auto reset = OnScopeExit([] { gDesignCreate = {}; });
    auto* obj = dynamic_cast<TfrxComponent*>(c->CreateComponent(owner));
    assert(obj && "DesignCreate builds report objects");
    return obj;
}

// TfrxMemoView gives "Memo"; only the first "Tfrx" and the first "View" are removed.
std::string TfrxComponent::GetNamePrefix() const {
    if (!NamePrefix.empty()) return NamePrefix;
    std::string s = ClassName();
    if (size_t p = s.find("Tfrx"); p != std::string::npos) s.erase(p, 4);
    if (size_t p = s.find("View"); p != std::string::npos) s.erase(p, 4);
    return s;
}

void TfrxComponent::SetParent(TfrxComponent* parent) {
    // The object moves between child lists only when the parent changes, but the font is re-taken
    // even when the parent stays the same.
    if (parent != FParent) {
        if (FParent) FParent->FObjects->Remove(this);
        if (parent) parent->FObjects->Add(this);
    }
    FParent = parent;
    if (FParent) SetParentFont(FParentFont);
}

// A single list is reused, so the pointer returned is overwritten by the next call on the same
// object. The order is pre-order and the object itself is left out.
TList* TfrxComponent::GetAllObjects() {
    FAllObjects->Clear();
    std::function<void(TfrxComponent*)> walk = [&](TfrxComponent* c) {
        for (int i = 0; i < c->ChildCount(); ++i) {
            FAllObjects->Add(c->Child(i));
            walk(c->Child(i));
        }
    };
    walk(this);
    return FAllObjects.get();
}

// The first match in pre-order wins; the object's own name is not compared.
TfrxComponent* TfrxComponent::FindObject(const std::string& name) {
    TList* all = GetAllObjects();
    for (int i = 0; i < all->Count(); ++i) {
        auto* c = static_cast<TfrxComponent*>(all->Items(i));
        if (AnsiSameText(c->GetName(), name)) return c;
    }
    return nullptr;
}

// Names are gathered case-insensitively from the whole report, or from the parent's subtree when
// there is no report. With Memo1 and Memo3 taken, the result is Memo2.
void TfrxComponent::CreateUniqueName() {
    TfrxComponent* root = GetReportRoot();
    if (!root) root = FParent;
    std::set<std::string> names;
    if (root) {
        TList* all = root->GetAllObjects();
        for (int i = 0; i < all->Count(); ++i)
            names.insert(AnsiLowerCase(static_cast<TfrxComponent*>(all->Items(i))->GetName()));
    }
    const std::string prefix = GetNamePrefix();
    for (int i = 1;; ++i) {
        std::string candidate = prefix + std::to_string(i);
        if (!names.count(AnsiLowerCase(candidate))) {
            SetName(candidate);
            return;
        }
    }
}

TfrxComponent* TfrxComponent::GetPage() const {
    // The object itself counts.
    for (auto* c = const_cast<TfrxComponent*>(this); c; c = c->FParent)
        if (c->IsPage()) return c;
    return nullptr;
}

TfrxComponent* TfrxComponent::GetReportRoot() const {
    // The report root is the nearest object, itself included, that owns report services.
    for (auto* c = const_cast<TfrxComponent*>(this); c; c = c->FParent)
        if (c->OwnReportServices()) return c;
    return nullptr;
}

TfrxReportServices* TfrxComponent::GetReportServices() const {
    for (auto* c = const_cast<TfrxComponent*>(this); c; c = c->FParent)
        if (TfrxReportServices* services = c->OwnReportServices()) return services;
    return nullptr;
}

void TfrxComponent::Clear() {
    // Sound: the objects going are first let go by their owner (the report) all at once, with
    // a notice each to what stays; one by one, every removal would tell every object of the
    // report, so clearing a large report before a load would take quadratic time. References among the
    // objects going are cleared by their free-notification links as they are destroyed.
    if (FObjects->Count() > 0) {
        // All descendants are gathered, and those sharing the first child's owner are released
        // from that owner in one call.
        std::vector<TComponent*> owned;
        TComponent* owner = nullptr;
        std::vector<TfrxComponent*> pending{this};
        while (!pending.empty()) {
            TfrxComponent* c = pending.back();
            pending.pop_back();
            for (int i = 0; i < c->ChildCount(); ++i) {
                TfrxComponent* child = c->Child(i);
                if (!owner) owner = child->GetOwner();
                if (owner && child->GetOwner() == owner) owned.push_back(child);
                pending.push_back(child);
            }
        }
        // With one descendant or none, the release is skipped and plain deletion does the work.
        if (owner && owned.size() > 1) owner->ReleaseComponents(owned);
    }
    while (FObjects->Count() > 0) delete Child(0);  // each child leaves the list as it goes
}

void TfrxComponent::SetLeft(double value) {
    // Restrictions hold only for designer objects; at run time every value is applied. The same
    // rule holds for the three setters below.
    if (!InDesigner || !FRestrictions.Contains(rfDontMove)) FLeft = value;
}
void TfrxComponent::SetTop(double value) {
    if (!InDesigner || !FRestrictions.Contains(rfDontMove)) FTop = value;
}
void TfrxComponent::SetWidth(double value) {
    if (!InDesigner || !FRestrictions.Contains(rfDontSize)) FWidth = value;
}
void TfrxComponent::SetHeight(double value) {
    if (!InDesigner || !FRestrictions.Contains(rfDontSize)) FHeight = value;
}

// Each part goes through its own virtual setter, so under rfDontMove the size still changes while
// the position stays.
void TfrxComponent::SetBounds(double left, double top, double width, double height) {
    SetLeft(left);
    SetTop(top);
    SetWidth(width);
    SetHeight(height);
}

double TfrxComponent::GetAbsLeft() const {
    // Left is summed up the parent chain, stopping below a dialog page: a memo at 10 on a band at
    // 20 on a page at 0 gives 30.
    return FLeft + (FParent && !FParent->IsDialogPage() ? FParent->GetAbsLeft() : 0.0);
}
double TfrxComponent::GetAbsTop() const {
    return FTop + (FParent && !FParent->IsDialogPage() ? FParent->GetAbsTop() : 0.0);
}

void TfrxComponent::SetFont(TFont* value) {
    FFont->Assign(value);
    FParentFont = false;
}

// SetFont clears FParentFont, so the flag is written after it to keep true.
void TfrxComponent::SetParentFont(bool value) {
    if (value && FParent) SetFont(FParent->GetFont());
    FParentFont = value;
}

void TfrxComponent::SetVisible(bool value) { FVisible = value; }

// Each child that inherits re-takes this font through SetParentFont(true).
void TfrxComponent::FontChanged() {
    FParentFont = false;
    for (int i = 0; i < ChildCount(); ++i)
        if (Child(i)->GetParentFont()) Child(i)->SetParentFont(true);
}

void TfrxComponent::SetName(const std::string& newName) {
    // The check is skipped for an empty name, an unchanged name, or a name known to be unique. A
    // match is found with case ignored across the report root's descendants, and throws the
    // "prDupl" text.
    if (!newName.empty() && newName != GetName() && !FNameKnownUnique)
        if (TfrxComponent* report = GetReportRoot()) {
            TfrxComponent* other = report->FindObject(newName);
            if (other && other != this) throw Exception(frxGetResources()->Get("prDupl"));
        }
    TComponent::SetName(newName);
}

void TfrxComponent::SetNameKnownUnique(const std::string& newName) {
    // The flag is put back when the scope is left, even if SetName throws.
    TRollback<bool> known(FNameKnownUnique, true);
    SetName(newName);
}

// The source's properties are copied as XML in memory, written with default values and without
// children. LoadFromStream then frees this object's own children and keeps its name.
void TfrxComponent::Assign(TPersistent* source) {
    auto* src = dynamic_cast<TfrxComponent*>(source);
    if (!src) return;
    TMemoryStream ms;
    src->SaveToStream(&ms, false, true);
    ms.SetPosition(0);
    LoadFromStream(&ms);
}

void TfrxComponent::AssignAll(TfrxComponent* source) {
    if (!source) return;
    TMemoryStream ms;
    // Unlike Assign, the children are copied too.
    source->SaveToStream(&ms, true, true);
    ms.SetPosition(0);
    LoadFromStream(&ms);
}

void TfrxComponent::LoadFromStream(TStream* stream) {
    // The name and children go first; the name is blanked during the read and put back afterwards,
    // so a name in the stream never sticks.
    const std::string savedName = GetName();
    Clear();
    TfrxXMLSerializer serializer(stream);
    TfrxReportServices* report = GetReportServices();
    // Sound: the report's serializer link is put back as it was, not cleared, so that a load
    // nested in the report's own load does not cut the outer one off.
    TfrxXMLSerializer* savedLink = report ? report->GetLoadSerializer() : nullptr;
    if (report) report->SetLoadSerializer(&serializer);
    ChangeName("");
    // References in the stream are resolved against the report root.
    serializer.LookupRoot = GetReportRoot();
    // This runs even when reading throws: the reader's errors reach the report's list and the
    // outer load link comes back.
    auto restore = OnScopeExit([&] {
        if (report) {
            report->GetErrorList()->AddStrings(serializer.ErrorList());
            report->SetLoadSerializer(savedLink);
        }
        ChangeName(savedName);
    });
    serializer.ReadTree(this);
}

void TfrxComponent::SaveToStream(TStream* stream, bool saveChildren, bool saveDefaultValues) {
    const std::string savedName = GetName();
    // The object is written with an empty name and gets its own back afterwards, even if writing
    // throws.
    ChangeName("");
    auto restore = OnScopeExit([&] { ChangeName(savedName); });
    TfrxXMLSerializer serializer(stream);
    serializer.SaveDefaultValues = saveDefaultValues;
    TfrxComponent* root = GetReportRoot();
    // References are written relative to the report, or to the object itself when it has no
    // report.
    serializer.LookupRoot = root ? root : this;
    serializer.WriteTree(this, saveChildren);
}

// Each attribute starts with a blank, such as ` l="10.5"` when Left is 10.5 against 10. Left is
// skipped for aligned objects and width for auto-width ones, while a band always writes its top.
std::string TfrxComponent::Diff(TfrxComponent* templ) {
    std::string s;
    if (GetAlign() == baNone && Differs(FLeft, templ->FLeft)) s += " l=\"" + FloatText(FLeft) + "\"";
    if (IsBand() || Differs(FTop, templ->FTop)) s += " t=\"" + FloatText(FTop) + "\"";
    if (!IsAutoWidth() && Differs(FWidth, templ->FWidth)) s += " w=\"" + FloatText(FWidth) + "\"";
    if (Differs(FHeight, templ->FHeight)) s += " h=\"" + FloatText(FHeight) + "\"";
    if (FVisible != templ->FVisible) s += std::string(" Visible=\"") + (FVisible ? "1" : "0") + "\"";
    if (!FParentFont) s += FontAttrDiff(FFont.get(), templ->FFont.get(), " ");
    if (FParentFont != templ->FParentFont) s += std::string(" ParentFont=\"") + (FParentFont ? "1" : "0") + "\"";
    if (GetTag() != templ->GetTag()) s += " Tag=\"" + IntToStr(GetTag()) + "\"";
    return s;
}

// Each attribute is preceded by prefix; the style is written as the mask of its set and the name
// is XML-escaped.
std::string TfrxComponent::FontAttrDiff(TFont* font, TFont* templateFont, const std::string& prefix) {
    std::string s;
    if (font->GetName() != templateFont->GetName()) s += prefix + "Font.Name=\"" + frxEscapeXML(font->GetName()) + "\"";
    if (font->GetSize() != templateFont->GetSize()) s += prefix + "Font.Size=\"" + IntToStr(font->GetSize()) + "\"";
    if (font->GetColor() != templateFont->GetColor())
        s += prefix + "Font.Color=\"" + IntToStr(int64_t(font->GetColor())) + "\"";
    if (!(font->GetStyle() == templateFont->GetStyle()))
        s += prefix + "Font.Style=\"" + IntToStr(font->GetStyle().Mask()) + "\"";
    if (font->GetCharset() != templateFont->GetCharset())
        s += prefix + "Font.Charset=\"" + IntToStr(font->GetCharset()) + "\"";
    return s;
}

// The full element is written, then its tag name and a closing "/>" are cut, so `<X a="1"/>`
// leaves `a="1"`. The Diff against templ is appended when a template is given.
std::string TfrxComponent::StoredPropsDiff(TfrxComponent* templ) {
    TStringStream ss;
    TfrxXMLSerializer serializer(&ss);
    serializer.LookupRoot = GetReportRoot();
    serializer.WriteComponent(this);
    std::string s = ss.DataString();
    const size_t blank = s.find(' ');
    if (blank == std::string::npos) s.clear();
    else {
        s.erase(0, blank + 1);
        if (s.size() >= 2 && s.compare(s.size() - 2, 2, "/>") == 0) s.resize(s.size() - 2);
    }
    if (templ) s += " " + Diff(templ);
    return s;
}

void TfrxComponent::AlignChildren() {
    std::vector<TfrxComponent*> views;
    for (int i = 0; i < ChildCount(); ++i)
        if (Child(i)->IsView()) views.push_back(Child(i));
    // Sound: views are ordered from left to right by their Left to two decimals, equal keys
    // in child order; ordered by Left as text, views left of 0 would go by their distance from
    // 0 (-5 before -10) and equal keys would stand in no stable order.
    std::stable_sort(views.begin(), views.end(), [](TfrxComponent* a, TfrxComponent* b) {
        return std::llround(a->GetLeft() * 100) < std::llround(b->GetLeft() * 100);
    });
    // Only vertical spans are compared, and touching edges do not overlap: a view at top 0 with
    // height 10 and one at top 10 do not meet.
    auto overlap = [](TfrxComponent* a, TfrxComponent* b) {
        return !(
            a->GetAbsTop() >= b->GetAbsTop() + b->GetHeight() || b->GetAbsTop() >= a->GetAbsTop() + a->GetHeight());
    };
    const int n = int(views.size());
    // Left-side pass, from left to right: a view starts at the right edge of the nearest earlier
    // view overlapping it (Left 10, Width 50 gives 60), or at 0. A baWidth view only takes
    // neighbours that start no further right than itself.
    for (int i = 0; i < n; ++i) {
        TfrxComponent* v = views[size_t(i)];
        const TfrxAlign a = v->GetAlign();
        if (a != baLeft && a != baWidth) continue;
        TfrxComponent* neighbour = nullptr;
        for (int j = i - 1; j >= 0 && !neighbour; --j) {
            TfrxComponent* c = views[size_t(j)];
            if (overlap(v, c) && (a != baWidth || c->GetLeft() <= v->GetLeft())) neighbour = c;
        }
        v->SetLeft(neighbour ? neighbour->GetLeft() + neighbour->GetWidth() : 0);
    }
    // Right-side pass, from right to left: baRight ends at the next overlapping view's Left, or at
    // the parent width (width 500, view 100, no neighbour gives Left 400); baWidth stretches its
    // width to that point.
    for (int i = n - 1; i >= 0; --i) {
        TfrxComponent* v = views[size_t(i)];
        const TfrxAlign a = v->GetAlign();
        if (a != baRight && a != baWidth) continue;
        TfrxComponent* neighbour = nullptr;
        for (int j = i + 1; j < n && !neighbour; ++j) {
            TfrxComponent* c = views[size_t(j)];
            if (overlap(v, c) && (a != baWidth || v->GetLeft() + v->GetWidth() <= c->GetLeft() + c->GetWidth()))
                neighbour = c;
        }
        if (a == baRight) v->SetLeft((neighbour ? neighbour->GetLeft() : GetWidth()) - v->GetWidth());
        else v->SetWidth((neighbour ? neighbour->GetLeft() : GetWidth()) - v->GetLeft());
    }
    // These passes follow child order and need no neighbour; a 100-wide centred view in a 500-wide
    // parent gets Left 200.
    for (int i = 0; i < ChildCount(); ++i) {
        TfrxComponent* c = Child(i);
        if (!c->IsView()) continue;
        switch (c->GetAlign()) {
        case baCenter: c->SetLeft((GetWidth() - c->GetWidth()) / 2); break;
        case baBottom: c->SetTop(GetHeight() - c->GetHeight()); break;
        case baClient: c->SetBounds(0, 0, GetWidth(), GetHeight()); break;
        default: break;
        }
    }
}

void TfrxComponent::GetChildren(const TGetChildProc& proc, TComponent*) {
    // The root argument is not used.
    for (int i = 0; i < ChildCount(); ++i) proc(Child(i));
}

// --- TfrxReportComponent -------------------------------------------------------------------

void TfrxReportComponent::BeforePrint() {
    // BeforePrint keeps the design-time bounds for AfterPrint to restore.
    FSavedBounds[0] = GetLeft();
    FSavedBounds[1] = GetTop();
    FSavedBounds[2] = GetWidth();
    FSavedBounds[3] = GetHeight();
}

void TfrxReportComponent::AfterPrint() {
    // The bounds go back through the setters, so a designer object's restrictions still hold here.
    SetBounds(FSavedBounds[0], FSavedBounds[1], FSavedBounds[2], FSavedBounds[3]);
}
