// Dock sites, their zone trees and the floating window of an undocked control.

#include "platform/gui/Docking.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "platform/classes/Streams.h"
#include "platform/gui/Bitmaps.h"
#include "platform/gui/Graphics.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ScopeGuard.h"

KAROMIL_IMPLEMENT_CLASS(TDockPanel, TPanel)
KAROMIL_IMPLEMENT_CLASS(TDockFloatForm, TCustomForm)

// --- the stream ------------------------------------------------------------------------------

namespace {

// The level value that ends the zone list; a real zone's level is never negative, so it cannot be
// mistaken for one.
constexpr int32_t kEndMark = -1;
// Names are component names; anything longer is damage, not a name.
constexpr int32_t kMaxNameLength = 1024;

// Every check of the reader ends here, so a damaged or truncated layout always surfaces as
// EReadError and no half-read image is ever returned.
[[noreturn]] void Damaged(const char* what) { throw EReadError(std::string("Poškozené rozvržení doku: ") + what); }

// Reads the layout's little-endian fields and checks the bytes left before each read, so a short
// stream raises instead of yielding garbage.
class TReader {
public:
    explicit TReader(TStream* s) : FStream(s) {}
    int64_t Left() const { return FStream->Size() - FStream->Position(); }
    // Assembles the value from four bytes, lowest first, whatever the host's byte order; the bytes
    // 01 00 00 00 give 1, and four bytes of FF give -1.
    int32_t Int() {
        uint8_t b[4];
        Bytes(b, 4);
        return int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    }
    uint8_t Byte() {
        uint8_t b;
        Bytes(&b, 1);
        return b;
    }
    // The length is checked against kMaxNameLength and the bytes left before the string is
    // allocated, so a damaged length cannot ask for a huge buffer.
    std::string Name() {
        const int32_t n = Int();
        if (n < 0 || n > kMaxNameLength || n > Left()) Damaged("délka jména");
        std::string s(size_t(n), '\0');
        if (n > 0) Bytes(s.data(), n);
        return s;
    }

private:
    // Checks the remaining size first and then the count Read returns, so a stream that reads
    // short is caught as well.
    void Bytes(void* p, int64_t n) {
        if (Left() < n) Damaged("předčasný konec");
        if (FStream->Read(p, n) != n) Damaged("předčasný konec");
    }
    TStream* FStream;
};

// The mirror of TReader::Int: four bytes, lowest first.
void PutInt(TStream* s, int32_t v) {
    const uint32_t u = uint32_t(v);
    const uint8_t b[4] = {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
    s->WriteBuffer(b, 4);
}
// A length followed by the raw bytes with no terminator; an empty name is just the length 0.
void PutName(TStream* s, const std::string& name) {
    PutInt(s, int32_t(name.size()));
    if (!name.empty()) s->WriteBuffer(name.data(), int64_t(name.size()));
}

}  // namespace

// The layout is: version, count of hidden names, the names, TopLimit, then zones of (level,
// orientation byte, limit, name) up to kEndMark, with nothing after it.
TDockTreeImage ReadDockTreeImage(TStream* stream) {
    TReader r(stream);
    TDockTreeImage img;
    if (r.Int() != kDockStreamVersion) Damaged("verze");
    const int32_t hidden = r.Int();
    // Each hidden name takes at least its 4-byte length, so a count above Left()/4 cannot be met;
    // with 20 bytes left, at most 5 names pass.
    if (hidden < 0 || hidden > r.Left() / 4) Damaged("počet skrytých");
    for (int32_t i = 0; i < hidden; ++i) img.Hidden.push_back(r.Name());
    img.TopLimit = r.Int();
    int32_t prevLevel = -1;
    for (;;) {
        const int32_t level = r.Int();
        if (level == kEndMark) break;
        // The first zone is the only top zone; a zone goes at most one level deeper than the
        // one before it.
        if (level < 0 || level > prevLevel + 1 || (level == 0) != img.Zones.empty()) Damaged("úroveň zóny");
        TDockZoneImage z;
        z.Level = level;
        z.Orientation = r.Byte();
        // Orientation is read as an unsigned byte, so only the upper bound needs checking.
        if (z.Orientation > doVertical) Damaged("orientace");
        z.Limit = r.Int();
        z.Name = r.Name();
        img.Zones.push_back(std::move(z));
        prevLevel = level;
    }
    // LoadFromStream reads Zones[0] without checking, relying on this guarantee that the top zone
    // is present.
    if (img.Zones.empty()) Damaged("chybí zóna");
    if (r.Left() != 0) Damaged("data za koncem");
    return img;
}

// Writes the fields in exactly the order ReadDockTreeImage expects; the reader, not this writer,
// checks that the levels make a tree.
void WriteDockTreeImage(const TDockTreeImage& img, TStream* s) {
    PutInt(s, kDockStreamVersion);
    PutInt(s, int32_t(img.Hidden.size()));
    for (const std::string& n : img.Hidden) PutName(s, n);
    PutInt(s, img.TopLimit);
    for (const TDockZoneImage& z : img.Zones) {
        PutInt(s, z.Level);
        s->WriteBuffer(&z.Orientation, 1);
        PutInt(s, z.Limit);
        PutName(s, z.Name);
    }
    PutInt(s, kEndMark);
}

namespace {
// Gives the control a new parent. A window of its own (a tool window shown on its own) gives up
// that window first, so that the new one is made inside the parent.
void Reparent(TControl* c, TWinControl* parent) {
    // Only a control with no parent and a live handle loses its handle, so that its next window is
    // created as a child of the new parent.
    if (auto* w = dynamic_cast<TWinControl*>(c); w && !w->GetParent() && w->HandleAllocated()) w->DestroyHandle();
    c->SetParent(parent);
}
}  // namespace

// --- the zone tree ---------------------------------------------------------------------------

bool TDockZone::Visible() const {
    // A leaf follows its control; a container is visible while any zone below it is, and a
    // container with no children is invisible.
    if (ChildControl) return ChildControl->GetVisible();
    return std::any_of(Children.begin(), Children.end(), [](const auto& c) { return c->Visible(); });
}

namespace {
// doNoOrient and doHorizontal place children top to bottom (along Y); doVertical places them side
// by side (along X).
bool Stacked(TDockOrientation o) { return o != doVertical; }  // none lays out like horizontal

// Visits depth-first in pre-order with the zone passed at level 0; SaveToStream writes zones in
// this order and LoadFromStream rebuilds the tree from these levels.
void ForEachZone(TDockZone* z, const std::function<void(TDockZone*, int)>& f, int level = 0) {
    f(z, level);
    for (auto& c : z->Children) ForEachZone(c.get(), f, level + 1);
}
}  // namespace

// The top zone always exists and never holds a control itself; every docked window sits in a zone
// below it.
TDockTree::TDockTree(TDockPanel* site) : FSite(site), FTop(std::make_unique<TDockZone>()) {}
TDockTree::~TDockTree() = default;

// The early return for null matters: containers have a null ChildControl, so a null lookup would
// otherwise match one. The walk does not stop at the first match.
TDockZone* TDockTree::FindControlZone(const TControl* control) const {
    TDockZone* found = nullptr;
    if (!control) return nullptr;
    ForEachZone(FTop.get(), [&](TDockZone* z, int) {
        if (z->ChildControl == control) found = z;
    });
    return found;
}

// Removing first keeps one zone per control; a dropBefore that is null or not docked here makes
// the new zone the last child of the top zone.
void TDockTree::InsertControl(TControl* control, TControl* dropBefore) {
    if (FindControlZone(control)) RemoveControl(control);
    auto zone = std::make_unique<TDockZone>();
    zone->ChildControl = control;
    zone->Limit = -1;  // not placed yet: the layout shares the room out
    zone->UndockWidth = control->GetWidth();
    zone->UndockHeight = control->GetHeight();
    TDockZone* before = FindControlZone(dropBefore);
    TDockZone* parent = before ? before->Parent : FTop.get();
    zone->Parent = parent;
    auto& list = parent->Children;
    auto at = before ? std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == before; })
                     : list.end();
    list.insert(at, std::move(zone));
    // A container gaining its second child starts stacking top to bottom; docking A then B into an
    // empty site leaves the top zone doHorizontal.
    if (parent->Children.size() > 1 && parent->Orientation == doNoOrient) parent->Orientation = doHorizontal;
}

