#pragma once
// The design surface of one report page: TfrxDesignerWorkspace paints the page's objects at a
// scale over a grid, with band captions and selection markers, and turns mouse and keyboard
// input into selection, moving, sizing, scaling, band sizing, insertion and in-place text
// editing. Behind it lies the sheet (TMarginsPanel), the whole paper with its margins.
//
// The workspace owns neither the objects nor the lists: its owner hands it the page, the list
// of all objects (painting and hit-testing order, last is topmost) and the selection list,
// which holds the page when nothing else is selected.
//
// Units: object geometry in page pixels (96 per inch); a workspace pixel is a page pixel times
// Scale; the origin is the printable area's top-left corner. GUI thread only.
//
// Files: frxDesgnWorkspace.cpp (model, painting), frxDesgnWorkspaceMouse.cpp (mouse input and
// the in-place editor), frxDesgnWorkspaceGeometry.cpp (band stacking, keys, deletion, groups).

#include <cstdint>
#include <memory>

#include "platform/classes/List.h"
#include "platform/gui/Controls.h"
#include "platform/gui/StdCtrls.h"
#include <functional>

class TBitmap;
class TfrxBand;
class TfrxComponent;
class TfrxCustomMemoView;
class TfrxPage;
class TfrxDesignerWorkspace;

enum TfrxGridType { gtPixels, gtCm, gtInch, gtDialog, gtChar };

// Scoped: the report page's duplex mode already names a dmNone.
enum class TfrxDesignMode {
    dmNone,
    dmMove,  // dragging the selection
    dmSize,  // one object by a handle
    dmSizeBand,  // a band's edge
    dmScale,  // a multi-object selection by its corner
    dmInplaceEdit,  // Alt over a memo
    dmSelectionRect,  // rubber band
    dmInsertObject,
    dmInsertLine,
    dmMoveGuide
};

// The size handles of the one selected object, numbered as the workspace has always stored
// the handle under the mouse (None when there is none). A straight line of no width or no
// height takes the middle handles of its ends; a diagonal line has its own two ends.
enum class TfrxSizeHandle {
    None = 0,
    TopLeft = 1,
    BottomRight = 2,
    TopRight = 3,
    BottomLeft = 4,
    RightMiddle = 5,
    LeftMiddle = 6,
    TopMiddle = 7,
    BottomMiddle = 8,
    LineStart = 9,  // a diagonal line's start (where TopLeft is)
    LineEnd = 10,  // a diagonal line's end (where BottomRight is)
    Last = LineEnd
};

// Which edges of the object dragging the handle moves.
constexpr bool frxHandleMovesLeft(TfrxSizeHandle h) {
    return h == TfrxSizeHandle::TopLeft || h == TfrxSizeHandle::LineStart || h == TfrxSizeHandle::BottomLeft ||
        h == TfrxSizeHandle::LeftMiddle;
}
constexpr bool frxHandleMovesTop(TfrxSizeHandle h) {
    return h == TfrxSizeHandle::TopLeft || h == TfrxSizeHandle::LineStart || h == TfrxSizeHandle::TopRight ||
        h == TfrxSizeHandle::TopMiddle;
}
constexpr bool frxHandleMovesRight(TfrxSizeHandle h) {
    return h == TfrxSizeHandle::BottomRight || h == TfrxSizeHandle::LineEnd || h == TfrxSizeHandle::TopRight ||
        h == TfrxSizeHandle::RightMiddle;
}
constexpr bool frxHandleMovesBottom(TfrxSizeHandle h) {
    return h == TfrxSizeHandle::BottomRight || h == TfrxSizeHandle::LineEnd || h == TfrxSizeHandle::BottomLeft ||
        h == TfrxSizeHandle::BottomMiddle;
}

// The pending insertion; the rectangle is relative to the workspace origin, page pixels.
struct TfrxInsertion {
    TClass ComponentClass = nullptr;
    double Left = 0, Top = 0, Width = 0, Height = 0;
    double DefaultWidth = 0, DefaultHeight = 0;  // used when the user clicks instead of dragging
    uint16_t Flags = 0;  // handed to the new object's DesignCreate
};

// Left, top, width, height (page pixels).
struct TfrxExtRect {
    double Left = 0, Top = 0, Width = 0, Height = 0;
};
using TfrxNotifyPositionEvent = std::function<void(TfrxExtRect&)>;

// The screen cursor slot of the line-drawing pencil.
inline constexpr TCursor crPencil = 11;

