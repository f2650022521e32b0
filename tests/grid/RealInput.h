#pragma once
// Keys and characters for the grid tests, sent as the window system sends them: a Qt key event
// to the focused widget through TestKit, translated by the platform layer into the key-down and
// character messages the controls handle. A test that names a virtual key or types a string
// reaches the control the way a person's keyboard does.

#include <gtest/gtest.h>

#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionSlider>

#include <functional>
#include <string>
#include <vector>

#include "platform/gui/Application.h"
#include "platform/gui/Controls.h"
#include "platform/gui/TestKit.h"
#include "platform/rtl/Strings.h"

namespace gridinput {

// The Qt key that the platform layer translates into this virtual key (0 for none).
inline int QtKeyOf(WORD vk) {
    if (vk >= 'A' && vk <= 'Z') return Qt::Key_A + (vk - 'A');
    if (vk >= '0' && vk <= '9') return Qt::Key_0 + (vk - '0');
    if (vk >= VK_F1 && vk <= VK_F24) return Qt::Key_F1 + (vk - VK_F1);
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return Qt::Key_0 + (vk - VK_NUMPAD0);
    switch (vk) {
    case VK_BACK: return Qt::Key_Backspace;
    case VK_TAB: return Qt::Key_Tab;
    case VK_RETURN: return Qt::Key_Return;
    case VK_ESCAPE: return Qt::Key_Escape;
    case VK_SPACE: return Qt::Key_Space;
    case VK_PRIOR: return Qt::Key_PageUp;
    case VK_NEXT: return Qt::Key_PageDown;
    case VK_END: return Qt::Key_End;
    case VK_HOME: return Qt::Key_Home;
    case VK_LEFT: return Qt::Key_Left;
    case VK_UP: return Qt::Key_Up;
    case VK_RIGHT: return Qt::Key_Right;
    case VK_DOWN: return Qt::Key_Down;
    case VK_INSERT: return Qt::Key_Insert;
    case VK_DELETE: return Qt::Key_Delete;
    case VK_ADD: return Qt::Key_Plus;
    case VK_SUBTRACT: return Qt::Key_Minus;
    case VK_MULTIPLY: return Qt::Key_Asterisk;
    case VK_DIVIDE: return Qt::Key_Slash;
    case VK_DECIMAL: return Qt::Key_Period;
    case VK_OEM_PLUS: return Qt::Key_Equal;
    case VK_OEM_MINUS: return Qt::Key_Minus;
    case VK_OEM_COMMA: return Qt::Key_Comma;
    case VK_OEM_PERIOD: return Qt::Key_Period;
    default: return 0;
    }
}

inline bool IsKeypad(WORD vk) {
    return (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) || vk == VK_ADD || vk == VK_SUBTRACT || vk == VK_MULTIPLY ||
        vk == VK_DIVIDE || vk == VK_DECIMAL;
}

inline Qt::KeyboardModifiers ModifiersOf(TShiftState shift) {
    Qt::KeyboardModifiers m = Qt::NoModifier;
    if (shift.Contains(ssShift)) m |= Qt::ShiftModifier;
    if (shift.Contains(ssCtrl)) m |= Qt::ControlModifier;
    if (shift.Contains(ssAlt)) m |= Qt::AltModifier;
    return m;
}

// Presses and lets go of a key (with the shift keys held) on the focused control; the keypad's
// keys come with the keypad flag, as a real keypad sends them.
inline void Press(WORD vk, TShiftState shift = {}) {
    const int key = QtKeyOf(vk);
    ASSERT_NE(key, 0) << "no Qt key for virtual key " << vk;
    Qt::KeyboardModifiers mods = ModifiersOf(shift);
    if (IsKeypad(vk)) mods |= Qt::KeypadModifier;
    std::string text;
    if (vk == VK_ADD) text = "+";
    else if (vk == VK_SUBTRACT) text = "-";
    else if (vk == VK_MULTIPLY) text = "*";
    else if (vk == VK_DIVIDE) text = "/";
    TestKit::Key(key, mods, text);
}

// Types one character as its key with its text: letters and digits on their keys (capitals with
// Shift), other characters of the Latin block on the key Qt names after them, the rest as text
// from a key the layout does not name.
inline void TypeChar(char32_t c) {
    std::string text = U32ToUtf8(std::u32string(1, c));
    if (c == 8) return TestKit::Key(Qt::Key_Backspace, Qt::NoModifier, "\b");
    if (c == 9) return TestKit::Key(Qt::Key_Tab, Qt::NoModifier, "\t");
    if (c == 13) return TestKit::Key(Qt::Key_Return, Qt::NoModifier, "\r");
    if (c == 27) return TestKit::Key(Qt::Key_Escape, Qt::NoModifier, "\x1b");
    if (c >= 'a' && c <= 'z') return TestKit::Key(Qt::Key_A + int(c - 'a'), Qt::NoModifier, text);
    if (c >= 'A' && c <= 'Z') return TestKit::Key(Qt::Key_A + int(c - 'A'), Qt::ShiftModifier, text);
    if (c >= 0x20 && c < 0x7f) return TestKit::Key(int(c), Qt::NoModifier, text);
    TestKit::Key(Qt::Key_unknown, Qt::NoModifier, text);
}

inline void Type(const std::string& utf8) {
    for (char32_t c : Utf8ToU32(utf8)) TypeChar(c);
}

// Makes sure the control has the keyboard (its window active, the focus on it) before keys go.
// Under a window manager the window becomes active some time after it was shown: the event
// loop runs until the focus arrives.
inline void FocusOn(TWinControl* c) {
    const bool focused = TestKit::WaitFor([c] {
        if (!c->Focused()) c->SetFocus();
        return c->Focused();
    });
    ASSERT_TRUE(focused) << "keys would not reach the control";
}

// What a handler threw while real input was handled: the platform layer hands it to the
// application, which would show it; kept here instead, with its message, while alive.
class TReportedErrors {
public:
    TReportedErrors() : FSaved(Application->OnException) {
        Application->OnException = [this](TObject*, const Exception& e) {
            Messages.push_back(e.Message());
            Check.push_back(Classify ? Classify(e) : true);
        };
    }
    ~TReportedErrors() { Application->OnException = FSaved; }
    TReportedErrors(const TReportedErrors&) = delete;
    TReportedErrors& operator=(const TReportedErrors&) = delete;
    // A classifier answering whether a report is of class E (asked as it arrives).
    template <class E>
    static std::function<bool(const Exception&)> Of() {
        return [](const Exception& e) { return dynamic_cast<const E*>(&e) != nullptr; };
    }
    std::function<bool(const Exception&)> Classify;
    std::vector<std::string> Messages;
    std::vector<bool> Check;  // Classify's answer per report
    void Clear() {
        Messages.clear();
        Check.clear();
    }

private:
    TExceptionEvent FSaved;
};

// --- the scroll bars of a control ---------------------------------------------------------------

// The parts of a control's scroll bar a person clicks: the arrows, the trough either side of the
// thumb, and the thumb.
enum class TBarPart { LineBack, PageBack, Thumb, PageForward, LineForward };

// Where a part of the control's scroll bar (SB_HORZ or SB_VERT) lies, in the control's client
// coordinates (outside its client area, where the bar is). With thumbAt >= 0: where the thumb
// would lie at that position.
inline TPoint ScrollBarPoint(TWinControl* c, int bar, TBarPart part, int thumbAt = -1) {
    auto* sb = qobject_cast<QScrollBar*>(c->ScrollBarWidget(bar));
    EXPECT_NE(sb, nullptr) << "the control shows no such scroll bar";
    if (!sb) return TPoint{-1, -1};
    QStyleOptionSlider opt;
    opt.initFrom(sb);
    opt.subControls = QStyle::SC_All;
    opt.orientation = sb->orientation();
    opt.minimum = sb->minimum();
    opt.maximum = sb->maximum();
    opt.sliderPosition = thumbAt >= 0 ? thumbAt : sb->sliderPosition();
    opt.sliderValue = sb->value();
    opt.singleStep = sb->singleStep();
    opt.pageStep = sb->pageStep();
    opt.upsideDown = false;
    if (sb->orientation() == Qt::Horizontal) opt.state |= QStyle::State_Horizontal;
    const QStyle::SubControl sc = part == TBarPart::LineBack ? QStyle::SC_ScrollBarSubLine
        : part == TBarPart::PageBack                         ? QStyle::SC_ScrollBarSubPage
        : part == TBarPart::Thumb                            ? QStyle::SC_ScrollBarSlider
        : part == TBarPart::PageForward                      ? QStyle::SC_ScrollBarAddPage
                                                             : QStyle::SC_ScrollBarAddLine;
    const QRect r = sb->style()->subControlRect(QStyle::CC_ScrollBar, &opt, sc, sb);
    EXPECT_FALSE(r.isEmpty()) << "no room for that part of the scroll bar";
    const QPoint at = c->ClientWidget()->mapFromGlobal(sb->mapToGlobal(r.center()));
    return TPoint{at.x(), at.y()};
}

// A click on a part of the control's scroll bar, as the window system delivers it to whatever
// lies under the pointer there.
inline void ClickScrollBar(TWinControl* c, int bar, TBarPart part) {
    TestKit::SystemClick(c, ScrollBarPoint(c, bar, part));
    TestKit::ProcessEvents();
}

// The thumb of the control's scroll bar dragged to where position would put it; let go there
// unless release is false (the thumb is then still held: call again with release or let go
// with TestKit::SystemMouseUp at the returned point).
inline TPoint DragScrollThumb(TWinControl* c, int bar, int position, bool release = true) {
    const TPoint from = ScrollBarPoint(c, bar, TBarPart::Thumb);
    const TPoint to = ScrollBarPoint(c, bar, TBarPart::Thumb, position);
    TestKit::SystemMouseDown(c, from);
    TestKit::SystemMouseMove(c, to);
    if (release) TestKit::SystemMouseUp(c, to);
    TestKit::ProcessEvents();
    return to;
}

}  // namespace gridinput