// Only the tree changes here; the control's parent is left alone. The empty containers left behind
// are then pruned.
void TDockTree::RemoveControl(TControl* control) {
    TDockZone* z = FindControlZone(control);
    if (!z) return;
    auto& list = z->Parent->Children;
    list.erase(std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == z; }));
    Prune();
}

// Post-order: the children are pruned first, so a container emptied by its own pruning is removed
// at its parent in the same pass. A promoted only child inherits the container's Limit because it
// takes the container's slot.
void TDockTree::Prune() {
    // Containers left without controls go; a container with one child gives way to it.
    std::function<void(TDockZone*)> prune = [&](TDockZone* z) {
        for (auto& c : z->Children) prune(c.get());
        auto& list = z->Children;
        list.erase(std::remove_if(
                       list.begin(), list.end(), [](const auto& c) { return !c->ChildControl && c->Children.empty(); }),
            list.end());
        for (auto& c : list)
            if (!c->ChildControl && c->Children.size() == 1) {
                std::unique_ptr<TDockZone> only = std::move(c->Children.front());
                only->Parent = z;
                only->Limit = c->Limit;
                c = std::move(only);
            }
    };
    prune(FTop.get());
    // A top zone with nothing left goes back to no orientation, so the next insertion starts as if
    // into an empty site.
    if (FTop->Children.empty()) FTop->Orientation = doNoOrient;
}

// The top zone takes the whole rectangle; Layout then shares it out recursively.
void TDockTree::ResetBounds(const TRect& rect) {
    FTop->Bounds = rect;
    Layout(FTop.get(), rect);
}

