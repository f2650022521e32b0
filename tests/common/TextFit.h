#pragma once
// Walks a window and lists every visible text that its control cuts: a label's caption wider
// (or, word-wrapped, taller) than the label or running past its parent, a check box's or radio
// button's caption past the control's width, a button's caption wider than the button, a
// group box's caption past its frame, a combo box's shown text past its drop-down button. Texts are
// measured with the control's own font, as it paints them.

#include <string>
#include <vector>

#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QWidget>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QComboBox>
#include <QtGui/QFontMetrics>

#include "platform/gui/Bitmaps.h"
#include "platform/gui/Controls.h"
#include "platform/gui/Forms.h"
#include "platform/gui/StdCtrls.h"
#include "platform/gui/TestKit.h"
#include "report/output/frxCtrls.h"

namespace testsupport {

inline TRect MeasureText(TControl* c, const std::string& text, uint32_t flags, int wrapWidth = 0) {
    static TBitmap scratch;
    scratch.SetSize(4, 4);
    TCanvas* canvas = scratch.Canvas();
    canvas->Font()->Assign(c->GetFont());
    TRect r = Rect(0, 0, wrapWidth, 0);
    DrawText(canvas->Handle(), text.empty() ? " " : text, -1, r, flags | DT_CALCRECT);
    return r;
}

inline bool ShownOnForm(TControl* c) {
    for (TControl* p = c; p; p = p->GetParent())
        if (!p->GetVisible()) return false;
    return true;
}

// The flat combos on window and in its children, their lists opened as the user opens them:
// every item within Qt's own list, with the margins Qt's item painting keeps on both sides.
inline void CutListItems(TWinControl* window, const std::string& where, std::vector<std::string>& out) {
    for (int i = 0; i < window->ControlCount(); ++i) {
        TControl* c = window->Controls(i);
        if (!c->GetVisible()) continue;
        if (auto* child = dynamic_cast<TWinControl*>(c)) CutListItems(child, where, out);
        auto* flat = dynamic_cast<TfrxComboBox*>(c);
        if (!flat || flat->GetItems()->Count() == 0 || !flat->HandleAllocated()) continue;
        auto* combo = qobject_cast<QComboBox*>(flat->OuterWidget());
        if (!combo) combo = flat->OuterWidget()->findChild<QComboBox*>();
        if (!combo) continue;
        combo->showPopup();
        QAbstractItemView* view = combo->view();
        const int room = view->viewport()->width() -
            2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
        const QFontMetrics metrics(view->font());
        for (int k = 0; k < flat->GetItems()->Count(); ++k) {
            const std::string item = flat->GetItems()->Strings(k);
            const int need = metrics.horizontalAdvance(QString::fromStdString(item));
            if (need > room)
                out.push_back(where + "." + c->GetName() + ": list item „" + item + "“ needs " + std::to_string(need) +
                    " px, has " + std::to_string(room));
        }
        combo->hidePopup();
    }
}

// "Window.Control: „text“ needs N px, has M" for every cut text of form (and of the windows
// its components own), empty when every text is whole.
inline std::vector<std::string> CutTexts(TComponent* form) {
    std::vector<std::string> out;
    auto say = [&](TControl* c, const std::string& text, int need, int has, const char* what) {
        out.push_back(form->GetName() + "." + c->GetName() + ": „" + text + "“ " + what + " " + std::to_string(need) +
            " px, has " + std::to_string(has));
    };
    for (int i = 0; i < form->GetComponentCount(); ++i) {
        auto* c = dynamic_cast<TControl*>(form->GetComponent(i));
        if (!c || !ShownOnForm(c)) continue;
        if (auto* label = dynamic_cast<TCustomLabel*>(c)) {
            const std::string text = label->GetCaption();
            if (text.empty()) continue;
            uint32_t flags = DT_EXPANDTABS;
            if (!label->GetShowAccelChar()) flags |= DT_NOPREFIX;
            if (label->GetWordWrap()) {
                const TRect r = MeasureText(c, text, flags | DT_WORDBREAK, c->GetWidth());
                if (r.Height() > c->GetHeight()) say(c, text, r.Height(), c->GetHeight(), "wraps to");
                if (r.Width() > c->GetWidth()) say(c, text, r.Width(), c->GetWidth(), "needs");
            } else {
                const TRect r = MeasureText(c, text, flags);
                if (r.Width() > c->GetWidth()) say(c, text, r.Width(), c->GetWidth(), "needs");
            }
            if (TWinControl* parent = c->GetParent(); parent && c->GetLeft() + c->GetWidth() > parent->GetClientWidth())
                say(c, text, c->GetLeft() + c->GetWidth(), parent->GetClientWidth(), "runs past its parent to");
        } else if (dynamic_cast<TCustomCheckBox*>(c) || dynamic_cast<TRadioButton*>(c)) {
            const std::string text = c->GetCaption();
            if (text.empty()) continue;
            // Qt's own measure: the indicator, its gap and the text.
            const int need = static_cast<TWinControl*>(c)->OuterWidget()->sizeHint().width();
            if (need > c->GetWidth()) say(c, text, need, c->GetWidth(), "needs");
        } else if (auto* button = dynamic_cast<TButton*>(c)) {
            const std::string text = button->GetCaption();
            const TRect r = MeasureText(c, text, DT_SINGLELINE);
            if (r.Width() + 8 > c->GetWidth()) say(c, text, r.Width() + 8, c->GetWidth(), "needs");
        } else if (dynamic_cast<TCustomGroupBox*>(c)) {
            const std::string text = c->GetCaption();
            if (text.empty()) continue;
            const TRect r = MeasureText(c, text, DT_SINGLELINE);
            if (8 + r.Width() + 8 > c->GetWidth()) say(c, text, 8 + r.Width() + 8, c->GetWidth(), "needs");
        } else if (auto* flat = dynamic_cast<TfrxCustomComboBox*>(c)) {
            // The flat combo's text field lies between its edit offset and its narrow button.
            const std::string text = flat->GetText();
            if (text.empty()) continue;
            const int field = c->GetWidth() - flat->ButtonWidth() - 4 - (flat->EditOffset() + 3);
            const int need = MeasureText(c, text, DT_SINGLELINE | DT_NOPREFIX).Width() + 2;
            if (need > field) say(c, text, need, field, "needs");
        } else if (auto* combo = dynamic_cast<TCustomComboBox*>(c)) {
            // The text shown now, with the frame and arrow Qt's style draws around it.
            const std::string text = combo->GetText();
            if (text.empty()) continue;
            QWidget* w = combo->OuterWidget();
            QStyleOptionComboBox option;
            option.initFrom(w);
            const int textWidth = MeasureText(c, text, DT_SINGLELINE | DT_NOPREFIX).Width();
            const int need =
                w->style()->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(textWidth, w->height()), w).width();
            if (need > c->GetWidth()) say(c, text, need, c->GetWidth(), "needs");
        }
    }
    if (auto* window = dynamic_cast<TWinControl*>(form)) CutListItems(window, form->GetName(), out);
    return out;
}

inline std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
}

}  // namespace testsupport