// The editor opened over a memo by Alt-click: typing changes the memo's text when it closes.
class TInplaceMemo : public TMemo {
    KAROMIL_CLASS(TInplaceMemo, TMemo)
public:
    explicit TInplaceMemo(TfrxDesignerWorkspace* workspace);
    void Edit(TfrxCustomMemoView* memo);
    // Closes the editor, applying the text unless it was cancelled (Esc).
    void Finish();
    TfrxCustomMemoView* Memo() const noexcept { return FMemo; }

protected:
    void KeyPress(char32_t& key) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;

private:
    void AutoSize();
    TfrxDesignerWorkspace* FWorkspace;
    TfrxCustomMemoView* FMemo = nullptr;
    int FOriginalWidth = 0, FOriginalHeight = 0;
};

// The paper behind the workspace: frame, shadow, dotted margins; passes mouse input on.
class TMarginsPanel : public TCustomControl {
    KAROMIL_CLASS(TMarginsPanel, TCustomControl)
public:
    explicit TMarginsPanel(TComponent* owner);
    TfrxDesignerWorkspace* Workspace = nullptr;

protected:
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
};

class TfrxDesignerWorkspace : public TCustomControl {
    KAROMIL_CLASS(TfrxDesignerWorkspace, TCustomControl)
public:
    explicit TfrxDesignerWorkspace(TComponent* owner);
    ~TfrxDesignerWorkspace() override;
    void SetParent(TWinControl* parent) override;

    // --- set by the owner
    TfrxPage* Page = nullptr;
    TList* Objects = nullptr;  // not owned: the page's objects at all depths, the report, the page
    TList* SelectedObjects = nullptr;  // not owned; holds the page when nothing else is selected
    bool FreeBands = false;
    int BandsGap = 0;
    bool GridAlign = true;
    bool GridLCD = false;
    double GridX = 3.77953, GridY = 3.77953;  // one millimetre
    bool ShowEdges = true;

    // --- properties with setters
    double GetScale() const noexcept { return FScale; }
    // Sizes the sheet and the workspace from the page and the margins. A scale that is not a
    // positive finite number is taken as 1.
    void SetScale(double value);
    void SetPageDimensions(int width, int height, const TRect& margins);
    void SetOrigin(TPoint value);
    void SetColor(TColor value);  // the sheet takes it too
    TfrxGridType GetGridType() const noexcept { return FGridType; }
    void SetGridType(TfrxGridType value);
    bool GetShowBandCaptions() const noexcept { return FShowBandCaptions; }
    void SetShowBandCaptions(bool value);
    bool GetShowGrid() const noexcept { return FShowGrid; }
    void SetShowGrid(bool value);
    double BandHeader() const noexcept { return FBandHeader; }
    TfrxDesignMode Mode() const noexcept { return FMode; }
    const TfrxInsertion& Insertion() const noexcept { return FInsertion; }
    void SetInsertion(TClass componentClass, double width, double height, uint16_t flags);
    TMarginsPanel* Sheet() const noexcept { return FSheet; }
    TInplaceMemo* InplaceEditor() const noexcept { return FInplaceMemo; }
    TRect Margins() const noexcept { return Rect(FMarginLeft, FMarginTop, FMarginRight, FMarginBottom); }
    bool Inserting() const noexcept { return FInserting; }
    bool Modified() const noexcept { return FModified; }
    bool MouseHeld() const noexcept { return FMouseDown; }  // a button is held on the surface
    void MarkModified() noexcept { FModified = true; }

    // --- state
    void Lock();
    void Unlock() { FLocked = false; }
    bool Locked() const noexcept { return FLocked; }
    void UpdateView();
    void DoModify();
    void SelectionChanged();
    // 0 when only the page or the report is selected.
    int GetSelectedCount() const;
    // One object: its own bounds, counted from its band. Several: the box around them, counted
    // from the page (what scaling a group works in).
    TfrxExtRect GetSelectionBounds() const;
    // The selection's bounds as the status bar and the rulers' marks report them: several
    // objects of one band are counted from that band, as one object is; objects of several
    // bands, which share no band, from the page.
    TfrxExtRect GetSelectionPlace() const;
    TfrxComponent* GetRightBottomObject() const;
    TfrxComponent* SelectedItem(int index) const;

    // --- geometry and commands (frxDesgnWorkspaceGeometry.cpp)
    void AdjustBands();
    void AdjustBandHeight(TfrxBand* band);
    void MoveSelection(double dx, double dy);
    void SizeSelection(double dx, double dy);
    void MoveToNeighbour(int dx, int dy);
    void SelectNeighbour(int dx, int dy);
    virtual void DeleteObjects();
    void GroupObjects();
    void UngroupObjects();
    virtual void EditObject();