// Places what the zone holds inside rect; the zone's own bounds are set before. A zone takes its
// final bounds before anything in it moves: a control placed may have the window painted at once
// (a resize handler that repaints does), and the site then draws each grabber where its zone
// ends up, never at the inner rectangle of a zone half laid out (4 pixels low, under its control).
void TDockTree::Layout(TDockZone* zone, const TRect& rect) {
    // A leaf puts its control below the grabber strip; the min keeps Top no lower than Bottom when
    // the zone is shorter than a grabber.
    if (zone->ChildControl) {
        TRect r = rect;
        r.Top = std::min(r.Bottom, r.Top + kGrabberSize);
        zone->ChildControl->SetBounds(r.Left, r.Top, r.Width(), r.Height());
        return;
    }
    std::vector<TDockZone*> shown;
    for (auto& c : zone->Children)
        if (c->Visible()) shown.push_back(c.get());
    // Hidden zones take no room and keep their old bounds; when nothing is visible, nothing moves.
    if (shown.empty()) return;
    const bool stacked = Stacked(zone->Orientation);
    const int a = stacked ? rect.Top : rect.Left, b = stacked ? rect.Bottom : rect.Right;
    const int n = int(shown.size());
    // The smallest share a zone may get: its splitter, its grabber and 4 pixels.
    constexpr int kMin = kSplitterSize + kGrabberSize + 4;
    // The stored far edges when each leaves room for the zones after it; else even shares.
    std::vector<int> ends(size_t(n), b);
    bool fits = true;
    int start = a;
    for (int i = 0; i + 1 < n; ++i) {
        const int e = shown[size_t(i)]->Limit;
        // A stored far edge is used only when it leaves kMin after the previous edge and kMin for
        // each zone still to come. A freshly inserted zone has Limit -1, which always fails, so
        // the container falls back to even shares.
        if (e < start + kMin || e > b - (n - 1 - i) * kMin) {
            fits = false;
            break;
        }
        ends[size_t(i)] = start = e;
    }
    if (!fits)
        for (int i = 0; i + 1 < n; ++i) ends[size_t(i)] = a + int((int64_t(b - a) * (i + 1)) / n);
    start = a;
    for (int i = 0; i < n; ++i) {
        TDockZone* z = shown[size_t(i)];
        const int end = ends[size_t(i)];
        // Every zone after the first starts with its splitter strip; the min keeps the inner
        // rectangle from inverting when the zone is thinner than a splitter.
        const int lead = i > 0 ? std::min(kSplitterSize, end - start) : 0;
        TRect full = stacked ? Rect(rect.Left, start, rect.Right, end) : Rect(start, rect.Top, end, rect.Bottom);
        TRect inner = full;
        (stacked ? inner.Top : inner.Left) += lead;
        z->Bounds = full;
        // The edge actually used becomes the stored Limit, so the next layout, a splitter drag and
        // SaveToStream all start from what is shown.
        z->Limit = end;
        Layout(z, inner);
        start = end;
    }
}

namespace {
// The grabber is the top strip of the zone, moved down below the splitter when the splitter is a
// horizontal line above it.
TRect GrabberRect(const TDockZone* z, bool splitterFirst) {
    TRect r = z->Bounds;
    if (splitterFirst) r.Top += TDockTree::kSplitterSize;
    r.Bottom = std::min(r.Bottom, r.Top + TDockTree::kGrabberSize);
    return r;
}
// True when a visible sibling comes before the zone, the same test Layout uses when it gives every
// shown zone after the first a splitter.
bool HasLeadingSplitter(const TDockZone* z) {
    if (!z->Parent) return false;
    for (auto& c : z->Parent->Children) {
        if (c.get() == z) return false;
        if (c->Visible()) return true;
    }
    return false;
}
}  // namespace

namespace {
TRect ZoneGrabber(const TDockZone* z) {
    return GrabberRect(z, HasLeadingSplitter(z) && Stacked(z->Parent->Orientation));
}
}  // namespace

// Only visible leaves have grabbers; when rectangles overlap, the zone visited last in pre-order
// wins.
TDockZone* TDockTree::GrabberAt(TPoint p) const {
    TDockZone* found = nullptr;
    ForEachZone(FTop.get(), [&](TDockZone* z, int) {
        if (z->ChildControl && z->Visible() && PtInRect(ZoneGrabber(z), p)) found = z;
    });
    return found;
}

// A splitter is the first kSplitterSize pixels of a zone along its parent's axis; containers count
// too, so the split between two groups can be dragged.
TDockZone* TDockTree::SplitterAt(TPoint p) const {
    TDockZone* found = nullptr;
    ForEachZone(FTop.get(), [&](TDockZone* z, int) {
        if (!z->Visible() || !HasLeadingSplitter(z) || !PtInRect(z->Bounds, p)) return;
        const bool stacked = Stacked(z->Parent->Orientation);
        const int d = stacked ? p.Y - z->Bounds.Top : p.X - z->Bounds.Left;
        if (d >= 0 && d < kSplitterSize) found = z;
    });
    return found;
}

// The close square is the last kGrabberSize pixels of the grabber, where PaintDockFrames draws the
// cross.
bool TDockTree::CloseButtonAt(TDockZone* zone, TPoint p) const {
    const TRect g = ZoneGrabber(zone);
    return PtInRect(Rect(g.Right - kGrabberSize, g.Top, g.Right, g.Bottom), p);
}

// The splitter belongs to the zone after it, but dragging it moves the far edge (Limit) of the
// nearest visible zone before it; Layout then applies that edge.
void TDockTree::MoveSplitter(TDockZone* zone, int along) {
    if (!zone->Parent) return;
    TDockZone* prev = nullptr;
    TDockZone* next = nullptr;
    auto& list = zone->Parent->Children;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == zone) {
            for (size_t j = i; j-- > 0;)
                if (list[j]->Visible()) {
                    prev = list[j].get();
                    break;
                }
            next = zone;
        }
    if (!prev || !next) return;
    const bool stacked = Stacked(zone->Parent->Orientation);
    // lo and hi keep kMin for both neighbours, matching Layout's check: with prev starting at 0
    // and next ending at 300, the edge stays within kMin and 300 - kMin.
    const int lo = (stacked ? prev->Bounds.Top : prev->Bounds.Left) + kSplitterSize + kGrabberSize + 4;
    const int hi = (stacked ? next->Bounds.Bottom : next->Bounds.Right) - kSplitterSize - kGrabberSize - 4;
    // Two zones too small to give each its minimum ignore the drag.
    if (lo > hi) return;
    prev->Limit = std::clamp(along, lo, hi);
}

