#pragma once
// Docking of windows into side panels: a dock site (TDockPanel) hosts docked controls, usually
// tool windows (forms), in a tree of zones laid out with splitters between them and a slim
// self-drawn grabber above each; its dock manager (TDockTree) keeps the tree and saves and loads
// it as a byte stream. A control leaves a site by being dragged off by its grabber: it then
// floats in a borderless, stay-on-top tool window with a self-drawn caption strip
// (TDockFloatForm), which our own mouse code moves and which docks the control again when it is
// released over a site (or double-clicked on its caption).
//
// The stream (all numbers little-endian): version 0x40000 (32-bit); the hidden clients: a 32-bit
// count, then each name as a 32-bit length and its bytes; the top zone's limit (32-bit); the
// zones depth first, each as level (32-bit, 0 for the top zone), orientation (8-bit: 0 none,
// 1 horizontal, 2 vertical), limit (32-bit) and the docked control's name (32-bit length and
// bytes, length 0 for a zone without a control); the end mark -1 (32-bit).
//
// Zone semantics: a horizontal zone stacks its children top to bottom, a vertical one side by
// side; a child's limit is its far edge along its parent's split (site client coordinates); the
// top zone's limit is the site's size across the split, the stream's top limit its size along.
//
// GUI thread only.

#include <memory>
#include <string>
#include <vector>

#include "platform/gui/ExtCtrls.h"
#include "platform/gui/Forms.h"

class TStream;

enum TDockOrientation : uint8_t { doNoOrient = 0, doHorizontal = 1, doVertical = 2 };

// --- the stored layout, decoded --------------------------------------------------------------

struct TDockZoneImage {
    int32_t Level = 0;
    uint8_t Orientation = doNoOrient;
    int32_t Limit = 0;
    std::string Name;  // '' for a zone without a control
    bool operator==(const TDockZoneImage&) const = default;
};

struct TDockTreeImage {
    std::vector<std::string> Hidden;  // docked controls that are not visible
    int32_t TopLimit = 0;
    std::vector<TDockZoneImage> Zones;  // depth first; Zones[0] is the top zone
    bool operator==(const TDockTreeImage&) const = default;
};

constexpr int32_t kDockStreamVersion = 0x40000;

// Reads one layout from the stream's position. Every length, level and orientation is checked
// against what the stream holds: a wrong version, a length beyond the data, a level that skips
// one, a second top zone, a missing end mark or bytes after it raise EReadError and nothing is
// kept.
TDockTreeImage ReadDockTreeImage(TStream* stream);
void WriteDockTreeImage(const TDockTreeImage& image, TStream* stream);

// --- the zone tree ---------------------------------------------------------------------------

class TDockPanel;

struct TDockZone {
    TDockZone* Parent = nullptr;
    std::vector<std::unique_ptr<TDockZone>> Children;
    TDockOrientation Orientation = doNoOrient;
    int Limit = 0;  // far edge along the parent's split, at the tree's reference extent
    TControl* ChildControl = nullptr;
    TRect Bounds;  // the zone's rectangle in the site after the last layout
    int UndockWidth = 0, UndockHeight = 0;  // the control's size before it docked
    bool Visible() const;  // holds a visible control, itself or below
};

class TDockTree {
public:
    static constexpr int kGrabberSize = 14;  // the caption strip above a docked control
    static constexpr int kSplitterSize = 4;  // between two zones, at the start of the later one

    explicit TDockTree(TDockPanel* site);
    ~TDockTree();
    TDockTree(const TDockTree&) = delete;
    TDockTree& operator=(const TDockTree&) = delete;

    TDockZone* TopZone() const noexcept { return FTop.get(); }
    TDockZone* FindControlZone(const TControl* control) const;
    // Adds the control as the last zone of the top zone (below the others), or before
    // dropBefore's zone when given.
    void InsertControl(TControl* control, TControl* dropBefore = nullptr);
    void RemoveControl(TControl* control);
    // Places every docked control in rect (the site's client area) and remembers the zones'
    // bounds; limits that do not fit are shared out evenly.
    void ResetBounds(const TRect& rect);

    // The whole tree in the stream format above.
    void SaveToStream(TStream* stream) const;
    // Reads the stream first (raising before anything changes), then re-docks the named
    // controls that the site's ReloadDockedControl finds, in the stored tree; names not found
    // are skipped, docked controls the stream does not name stay, at the end.
    void LoadFromStream(TStream* stream);