    // --- mouse input; the sheet and the designer's subclass call these too
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void DblClick() override;
    void MouseLeave();
    // Keys; the page's scroll box hands every key on to the workspace.
    void KeyDown(WORD& key, TShiftState shift) override;
    void KeyUp(WORD& key, TShiftState shift) override;

    // --- hit tests, page pixels
    bool HitTest(TfrxComponent* c, double x, double y) const;
    static bool HandleHit(double hx, double hy, double x, double y) noexcept;
    TfrxSizeHandle HandleUnderMouse() const noexcept { return FHandle; }

    TNotifyEvent OnModify, OnEdit, OnInsert, OnSelectionChanged, OnTopLeftChanged;
    TfrxNotifyPositionEvent OnNotifyPosition;

protected:
    void Paint() override;
    void Dispatch(TMessage& message) override;
    virtual void CheckGuides(double& dx, double& dy, bool& skip) {
        (void)dx;
        (void)dy;
        (void)skip;
    }
    virtual void DrawObjects();
    void PaintBackground();
    void DrawObject(TfrxComponent* c);
    void DrawMarkers(TfrxComponent* c);
    void UpdateBandHeader();
    // Snaps a movement to the grid; false when it is to be skipped for now.
    bool Snap(double& dx, double& dy, TShiftState shift);
    void EndStep(double dx, double dy);
    void StartRubberBand(int x, int y);
    void DrawRubberBand();
    void DrawInsertion();
    void DrawLineCross();
    // Takes the insertion frame (or a line's cross) drawn where the insertion stands off the
    // surface; it is drawn there while an insertion is armed, out of sight once parked.
    void EraseInsertion();
    void ParkInsertion();
    virtual void NotifyPosition(TfrxExtRect r);
    bool IsPageOrReport(TfrxComponent* c) const;
    // The mouse move of each design mode (frxDesgnWorkspaceMouse.cpp); a drag returns the
    // rectangle the position report shows.
    void HoverHandles(double px, double py, int count);
    void HoverBandEdges(double px, double py);
    void HoverMemoUnderAlt(double px, double py);
    TfrxExtRect DragBandEdge(TShiftState shift, double px, double py);
    TfrxExtRect PlaceInsertion(TShiftState shift, double px, double py);
    TfrxExtRect StretchInsertion(TShiftState shift, double px, double py);
    TfrxExtRect DragSelection(TShiftState shift, double px, double py, int count);
    TfrxExtRect SizeObject(TShiftState shift, double px, double py);
    void ScaleSelection(TShiftState shift, double px, double py, TfrxExtRect& report);
    void StretchRubberBand(int x, int y);
    TfrxExtRect PlaceLineStart(TShiftState shift, double px, double py);
    TfrxExtRect StretchLine(TShiftState shift, double px, double py);
    void ScrollToFollow(int x, int y);
    // A key step applied to every selected object but the page (defined where the keys are).
    template <class F>
    void StepSelection(double dx, double dy, F step);

    TCanvas* FPaintCanvas = nullptr;  // only during Paint
    TfrxComponent* FGroupHandleObject = nullptr;  // the selection's bottom-right object, during Paint
    TRect FPaintClip{0, 0, 0, 0};  // the part being painted, during Paint
    std::unique_ptr<TBitmap> FBandImage;
    double FScale = 1;
    double FBandHeader = 18.89765;
    TfrxGridType FGridType = gtCm;
    bool FShowBandCaptions = false;
    bool FShowGrid = true;
    bool FLocked = false;
    bool FSkipPress = false;
    bool FInserting = false;
    bool FModified = false;
    bool FMouseDown = false;
    // The last right-button press showed the surface's menu: the context-menu request its
    // release makes is not to show it again.
    bool FMenuShownAtPress = false;
    TfrxSizeHandle FHandle = TfrxSizeHandle::None;
    TfrxDesignMode FMode = TfrxDesignMode::dmNone;
    TfrxInsertion FInsertion;
    double FLastX = 0, FLastY = 0;
    int FMarginLeft = 0, FMarginTop = 0, FMarginRight = 0, FMarginBottom = 0;
    int FPageWidth = 0, FPageHeight = 0;
    double FScaleRect[4] = {0, 0, 0, 0}, FScaleRect1[4] = {0, 0, 0, 0};
    double FSelectionRect[4] = {0, 0, 0, 0};  // workspace pixels
    TfrxBand* FSizedBand = nullptr;
    TfrxCustomMemoView* FMemoUnderAlt = nullptr;
    TMarginsPanel* FSheet = nullptr;
    TInplaceMemo* FInplaceMemo = nullptr;
    TfrxDesignMode FDrawnOverlay = TfrxDesignMode::dmNone;
};