// Splitters and grabbers are painted on the site itself, in the strips Layout keeps free of
// controls.
void TDockTree::PaintDockFrames(TCanvas* c) const {
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clBtnFace);
    c->Pen()->SetStyle(psSolid);
    c->Pen()->SetWidth(1);
    ForEachZone(FTop.get(), [&](TDockZone* z, int) {
        if (!z->Visible()) return;
        const bool lead = HasLeadingSplitter(z);
        if (lead) {
            TRect s = z->Bounds;
            if (Stacked(z->Parent->Orientation)) s.Bottom = s.Top + kSplitterSize;
            else s.Right = s.Left + kSplitterSize;
            c->Brush()->SetColor(clBtnFace);
            c->FillRect(s);
        }
        if (!z->ChildControl) return;
        const TRect g = GrabberRect(z, lead && Stacked(z->Parent->Orientation));
        c->Brush()->SetColor(clBtnFace);
        c->FillRect(g);
        c->Pen()->SetColor(clBtnShadow);
        c->MoveTo(g.Left, g.Bottom - 1);
        c->LineTo(g.Right, g.Bottom - 1);
        // The caption of the docked window and a close cross at the right end.
        c->Font()->SetName("Tahoma");
        c->Font()->SetHeight(-11);
        c->Font()->SetColor(clBtnText);
        c->Brush()->SetStyle(bsClear);
        c->TextRect(Rect(g.Left + 3, g.Top, g.Right - kGrabberSize, g.Bottom - 1), g.Left + 3, g.Top,
            z->ChildControl->GetCaption());
        c->Brush()->SetStyle(bsSolid);
        // The cross is drawn 3 pixels inside the close square found by CloseButtonAt, as two
        // diagonals 7 pixels across.
        const int x = g.Right - kGrabberSize + 3, y = g.Top + 3;
        c->Pen()->SetColor(clBtnText);
        c->MoveTo(x, y);
        c->LineTo(x + 7, y + 7);
        c->MoveTo(x + 6, y);
        c->LineTo(x - 1, y + 7);
    });
}

// Writes the names of the docked but hidden windows first, then only the visible zones; the hidden
// ones are written by name alone and not placed.
void TDockTree::SaveToStream(TStream* stream) const {
    TDockTreeImage img;
    ForEachZone(FTop.get(), [&](TDockZone* z, int) {
        if (z->ChildControl && !z->ChildControl->GetVisible()) img.Hidden.push_back(z->ChildControl->GetName());
    });
    int shownLeaves = 0;
    ForEachZone(FTop.get(), [&](TDockZone* z, int) {
        if (z->ChildControl && z->Visible()) ++shownLeaves;
    });
    // One window or none: the tree has nothing to measure, and every limit is 0.
    const bool measured = shownLeaves > 1;
    const bool stacked = Stacked(FTop->Orientation);
    const TRect& r = FTop->Bounds;
    // TopLimit is the top zone's extent along its stacking axis; the top zone's own Limit is its
    // extent across it, which LoadFromStream uses as the windows' width.
    img.TopLimit = measured ? (stacked ? r.Height() : r.Width()) : 0;
    ForEachZone(FTop.get(), [&](TDockZone* z, int level) {
        // The top zone is always written, because the reader requires a top zone. Skipping a
        // hidden container skips only invisible zones, since everything under it is invisible too,
        // so the written levels stay consecutive.
        if (z != FTop.get() && !z->Visible()) return;
        TDockZoneImage zi;
        zi.Level = level;
        zi.Orientation = measured ? uint8_t(z->Orientation) : uint8_t(doNoOrient);
        if (!measured) zi.Limit = 0;
        else if (z == FTop.get()) zi.Limit = stacked ? r.Width() : r.Height();
        else {
            const bool parentStacked = Stacked(z->Parent->Orientation);
            // Far edges are stored relative to the top zone's origin: with the top at Top=10 and a
            // zone ending at 110, the written Limit is 100.
            zi.Limit = (parentStacked ? z->Bounds.Bottom : z->Bounds.Right) - (parentStacked ? r.Top : r.Left);
        }
        if (z->ChildControl) zi.Name = z->ChildControl->GetName();
        img.Zones.push_back(std::move(zi));
    });
    WriteDockTreeImage(img, stream);
}

