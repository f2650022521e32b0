#pragma once
// TfrxDesignerServices: what the editors, the property editors, the clipboard and the design
// surface ask of the designer window beyond its base (the report, the page, the objects and the
// selection, which TfrxCustomDesigner gives). TfrxDesignerForm implements it; a part reaches it
// through frxDesignerServices(designer), which is nil for any other designer (a light one in a
// test), and then does without. The parts include this header instead of frxDesgn.h, so that
// the window, which includes them all, stays above them.
//
// Everything runs on the GUI thread.

class TComponent;
class TfrxCustomDesigner;
class TfrxDataTreeForm;
class TfrxRuler;
class TfrxScrollBox;
class TSampleFormat;

class TfrxDesignerServices {
public:
    // The window as the designer base (its report, page, objects and selection).
    virtual TfrxCustomDesigner* DesignerBase() noexcept = 0;

    // --- units and scale
    // The units the page shows: 0 centimetres, 1 inches, 2 pixels, 3 characters.
    virtual int DesignUnits() const noexcept = 0;
    virtual double mmToUnits(double mm, bool horizontal = true) const = 0;
    virtual double UnitsTomm(double value, bool horizontal = true) const = 0;
    // 0 or less becomes 1, above 20 becomes 20.
    virtual void SetScale(double value) = 0;
    // The page's size changed (its editor or the inspector): the surface and rulers follow.
    virtual void UpdatePageDimensions() = 0;

    // --- the parts of the window the surface works with (nil while not built)
    virtual TfrxRuler* HorzRuler() const noexcept = 0;
    virtual TfrxRuler* VertRuler() const noexcept = 0;
    virtual TfrxScrollBox* DesignScrollBox() const noexcept = 0;
    virtual TfrxDataTreeForm* DataTreeWindow() const noexcept = 0;
    virtual TSampleFormat* SampleFormat() const noexcept = 0;
    virtual bool GuidesShown() const noexcept = 0;
    virtual bool DropsFields() const noexcept = 0;  // a dropped field makes a memo for it

    // --- the code page
    // Shows the code editor's caret at (x, y), its text read anew first when refresh.
    virtual void ShowCodeAt(int x, int y, bool refresh) = 0;

protected:
    ~TfrxDesignerServices() = default;
};

// The designer window's services, nil for another designer or none.
TfrxDesignerServices* frxDesignerServices(TComponent* designer);
