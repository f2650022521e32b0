#pragma once
// The parts of the designer window: its design surface and the copy-format sample here; the
// clipboard, the rulers and scroll box and the drop-down pickers in their own headers, included
// below. The object inspector, the data tree, the report tree and the code editor are their own
// (frxInsp.h, frxDataTree.h, frxReportTree.h, frxSyntaxMemo.h).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/classes/List.h"
#include "platform/classes/StringList.h"
#include "platform/gui/Controls.h"
#include "report/designer/frxDesgnClipboard.h"
#include "report/designer/frxDesgnPickers.h"
#include "report/designer/frxDesgnRulers.h"
#include "report/designer/frxDesgnWorkspace.h"
#include "report/designer/frxDataTree.h"
#include "report/designer/frxInsp.h"
#include "report/designer/frxReportTree.h"
#include "report/designer/frxSyntaxMemo.h"

class TfrxPage;
class TfrxReport;

class TListBox;
class TfrxMemoView;
class TfrxDesignerServices;

// The tools of the designer's surface.
enum TfrxDesignTool : uint8_t { dtSelect, dtHand, dtZoom, dtText, dtFormat };

// The designer's design surface: the workspace shown for the window's current page, with the
// designer's tools (hand, zoom, text, copy format), guides dragged out of the rulers that
// objects snap to, column lines, fields and variables dropped from the data tree, and a
// drop-down list of dataset fields on memos in data bands.
//
// Owned by the designer window, whose options (drop-down fields, scale setter, default object
// height, sample format, data tree) it reads; owned by anything else it works on its own with
// the members below.
class TDesignerWorkspace : public TfrxDesignerWorkspace {
    KAROMIL_CLASS(TDesignerWorkspace, TfrxDesignerWorkspace)
public:
    explicit TDesignerWorkspace(TComponent* owner);
    ~TDesignerWorkspace() override;
    // Shows the page: grid kind by the page's kind, paper and margins in page pixels (a dialog
    // page gets none), then band stacking.
    void SetPage(TfrxPage* page);

    // In a designer window its ShowGuides option rules.
    bool GetShowGuides() const noexcept { return FShowGuides; }
    void SetShowGuides(bool value);
    TfrxDesignTool GetTool() const noexcept { return FTool; }
    void SetTool(TfrxDesignTool value) noexcept { FTool = value; }
    // The page's guides (nil on other pages than report pages).
    TStrings* HGuides() const;
    TStrings* VGuides() const;
    // Picks up the selection (after a paste) so that it follows the mouse until the next click.
    void StartMove();
    TfrxMemoView* DataMemo() const noexcept { return FDataMemo; }
    TListBox* FieldList() const noexcept { return FFieldList; }
    int GuideIndex() const noexcept { return FGuideIndex; }
    // A zoom click at a workspace point: the left button zooms in, any other out.
    void ZoomClick(TMouseButton button, int x, int y);

    // Without a designer window: the drop-down field option and the default memo height.
    bool DropFields = true;
    double DefaultObjectHeight = 18.89765;

    void DeleteObjects() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void DblClick() override;
    void DragOver(TObject* source, int x, int y, TDragState state, bool& accept) override;
    void DragDrop(TObject* source, int x, int y) override;

protected:
    void CheckGuides(double& dx, double& dy, bool& skip) override;
    void DrawObjects() override;
    void NotifyPosition(TfrxExtRect r) override;
    // A right click of the zoom tool zooms out and opens no menu.
    void Dispatch(TMessage& message) override;

private:
    TfrxDesignerServices* Designer() const;
    bool DropFieldsOn() const;
    bool GuidesShown() const;
    void SetScaleFromTool(double value);
    void ScrollTo(int horizontal, int vertical);
    void OpenFieldList();
    void FieldListClick();
    void DrawFieldItem(int index, const TRect& rect);
    TfrxMemoView* MemoUnderMouse(double x, double y) const;
    void TextToolRelease();
    void CopyFormatAt(int x, int y);
    void SyncRulers();

    TfrxDesignTool FTool = dtSelect;
    bool FShowGuides = false;
    int FGuideIndex = -1;
    bool FGuideVertical = false;
    TListBox* FFieldList = nullptr;
    TfrxMemoView* FDataMemo = nullptr;
    int FHandLastX = 0, FHandLastY = 0;
    bool FDragArmed = false;  // the insertion was armed by a drag from the data tree
};

class TfrxComponent;
class TfrxCustomMemoView;
class TfrxMemoView;

// The copy-format sample: the formatting picked up from one object, given to each new memo.
class TSampleFormat {
public:
    TSampleFormat();
    ~TSampleFormat();
    // Takes the formatting of source (nil changes nothing).
    void SetAsSample(TfrxComponent* source);
    // Gives target the sample's fill, font, frame, brush, alignments, line spacing and
    // ParentFont, in this order.
    void ApplySample(TfrxCustomMemoView* target) const;
    std::unique_ptr<TfrxMemoView> SampleMemo;  // without owner
};