// The whole image is read and checked first, so a damaged stream raises before the tree changes;
// alignment stays off until the scope ends, giving one layout.
void TDockTree::LoadFromStream(TStream* stream) {
    const TDockTreeImage img = ReadDockTreeImage(stream);
    FSite->DisableAlign();
    auto realign = OnScopeExit([this] { FSite->EnableAlign(); });

    // The windows already docked here that the layout does not name stay, at the end.
    std::vector<TControl*> before;
    // The windows docked before loading are collected from the old tree, which stays in FTop until
    // the new one is complete.
    ForEachZone(FTop.get(), [&](TDockZone* z, int) {
        if (z->ChildControl) before.push_back(z->ChildControl);
    });
    auto top = std::make_unique<TDockZone>();
    std::vector<TDockZone*> path{top.get()};
    std::vector<TControl*> named;
    // Turns a stored name into a window, or null when the name is empty or unknown, names the site
    // itself, repeats a name already taken, or names a window that contains the site.
    auto take = [&](const std::string& name) -> TControl* {
        if (name.empty()) return nullptr;
        TControl* c = FSite->ReloadDockedControl(name);
        if (!c || c == FSite || std::find(named.begin(), named.end(), c) != named.end()) return nullptr;
        if (auto* w = dynamic_cast<TWinControl*>(c); w && w->ContainsControl(FSite)) return nullptr;
        named.push_back(c);
        return c;
    };
    // The first zone is always the top, as the reader guarantees.
    top->Orientation = TDockOrientation(img.Zones[0].Orientation);
    top->Limit = img.Zones[0].Limit;
    top->ChildControl = nullptr;
    for (size_t i = 1; i < img.Zones.size(); ++i) {
        const TDockZoneImage& zi = img.Zones[i];
        // path is the chain of ancestors, and level L hangs below path[L-1]: for levels 0,1,2,1
        // the last zone resizes path to 1 and lands under the top again.
        path.resize(size_t(zi.Level));
        TDockZone* parent = path.back();
        // A zone that held a control and now gets children hands the control down to a new first
        // child, so no zone holds both a control and children.
        if (parent->ChildControl) {
            // A zone below a control's zone: the control moves down into a zone of its own.
            auto own = std::make_unique<TDockZone>();
            own->ChildControl = parent->ChildControl;
            own->Parent = parent;
            parent->ChildControl = nullptr;
            parent->Children.insert(parent->Children.begin(), std::move(own));
        }
        auto z = std::make_unique<TDockZone>();
        z->Parent = parent;
        z->Orientation = TDockOrientation(zi.Orientation);
        z->Limit = zi.Limit;
        // An unresolved name leaves an empty zone; Prune removes it once the tree is in place.
        z->ChildControl = take(zi.Name);
        if (z->ChildControl) {
            z->UndockWidth = z->ChildControl->GetWidth();
            z->UndockHeight = z->ChildControl->GetHeight();
        }
        path.push_back(z.get());
        parent->Children.push_back(std::move(z));
    }
    std::vector<TControl*> hidden;
    // Each hidden window gets a zone of its own at the end of the top zone with Limit -1, so
    // Layout shares out the room if it is shown again.
    for (const std::string& n : img.Hidden)
        if (TControl* c = take(n)) {
            hidden.push_back(c);
            if (!std::any_of(path.begin(), path.end(), [&](TDockZone* z) { return z->ChildControl == c; })) {
                bool present = false;
                ForEachZone(top.get(), [&](TDockZone* z, int) { present = present || z->ChildControl == c; });
                if (!present) {
                    auto z = std::make_unique<TDockZone>();
                    z->Parent = top.get();
                    z->ChildControl = c;
                    z->Limit = -1;
                    top->Children.push_back(std::move(z));
                }
            }
        }
    // Windows docked before keep their undock size in the new tree; those the layout does not name
    // are appended to the top zone. old is never null, since each of them came from the old tree.
    for (TControl* c : before) {
        TDockZone* old = FindControlZone(c);
        ForEachZone(top.get(), [&](TDockZone* z, int) {
            if (z->ChildControl == c) {
                z->UndockWidth = old->UndockWidth;
                z->UndockHeight = old->UndockHeight;
            }
        });
        if (std::find(named.begin(), named.end(), c) != named.end()) continue;
        auto z = std::make_unique<TDockZone>();
        z->Parent = top.get();
        z->ChildControl = c;
        z->Limit = -1;
        z->UndockWidth = old->UndockWidth;
        z->UndockHeight = old->UndockHeight;
        top->Children.push_back(std::move(z));
    }
    // The named windows come over from wherever they are; the new tree is in place first, so
    // that leaving their old host does not touch it.
    FTop = std::move(top);
    Prune();
    for (TControl* c : named) {
        // A window already in the site is not reparented: reparenting would run this site's
        // RemoveControl and take it out of the new tree.
        if (c->GetParent() == FSite) continue;
        // Its old site or float window lets it go through its own removal.
        Reparent(c, FSite);
        c->SetAlign(alCustom);
    }
    // Hidden windows are hidden only after they are docked, so that they end up parented by the
    // site.
    for (TControl* c : hidden) c->SetVisible(false);
    // The stored width across the split is the docked windows' width.
    if (FTop->Limit > 0 && Stacked(FTop->Orientation))
        for (TControl* c : named) c->SetWidth(FTop->Limit);
    // Each named window gets the site's drop notification; AdjustSize then sizes an auto-sized
    // site to fit them.
    for (TControl* c : named) FSite->DockDrop(c, 0, 0);
    FSite->AdjustSize();
}

// --- the dock site ---------------------------------------------------------------------------

namespace {
// Every live dock panel, in creation order; the constructor adds each one and the destructor
// removes it, and DockSiteAtPos searches this list.
std::vector<TDockPanel*>& LiveSites() {
    static std::vector<TDockPanel*> sites;
    return sites;
}
}  // namespace

TDockPanel::TDockPanel(TComponent* owner) : TPanel(owner), FTree(std::make_unique<TDockTree>(this)) {
    SetBevelOuter(bvNone);
    LiveSites().push_back(this);
}

TDockPanel::~TDockPanel() {
    // Leaving the list first means DockSiteAtPos never finds a site that is being destroyed.
    // Controls(0) is taken each time because unparenting removes it from the list.
    std::erase(LiveSites(), this);
    // The docked windows are owned elsewhere: they leave before the tree goes.
    while (ControlCount() > 0) Controls(0)->SetParent(nullptr);
}