    // --- mouse over the site (client coordinates)
    TDockZone* GrabberAt(TPoint p) const;  // a zone whose grabber holds p
    TDockZone* SplitterAt(TPoint p) const;  // the zone whose leading splitter holds p
    bool CloseButtonAt(TDockZone* zone, TPoint p) const;
    // Moves the far edge of the zone before `zone` to `along` (clamped inside its neighbours).
    void MoveSplitter(TDockZone* zone, int along);
    void PaintDockFrames(TCanvas* canvas) const;

private:
    void Layout(TDockZone* zone, const TRect& rect);
    void Prune();
    TDockPanel* FSite;
    std::unique_ptr<TDockZone> FTop;
};

// --- the dock site ---------------------------------------------------------------------------

class TDockPanel : public TPanel {
    KAROMIL_CLASS(TDockPanel, TPanel)
public:
    explicit TDockPanel(TComponent* owner);
    ~TDockPanel() override;

    bool GetDockSite() const noexcept { return FDockSite; }
    void SetDockSite(bool v) noexcept { FDockSite = v; }
    // Left and right sites: the width follows the widest docked visible control, 0 when none.
    bool GetAutoSize() const noexcept { return FAutoSize; }
    void SetAutoSize(bool v);
    TDockTree* DockManager() const noexcept { return FTree.get(); }
    int DockClientCount() const;  // docked controls, visible or not
    TControl* DockClients(int index) const;
    // Grows or shrinks an auto-sized site to its docked controls.
    void AdjustSize();

    // --- the docking hooks, run by ManualDock, a drop and an undock
    // A control is dragged over the site at (x, y) (client coordinates).
    virtual void DockOver(TControl* source, int x, int y, bool& accept);
    // The control has been docked.
    virtual void DockDrop(TControl* source, int x, int y);
    // The control has left the site.
    virtual void DoUnDock(TControl* client);
    // The control a stored layout names: the application's window of that name, nullptr when
    // there is none or it is no control.
    virtual TControl* ReloadDockedControl(const std::string& name);

protected:
    void AlignControls(TControl* control, TRect& rect) override;
    void RemoveControl(TControl* control) override;
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

private:
    friend class TDockTree;
    friend void ManualDock(TControl*, TWinControl*, TControl*, TAlign);
    std::unique_ptr<TDockTree> FTree;
    bool FDockSite = true;
    bool FAutoSize = false;
    TDockZone* FSplitZone = nullptr;  // the splitter being dragged
    TDockZone* FGrabZone = nullptr;  // the grabber pressed
    TPoint FGrabStart;
    bool FGrabDragging = false;
    bool FLaying = false;
};

// --- the floating window ---------------------------------------------------------------------

class TDockFloatForm : public TCustomForm {
    KAROMIL_CLASS(TDockFloatForm, TCustomForm)
public:
    static constexpr int kCaptionHeight = 16;

    TDockFloatForm(TComponent* owner, TControl* client);
    TControl* Client() const noexcept { return FClient; }
    // The site the client came from; a double click on the caption docks it there again.
    TDockPanel* LastSite = nullptr;
    // Shows and hides with the client once it has been placed.
    bool FollowClient = false;
    // Starts a move as if the left button had just been pressed on the caption at the screen
    // point (a control torn off a site goes on following the mouse).
    void BeginMove(TPoint screen);

protected:
    void AlignControls(TControl* control, TRect& rect) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void DblClick() override;
    void RemoveControl(TControl* control) override;

private:
    void Paint();
    TControl* FClient;
    bool FMoving = false;
    TPoint FMoveStart;
};

// --- docking a control -----------------------------------------------------------------------

// Docks the control into the site (a TDockPanel, else EInvalidOperation), below its other
// controls or before dropControl; the site's DockDrop runs after.
void ManualDock(TControl* control, TWinControl* site, TControl* dropControl = nullptr, TAlign align = alNone);
// Takes the control out of its site (if docked) and floats it with its window at the screen
// rectangle's top-left corner; answers the float window.
TDockFloatForm* ManualFloat(TControl* control, const TRect& screenRect);
// The site hosting the control, nullptr when floating or never docked.
TDockPanel* HostDockSite(const TControl* control);
// The float window holding the control, nullptr when it is not floating.
TDockFloatForm* FloatHost(const TControl* control);
// The dock site under the screen point among the visible sites, nullptr when none.
TDockPanel* DockSiteAtPos(TPoint screen);
