#pragma once
// The rulers above and left of the design surface, and the scroll box that holds the sheet
// and the surface. A ruler is scaled and scrolled with the page, shows marks and numbers in
// its units and a position mark; dragging from it onto a report page makes a guide.

#include <functional>
#include <string>
#include <vector>

#include "platform/gui/ExtCtrls.h"
#include "platform/gui/StdCtrls.h"

enum TfrxRulerUnits { ruCM, ruInches, ruPixels, ruChars };
KAROMIL_ENUM_TYPE(TfrxRulerUnits, "ruCM", "ruInches", "ruPixels", "ruChars")

// One mark of a ruler: at ruler coordinate At (across for a vertical ruler, along it for a
// horizontal one), a stroke of Length (2, 4 or 6) or, with Length 0, the number Label.
struct TfrxRulerMark {
    int Index = 0;  // the mark step it stands for
    int At = 0;
    int Length = 0;
    std::string Label;
    bool operator==(const TfrxRulerMark&) const = default;
};

// What a ruler of these settings draws, in order. extent: the ruler's length in pixels (its
// width, or its height when vertical); textWidth measures a number's text.
struct TfrxRulerGeometry {
    TfrxRulerUnits Units = ruCM;
    double Scale = 1;
    bool Vertical = false;
    int Extent = 0;
    int Offset = 0;
    int Start = 0;
};
double frxRulerStep(const TfrxRulerGeometry& g);  // screen pixels between two marks
std::vector<TfrxRulerMark> frxRulerMarks(
    const TfrxRulerGeometry& g, const std::function<int(const std::string&)>& textWidth);
// Where the position mark stands (ruler coordinate), or -1 when it falls before the page.
int frxRulerPositionAt(const TfrxRulerGeometry& g, double position);

class TfrxRuler : public TPanel {
    KAROMIL_CLASS(TfrxRuler, TPanel)
public:
    explicit TfrxRuler(TComponent* owner);

    int GetOffset() const noexcept { return FOffset; }
    void SetOffset(int value);
    double GetScale() const noexcept { return FScale; }
    void SetScale(double value);
    int GetStart() const noexcept { return FStart; }
    void SetStart(int value);
    TfrxRulerUnits GetUnits() const noexcept { return FUnits; }
    void SetUnits(TfrxRulerUnits value);
    double GetPosition() const noexcept { return FPosition; }
    void SetPosition(double value);
    bool IsVertical() const noexcept { return GetAlign() == alLeft; }
    TfrxRulerGeometry Geometry() const;

protected:
    void Paint() override;
    void Dispatch(TMessage& message) override;

private:
    int FOffset = 0;
    double FScale = 1;
    int FStart = 0;
    TfrxRulerUnits FUnits = ruCM;
    double FPosition = 0;
};

// The scroll box of the design surface: keeps arrow and Tab keys for itself and hands every
// key it gets on to its windowed children, so that the surface works the keys while the box
// has the focus.
class TfrxScrollBox : public TScrollBox {
    KAROMIL_CLASS(TfrxScrollBox, TScrollBox)
public:
    explicit TfrxScrollBox(TComponent* owner);

protected:
    void Dispatch(TMessage& message) override;
    void KeyDown(WORD& key, TShiftState shift) override;
    void KeyPress(char32_t& key) override;
    void KeyUp(WORD& key, TShiftState shift) override;
};