void TDockPanel::SetAutoSize(bool v) {
    FAutoSize = v;
    if (v) AdjustSize();
}

// Counts every docked window, hidden ones included; DockClients uses the same pre-order, so index
// i means the same window in both.
int TDockPanel::DockClientCount() const {
    int n = 0;
    ForEachZone(FTree->TopZone(), [&](TDockZone* z, int) { n += z->ChildControl != nullptr; });
    return n;
}

TControl* TDockPanel::DockClients(int index) const {
    std::vector<TControl*> all;
    ForEachZone(FTree->TopZone(), [&](TDockZone* z, int) {
        if (z->ChildControl) all.push_back(z->ChildControl);
    });
    // at() raises for an index outside 0..DockClientCount()-1.
    return all.at(size_t(index));
}

// A site aligned to the top or bottom takes the height of its tallest visible window, any other
// site the width of its widest; with none visible it shrinks to 0.
void TDockPanel::AdjustSize() {
    if (!FAutoSize || GetComponentState().Contains(csDestroying)) return;
    int w = 0, h = 0;
    bool any = false;
    ForEachZone(FTree->TopZone(), [&](TDockZone* z, int) {
        if (!z->ChildControl || !z->ChildControl->GetVisible()) return;
        any = true;
        w = std::max(w, z->ChildControl->GetWidth());
        h = std::max(h, z->ChildControl->GetHeight());
    });
    const TAlign a = GetAlign();
    if (a == alTop || a == alBottom) SetHeight(any ? h : 0);
    else SetWidth(any ? w : 0);
}

// ManualDock asks this first, and a refusal makes it return without docking.
void TDockPanel::DockOver(TControl*, int, int, bool& accept) { accept = FDockSite; }
void TDockPanel::DockDrop(TControl*, int, int) {}
void TDockPanel::DoUnDock(TControl*) {}

// LoadFromStream treats the null for a missing or non-control name as a name to skip.
TControl* TDockPanel::ReloadDockedControl(const std::string& name) {
    // Sound: a window of that name that is no control is "not found", never cast blindly.
    return dynamic_cast<TControl*>(FindGlobalComponent(name));
}

// The panel aligns its ordinary children first, and the tree then lays the docked windows out
// inside the rectangle that is left.
void TDockPanel::AlignControls(TControl* control, TRect& rect) {
    TPanel::AlignControls(control, rect);
    // Placing a docked window asks for another alignment; this one already places them all.
    if (FLaying) return;
    FLaying = true;
    // The guards run in reverse order: EnableAlign's realignment happens while FLaying is still
    // true, so it returns early instead of laying out again.
    auto done = OnScopeExit([this] { FLaying = false; });
    DisableAlign();
    auto enable = OnScopeExit([this] { EnableAlign(); });
    FTree->ResetBounds(rect);
}

void TDockPanel::RemoveControl(TControl* control) {
    // Whether the window was docked must be known before the tree forgets it; windows that were
    // not docked skip the undock handling.
    const bool docked = FTree->FindControlZone(control) != nullptr;
    FTree->RemoveControl(control);
    TPanel::RemoveControl(control);
    if (!docked || GetComponentState().Contains(csDestroying)) return;
    // alCustom was set only for docking; it is reset so the window does not stay custom-aligned
    // outside the site.
    if (control->GetAlign() == alCustom) control->SetAlign(alNone);
    DoUnDock(control);
    AdjustSize();
    Realign();
    Invalidate();
}

void TDockPanel::Paint() {
    TPanel::Paint();
    // The frames are painted after the panel's own background, so they are not painted over.
    FTree->PaintDockFrames(Canvas());
}

void TDockPanel::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TPanel::MouseDown(button, shift, x, y);
    if (button != mbLeft) return;
    const TPoint p{x, y};
    // A splitter comes before a grabber at the same point; the assignment records which zone's
    // splitter is being dragged.
    if ((FSplitZone = FTree->SplitterAt(p))) {
        SetMouseCapture(true);
        return;
    }
    if (TDockZone* z = FTree->GrabberAt(p)) {
        // The close square only hides the window, and its zone then takes no room; the window
        // stays docked.
        if (FTree->CloseButtonAt(z, p)) {
            z->ChildControl->SetVisible(false);
            return;
        }
        FGrabZone = z;
        // The start is kept in screen coordinates, because the drop point is compared to sites in
        // other windows.
        FGrabStart = ClientToScreen(p);
        FGrabDragging = false;
        SetMouseCapture(true);
    }
}

void TDockPanel::MouseMove(TShiftState shift, int x, int y) {
    TPanel::MouseMove(shift, x, y);
    if (FSplitZone) {
        const bool stacked = FSplitZone->Parent && Stacked(FSplitZone->Parent->Orientation);
        // The pointer position along the parent's axis, in client coordinates like zone bounds,
        // becomes the new edge of the zone before the splitter.
        FTree->MoveSplitter(FSplitZone, stacked ? y : x);
        Realign();
        Invalidate();
        return;
    }
    if (FGrabZone) {
        const TPoint s = ClientToScreen({x, y});
        // A drag starts once the pointer moves more than 4 pixels on either axis: from (100,100)
        // to (103,105) it starts, to (103,104) it does not.
        if (std::abs(s.X - FGrabStart.X) > 4 || std::abs(s.Y - FGrabStart.Y) > 4) FGrabDragging = true;
        SetCursor(FGrabDragging ? crDrag : crDefault);
        return;
    }
    const TPoint p{x, y};
    TDockZone* s = FTree->SplitterAt(p);
    SetCursor(s ? (Stacked(s->Parent->Orientation) ? crVSplit : crHSplit) : crDefault);
}

void TDockPanel::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TPanel::MouseUp(button, shift, x, y);
    // Every release clears the capture and the splitter and grab state; a grab that never became a
    // drag does nothing more.
    SetMouseCapture(false);
    FSplitZone = nullptr;
    TDockZone* z = FGrabZone;
    FGrabZone = nullptr;
    SetCursor(crDefault);
    if (!z || !FGrabDragging) return;
    FGrabDragging = false;
    TControl* c = z->ChildControl;
    const TPoint s = ClientToScreen({x, y});
    TDockPanel* target = DockSiteAtPos(s);
    if (target == this) {
        // Dropped inside its own site: before the window under the point.
        const TPoint p = ScreenToClient(s);
        // Picks the topmost visible window whose vertical midpoint is below the drop point: with
        // windows at tops 0 and 100, each 100 high, a drop at y=120 goes before the second; with
        // none found the window goes last.
        TControl* before = nullptr;
        for (int i = 0; i < DockClientCount(); ++i) {
            TControl* o = DockClients(i);
            if (o != c && o->GetVisible() && p.Y < o->GetTop() + o->GetHeight() / 2 &&
                (!before || o->GetTop() < before->GetTop()))
                before = o;
        }
        FTree->InsertControl(c, before);
        Realign();
        Invalidate();
    } else if (target) {
        ManualDock(c, target);
    } else {
        // No site under the pointer: the window floats with its caption just above and left of the
        // pointer.
        ManualFloat(c, Bounds(s.X - 10, s.Y - 8, c->GetWidth(), c->GetHeight()));
    }
}

// --- the floating window ---------------------------------------------------------------------

TDockFloatForm::TDockFloatForm(TComponent* owner, TControl* client) : TCustomForm(owner), FClient(client) {
    // Borderless: Paint draws the frame, the caption and the close cross itself, and the mouse
    // handlers give them their behaviour.
    SetBorderStyle(bsNone);
    SetFormStyle(fsStayOnTop);
    SetColor(clBtnFace);
    OnPaint = [this](TObject*) { Paint(); };
}

// A 1-pixel gray frame, a gray caption bar kCaptionHeight high, the carried window's caption, and
// a close cross in the kCaptionHeight square at the right.
void TDockFloatForm::Paint() {
    TCanvas* c = Canvas();
    const int w = GetClientWidth(), h = GetClientHeight();
    c->Pen()->SetStyle(psSolid);
    c->Pen()->SetWidth(1);
    c->Pen()->SetColor(clGray);
    c->Brush()->SetStyle(bsClear);
    c->Rectangle(0, 0, w, h);
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clGray);
    c->FillRect(Rect(1, 1, w - 1, kCaptionHeight));
    c->Font()->SetName("Tahoma");
    c->Font()->SetHeight(-11);
    c->Font()->SetStyle({fsBold});
    c->Font()->SetColor(clCaptionText);
    c->Brush()->SetStyle(bsClear);
    if (FClient) c->TextRect(Rect(4, 1, w - kCaptionHeight, kCaptionHeight), 4, 2, FClient->GetCaption());
    c->Pen()->SetColor(clCaptionText);
    const int x = w - kCaptionHeight + 3, y = 5;
    c->MoveTo(x, y);
    c->LineTo(x + 7, y + 7);
    c->MoveTo(x + 6, y);
    c->LineTo(x - 1, y + 7);
}

void TDockFloatForm::AlignControls(TControl* control, TRect& rect) {
    TCustomForm::AlignControls(control, rect);
    if (!FClient || FClient->GetParent() != this) return;
    // The client sits just inside the frame and below the caption, at its own size; ManualFloat
    // sizes this window to fit around it.
    FClient->SetBounds(1, kCaptionHeight, FClient->GetWidth(), FClient->GetHeight());
    // The window shows and hides with the window it carries.
    if (FollowClient && GetVisible() != FClient->GetVisible()) SetVisible(FClient->GetVisible());
}

// Capturing the mouse keeps the moves coming while the pointer runs ahead of the window.
void TDockFloatForm::BeginMove(TPoint screen) {
    FMoving = true;
    FMoveStart = screen;
    SetMouseCapture(true);
}

void TDockFloatForm::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomForm::MouseDown(button, shift, x, y);
    // Only the caption strip reacts; clicks below it belong to the carried window.
    if (button != mbLeft || y >= kCaptionHeight) return;
    if (x >= GetClientWidth() - kCaptionHeight) {
        // Hiding the client also hides this window through AlignControls, once FollowClient is
        // set.
        if (FClient) FClient->SetVisible(false);
        return;
    }
    BeginMove(ClientToScreen({x, y}));
}

void TDockFloatForm::MouseMove(TShiftState shift, int x, int y) {
    TCustomForm::MouseMove(shift, x, y);
    if (!FMoving) return;
    const TPoint s = ClientToScreen({x, y});
    // Moves by the pointer's screen movement since the last event; FMoveStart then follows the
    // pointer, so on release it holds the last position.
    SetBounds(GetLeft() + s.X - FMoveStart.X, GetTop() + s.Y - FMoveStart.Y, GetWidth(), GetHeight());
    FMoveStart = s;
}

void TDockFloatForm::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomForm::MouseUp(button, shift, x, y);
    if (!FMoving) return;
    FMoving = false;
    SetMouseCapture(false);
    // Released over a site: the window docks there (and this one goes after the message).
    if (TDockPanel* site = DockSiteAtPos(FMoveStart); site && FClient) ManualDock(FClient, site);
}

void TDockFloatForm::DblClick() {
    TCustomForm::DblClick();
    // A double click docks the window back into the site it was floated from.
    if (LastSite && FClient) ManualDock(FClient, LastSite);
}

void TDockFloatForm::RemoveControl(TControl* control) {
    TCustomForm::RemoveControl(control);
    // Only the carried window leaving, and not a teardown, makes the float window hide and release
    // itself.
    if (control != FClient || GetComponentState().Contains(csDestroying)) return;
    FClient = nullptr;
    Hide();
    Release();
}

// --- docking a control -----------------------------------------------------------------------

void ManualDock(TControl* control, TWinControl* site, TControl* dropControl, TAlign) {
    // Only a TDockPanel can take a window; a null window, the site itself or a window that
    // contains the site raises EInvalidOperation.
    auto* dock = dynamic_cast<TDockPanel*>(site);
    if (!dock) throw EInvalidOperation("Do tohoto prvku nelze okno ukotvit.");
    if (!control || control == site ||
        (dynamic_cast<TWinControl*>(control) && static_cast<TWinControl*>(control)->ContainsControl(site)))
        throw EInvalidOperation("Okno nelze ukotvit samo do sebe.");
    bool accept = true;
    dock->DockOver(control, 0, 0, accept);
    if (!accept) return;
    // Laid out once, after the site has taken the window's size.
    dock->DisableAlign();
    auto realign = OnScopeExit([dock] {
        dock->EnableAlign();
        dock->Invalidate();
    });
    // The tree takes the zone before reparenting, so the layout run by the new child finds its
    // zone; a window already here is just moved in the tree.
    dock->FTree->InsertControl(control, dropControl);
    if (control->GetParent() != dock) {
        Reparent(control, dock);
        // alCustom leaves the window's placement to the tree rather than to the panel's own
        // alignment.
        control->SetAlign(alCustom);
    }
    dock->DockDrop(control, 0, 0);
    dock->AdjustSize();
}

TDockFloatForm* ManualFloat(TControl* control, const TRect& screenRect) {
    // A window already floating only moves its float window; no new one is made.
    if (TDockFloatForm* host = FloatHost(control)) {
        host->SetBounds(screenRect.Left, screenRect.Top, host->GetWidth(), host->GetHeight());
        return host;
    }
    TDockPanel* from = HostDockSite(control);
    const TDockZone* zone = from ? from->DockManager()->FindControlZone(control) : nullptr;
    // The size from before docking is used when known, else the current size.
    const int w = zone && zone->UndockWidth > 0 ? zone->UndockWidth : control->GetWidth();
    const int h = zone && zone->UndockHeight > 0 ? zone->UndockHeight : control->GetHeight();
    TCustomForm* ownerForm = from ? GetParentForm(from) : nullptr;
    // The float window belongs to the site's form when there is one, otherwise to the window's
    // owner.
    TComponent* owner = ownerForm ? static_cast<TComponent*>(ownerForm) : control->GetOwner();
    auto* host = new TDockFloatForm(owner, control);
    host->LastSite = from;
    if (ownerForm && ownerForm->HandleAllocated()) host->SetParentWindow(ownerForm->GetHandle());
    host->SetCaption(control->GetCaption());
    // Visibility is read before reparenting, so the float window shows only when its client was
    // visible.
    const bool visible = control->GetVisible();
    Reparent(control, host);
    control->SetAlign(alCustom);
    // Out of the site the window takes back the size it had before it docked.
    control->SetBounds(control->GetLeft(), control->GetTop(), w, h);
    // The host is the client plus 2 pixels of frame across and the caption plus 1 pixel down: a
    // 200×150 window gets 202 wide and 151 + kCaptionHeight high.
    host->SetBounds(screenRect.Left, screenRect.Top, control->GetWidth() + 2,
        control->GetHeight() + TDockFloatForm::kCaptionHeight + 1);
    host->Realign();
    if (visible) host->Show();
    // Set only after the first Show, so AlignControls starts following the client's visibility
    // only once the window is set up.
    host->FollowClient = true;
    return host;
}

// A TDockPanel parent counts only when its tree has a zone for the control; an ordinary child of
// the panel has no host site.
TDockPanel* HostDockSite(const TControl* control) {
    auto* site = control ? dynamic_cast<TDockPanel*>(control->GetParent()) : nullptr;
    return site && site->DockManager()->FindControlZone(control) ? site : nullptr;
}

// The control's parent must be a float window that carries this very control.
TDockFloatForm* FloatHost(const TControl* control) {
    auto* host = control ? dynamic_cast<TDockFloatForm*>(control->GetParent()) : nullptr;
    return host && host->Client() == control ? host : nullptr;
}

TDockPanel* DockSiteAtPos(TPoint screen) {
    // By the sites' own rectangles: the float window being moved lies above the point itself.
    for (TDockPanel* site : LiveSites()) {
        if (!site->GetDockSite() || !site->Showing()) continue;
        const TPoint o = site->ClientToScreen({0, 0});
        // An empty auto-sized site is 0 wide; it still takes a window dropped at its edge.
        TRect r = Bounds(o.X, o.Y, std::max(site->GetWidth(), 8), std::max(site->GetHeight(), 8));
        // When sites overlap, the one created first wins.
        if (PtInRect(r, screen)) return site;
    }
    return nullptr;
}
