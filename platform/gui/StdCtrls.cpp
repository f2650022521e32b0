/*
 * Implements the standard controls in two ways. The label, list box and group box paint themselves
 * on a canvas and handle their own input. The static text, edit, memo, buttons, check box, radio
 * button and combo box each wrap a Qt widget made in CreateWidget and set up in WidgetCreated. A
 * control's fields hold its state and are pushed to the widget whenever one exists, and widget
 * signals come back through Guarded handlers. The control's own writes to a widget go through
 * Setting, and those handlers return early on FSettingWidget. Accelerators are matched by the
 * controls from the caption's '&' through CM_DIALOGCHAR.
 */
#include "platform/gui/StdCtrls.h"

#include <QtGui/QIcon>
#include <QtGui/QKeyEvent>
#include <QtGui/QKeySequence>
#include <QtGui/QTextDocument>
#include <QtGui/QTextOption>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QStyleOptionComboBox>
#include <QtWidgets/QStylePainter>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProxyStyle>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTextEdit>

#include <algorithm>
#include <cmath>
#include <deque>
#include <utility>
#include <map>
#include <set>

#include "platform/gui/Forms.h"
#include "platform/gui/GraphicsPrivate.h"
#include "platform/gui/InputState.h"
#include "platform/gui/QtEntry.h"
#include "platform/gui/ScrollCodes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ScopeGuard.h"

// Registers each control class under its base class, with the properties and events a stored form
// can name and the default value of each property for the property system.
KAROMIL_IMPLEMENT_CLASS_WITH_PROPS(TCustomLabel, TGraphicControl, {
    KAROMIL_PROP(Alignment).Default(taLeftJustify);
    KAROMIL_PROP(Layout).Default(tlTop);
    KAROMIL_PROP(AutoSize).Default(1);
    KAROMIL_PROP(WordWrap).Default(0);
    KAROMIL_PROP(Transparent).Default(0);
    KAROMIL_PROP(ShowAccelChar).Default(1);
    KAROMIL_PROP(FocusControl);
})
KAROMIL_IMPLEMENT_CLASS(TLabel, TCustomLabel)
KAROMIL_IMPLEMENT_CLASS_WITH_PROPS(TStaticText, TWidgetControl, {
    KAROMIL_PROP(Alignment).Default(taLeftJustify);
    KAROMIL_PROP(BorderStyle).Default(sbsNone);
})
KAROMIL_IMPLEMENT_CLASS_WITH_PROPS(TCustomEdit, TWidgetControl, {
    KAROMIL_PROP(Text);
    KAROMIL_PROP(MaxLength).Default(0);
    KAROMIL_PROP(ReadOnly).Default(0);
    KAROMIL_PROP(CharCase).Default(ecNormal);
    KAROMIL_PROP(BorderStyle).Default(bsSingle);
    KAROMIL_PROP(AutoSelect).Default(1);
    p.Event("OnChange", &Self::OnChange, "TNotifyEvent");
})
KAROMIL_IMPLEMENT_CLASS(TEdit, TCustomEdit)
KAROMIL_IMPLEMENT_CLASS_WITH_PROPS(TCustomMemo, TCustomEdit, {
    KAROMIL_PROP(Lines);
    KAROMIL_PROP(Alignment).Default(taLeftJustify);
    KAROMIL_PROP(ScrollBars).Default(ssNone);
    KAROMIL_PROP(WordWrap).Default(1);
    KAROMIL_PROP(WantReturns).Default(1);
    KAROMIL_PROP(WantTabs).Default(0);
})
KAROMIL_IMPLEMENT_CLASS(TMemo, TCustomMemo)
KAROMIL_IMPLEMENT_CLASS(TButtonControl, TWidgetControl)
KAROMIL_IMPLEMENT_CLASS_WITH_PROPS(TButton, TButtonControl, {
    KAROMIL_PROP(Default).Default(0);
    KAROMIL_PROP(Cancel).Default(0);
    KAROMIL_PROP(ModalResult, TypeInfoModalResult()).Default(0);
})
KAROMIL_IMPLEMENT_CLASS_WITH_PROPS(TCustomCheckBox, TButtonControl, {
    KAROMIL_PROP(Checked).Default(0);
    KAROMIL_PROP(State).Default(cbUnchecked);
    KAROMIL_PROP(AllowGrayed).Default(0);
})
KAROMIL_IMPLEMENT_CLASS(TCheckBox, TCustomCheckBox)
KAROMIL_IMPLEMENT_CLASS_WITH_PROPS(TRadioButton, TButtonControl, { KAROMIL_PROP(Checked).Default(0); })
KAROMIL_IMPLEMENT_CLASS_WITH_PROPS(TCustomComboBox, TWidgetControl, {
    KAROMIL_PROP(Items);
    KAROMIL_PROP(ItemIndex).Default(-1);
    KAROMIL_PROP(Style).Default(csDropDown);
    KAROMIL_PROP(DropDownCount).Default(8);
    KAROMIL_PROP(Sorted).Default(0);
    KAROMIL_PROP(MaxLength).Default(0);
    KAROMIL_PROP(DroppedDown).Default(0);
    KAROMIL_PROP(ItemHeight).Default(16);
    KAROMIL_PROP(Text);
    p.Event("OnChange", &Self::OnChange, "TNotifyEvent");
    p.Event("OnDropDown", &Self::OnDropDown, "TNotifyEvent");
    p.Event("OnCloseUp", &Self::OnCloseUp, "TNotifyEvent");
})
KAROMIL_IMPLEMENT_CLASS(TComboBox, TCustomComboBox)
KAROMIL_IMPLEMENT_CLASS_WITH_PROPS(TCustomListBox, TCustomControl, {
    KAROMIL_PROP(Items);
    KAROMIL_PROP(ItemIndex).Default(-1);
    KAROMIL_PROP(MultiSelect).Default(0);
    KAROMIL_PROP(Sorted).Default(0);
    KAROMIL_PROP(Style).Default(lbStandard);
    KAROMIL_PROP(ItemHeight).Default(16);
    KAROMIL_PROP(IntegralHeight).Default(0);
    KAROMIL_PROP(ExtendedSelect).Default(1);
    KAROMIL_PROP(BorderStyle).Default(bsSingle);
    KAROMIL_PROP(TopIndex).Default(0);
    KAROMIL_PROP_READONLY(SelCount);
})
KAROMIL_IMPLEMENT_CLASS(TListBox, TCustomListBox)
KAROMIL_IMPLEMENT_CLASS(TCustomGroupBox, TCustomControl)
KAROMIL_IMPLEMENT_CLASS(TGroupBox, TCustomGroupBox)
KAROMIL_IMPLEMENT_CLASS_WITH_PROPS(TScrollBox, TScrollingWinControl, { KAROMIL_PROP(BorderStyle).Default(bsSingle); })

namespace {
// Conversions between std::string in UTF-8 and QString, in both directions.
QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

// Any value other than right or centre, including values outside the enum, maps to left.
Qt::Alignment HorzAlign(TAlignment a) {
    switch (a) {
    case taRightJustify: return Qt::AlignRight;
    case taCenter: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
    }
}
// Lower-cases one code point through Qt's Unicode tables. When the result has several code points,
// only the first is kept; when it has none, the answer is 0.
char32_t LowerChar(char32_t ch) { return char32_t(QString::fromUcs4(&ch, 1).toLower().toUcs4().value(0)); }
}  // namespace

// Drops every single '&' and turns each '&&' into one '&'. For example, "Sa&ve && Exit" gives
// "Save & Exit". A lone '&' at the end is dropped as well.
std::string StripHotkey(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&') {
                out += '&';
                ++i;
            }
            continue;
        }
        out += text[i];
    }
    return out;
}

namespace {
// A caption for a Qt label: the accelerator letter underlined, "&&" one "&", the rest plain.
QString AccelRichText(const std::string& text) {
    // Only the first single '&' underlines the character after it. A later single '&' is dropped
    // and its character kept plain. '&&' gives one '&', and a final '&' with nothing after it
    // stays as a literal '&'. Each character is escaped on its own, so "A&&B" becomes "A&amp;B" in
    // the markup.
    const QString q = Q(text);
    QString out;
    bool underlined = false;
    for (qsizetype i = 0; i < q.size(); ++i) {
        if (q[i] == '&' && i + 1 < q.size()) {
            ++i;
            if (q[i] != '&' && !underlined) {
                underlined = true;
                out += "<u>" + QString(q[i]).toHtmlEscaped() + "</u>";
                continue;
            }
        }
        out += QString(q[i]).toHtmlEscaped();
    }
    // Rich text would fold runs of blanks and line breaks; the caption keeps them.
    return "<span style=\"white-space:pre-wrap\">" + out + "</span>";
}
}  // namespace

// Answers the lower-cased character after the first '&' that is not part of a '&&', or 0 when
// there is none. For example, "&&Save" gives 0 and "Save &as" gives 'a'; a '&' as the last
// character is never taken.
char32_t HotkeyOf(const std::string& text) {
    const QString q = Q(text);
    for (qsizetype i = 0; i + 1 < q.size(); ++i) {
        if (q[i] != '&') continue;
        if (q[i + 1] == '&') {
            ++i;
            continue;
        }
        return LowerChar(char32_t(q.mid(i + 1, 1).toUcs4().value(0)));
    }
    return 0;
}

// The comparison is case-insensitive: a typed 'S' matches "&save". A caption without a hotkey
// never matches, even when ch is 0.
bool IsAccel(WPARAM ch, const std::string& text) {
    const char32_t key = HotkeyOf(text);
    return key != 0 && key == LowerChar(char32_t(ch));
}

// --- label -----------------------------------------------------------------------------------

TCustomLabel::TCustomLabel(TComponent* owner) : TGraphicControl(owner) {
    // csOpaque matches Paint filling the whole client area; SetTransparent removes it when that
    // fill is skipped.
    FControlStyle.Include(csOpaque).Include(csReplicatable);
    FParentColor = true;
    SetBounds(0, 0, 65, 17);
}

void TCustomLabel::SetAlignment(TAlignment v) {
    if (v != FAlignment) {
        FAlignment = v;
        Invalidate();
    }
}
void TCustomLabel::SetLayout(TTextLayout v) {
    if (v != FLayout) {
        FLayout = v;
        Invalidate();
    }
}
// Turning AutoSize on fits the label to its text at once; turning it off keeps the current size.
void TCustomLabel::SetAutoSize(bool v) {
    if (v != FAutoSize) {
        FAutoSize = v;
        AdjustBounds();
    }
}
// Wrapping changes the measured height at the current width, so the bounds are fitted again before
// the repaint.
void TCustomLabel::SetWordWrap(bool v) {
    if (v != FWordWrap) {
        FWordWrap = v;
        AdjustBounds();
        Invalidate();
    }
}
void TCustomLabel::SetShowAccelChar(bool v) {
    if (v != FShowAccelChar) {
        FShowAccelChar = v;
        AdjustBounds();
        Invalidate();
    }
}

void TCustomLabel::SetTransparent(bool v) {
    if (v == FTransparent) return;
    FTransparent = v;
    if (v) FControlStyle.Exclude(csOpaque);
    else FControlStyle.Include(csOpaque);
    Invalidate();
}

// FreeNotification makes the focus control report its destruction through Notification, which then
// clears the pointer, so CM_DIALOGCHAR never reaches a freed control.
void TCustomLabel::SetFocusControl(TWinControl* v) {
    FFocusControl = v;
    if (v) v->FreeNotification(this);
}

void TCustomLabel::Notification(TComponent* c, TOperation op) {
    TGraphicControl::Notification(c, op);
    if (op == opRemove && c == FFocusControl) FFocusControl = nullptr;
}

// AdjustBounds returns early while csLoading is set, so the size is fitted once, after all stored
// properties have been read.
void TCustomLabel::Loaded() {
    TGraphicControl::Loaded();
    AdjustBounds();
}

// Tabs are always expanded. With ShowAccelChar off, DT_NOPREFIX makes '&' draw as itself, and
// AdjustBounds measures with the same flags.
uint32_t TCustomLabel::TextFlags() const {
    uint32_t f = DT_EXPANDTABS;
    if (FWordWrap) f |= DT_WORDBREAK;
    if (!FShowAccelChar) f |= DT_NOPREFIX;
    if (FAlignment == taCenter) f |= DT_CENTER;
    else if (FAlignment == taRightJustify) f |= DT_RIGHT;
    return f;
}

// Measures the caption with DT_CALCRECT. Without word wrap the rectangle starts 0 wide and grows
// to the single-line extent of the text; with it the current width is kept and only the height
// follows. An empty caption is measured as one space, so the label keeps the height of one line.
void TCustomLabel::AdjustBounds() {
    if (!FAutoSize || GetComponentState().Contains(csLoading)) return;
    TCanvas* c = Canvas();
    c->Font()->Assign(GetFont());
    TRect r = Rect(0, 0, FWordWrap ? GetWidth() : 0, 0);
    std::string text = GetCaption();
    if (text.empty()) text = " ";
    DrawText(c->Handle(), text, -1, r, TextFlags() | DT_CALCRECT);
    int left = GetLeft();
    // A right-aligned or centred label grows towards its anchored side.
    if (FAlignment == taRightJustify) left += GetWidth() - r.Width();
    else if (FAlignment == taCenter) left += (GetWidth() - r.Width()) / 2;
    SetBounds(left, GetTop(), r.Width(), r.Height());
}

// Without Transparent the client area is filled with Color first, and the text is then drawn with
// a clear brush so only the glyphs cover it. A disabled label draws the caption twice: once in the
// highlight colour one pixel down and right, then in the shadow colour at its place, for an
// engraved look.
void TCustomLabel::Paint() {
    TCanvas* c = Canvas();
    TRect client = GetClientRect();
    if (!FTransparent) {
        c->Brush()->SetColor(GetColor());
        c->Brush()->SetStyle(bsSolid);
        c->FillRect(client);
    }
    c->Brush()->SetStyle(bsClear);
    c->Font()->Assign(GetFont());
    const uint32_t flags = TextFlags();
    TRect r = client;
    if (FLayout != tlTop) {
        TRect calc = client;
        DrawText(c->Handle(), GetCaption(), -1, calc, flags | DT_CALCRECT);
        // For example, with a client 40 high and text measuring 16, bottom layout shifts the text
        // down by 24 and centre layout by 12.
        const int dy = FLayout == tlBottom ? client.Height() - calc.Height() : (client.Height() - calc.Height()) / 2;
        OffsetRect(r, 0, dy);
    }
    if (!GetEnabled()) {
        OffsetRect(r, 1, 1);
        c->Font()->SetColor(clBtnHighlight);
        DrawText(c->Handle(), GetCaption(), -1, r, flags);
        OffsetRect(r, -1, -1);
        c->Font()->SetColor(clBtnShadow);
    }
    DrawText(c->Handle(), GetCaption(), -1, r, flags);
}

// Text and font changes go to the base first and are fitted afterwards, so AdjustBounds measures
// the new caption and font. CM_DIALOGCHAR is handled wholly here: the base never sees it, and
// Result is 1 only when the focus was moved.
void TCustomLabel::Dispatch(TMessage& m) {
    switch (m.Msg) {
    case CM_TEXTCHANGED:
    case CM_FONTCHANGED:
        TGraphicControl::Dispatch(m);
        AdjustBounds();
        return;
    case CM_DIALOGCHAR:
        // The accelerator of the caption focuses FocusControl.
        if (FFocusControl && FShowAccelChar && GetEnabled() && IsAccel(m.WParam, GetCaption()) &&
            FFocusControl->CanFocus()) {
            FFocusControl->SetFocus();
            m.Result = 1;
        }
        return;
    default: TGraphicControl::Dispatch(m);
    }
}

// --- static text -----------------------------------------------------------------------------

TStaticText::TStaticText(TComponent* owner) : TWidgetControl(owner) {
    FParentColor = true;
    SetBounds(0, 0, 65, 17);
}

QWidget* TStaticText::CreateWidget(QWidget* parent) { return new QLabel(parent); }

// The setters run this again to reapply caption, alignment and frame together. The caption is rich
// text so the accelerator letter shows underlined, and the text stays at the top whatever the
// horizontal alignment.
void TStaticText::WidgetCreated() {
    auto* l = static_cast<QLabel*>(WidgetIfMade());
    l->setTextFormat(Qt::RichText);
    l->setText(AccelRichText(GetCaption()));
    l->setAlignment(HorzAlign(FAlignment) | Qt::AlignTop);
    // sbsNone gives no frame, sbsSingle a plain box, and any other style a sunken panel.
    l->setFrameStyle(FBorderStyle == sbsNone ? QFrame::NoFrame
            : FBorderStyle == sbsSingle      ? QFrame::Box | QFrame::Plain
                                             : QFrame::Panel | QFrame::Sunken);
}

// Before the widget exists only the field changes; WidgetCreated applies it later.
void TStaticText::SetAlignment(TAlignment v) {
    FAlignment = v;
    if (WidgetIfMade()) WidgetCreated();
}
void TStaticText::SetBorderStyle(TStaticBorderStyle v) {
    FBorderStyle = v;
    if (WidgetIfMade()) WidgetCreated();
}

// WidgetCreated sets the widget's text only once, so each later caption change is written to the
// label here.
void TStaticText::Dispatch(TMessage& m) {
    if (m.Msg == CM_TEXTCHANGED && WidgetIfMade())
        static_cast<QLabel*>(WidgetIfMade())->setText(AccelRichText(GetCaption()));
    TWidgetControl::Dispatch(m);
}

// --- edit ------------------------------------------------------------------------------------

TCustomEdit::TCustomEdit(TComponent* owner) : TWidgetControl(owner) {
    // Tab stop, window colour and a default size of 121 by 21.
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 121, 21);
}

QWidget* TCustomEdit::CreateWidget(QWidget* parent) { return new QLineEdit(parent); }
// Color paints the text area, which is the palette's Base role, rather than the window around it.
int TCustomEdit::ColorRole() const { return QPalette::Base; }

// Answers the control's stored text. The textChanged handler keeps it in step with the widget, so
// the widget is not read here.
std::string TCustomEdit::GetText() const { return TWidgetControl::GetText(); }

// The widget starts from the stored text and options. Each edit the user makes arrives through
// textChanged. With CharCase set, the widget's text is replaced by its cased form and the cursor
// is kept where it was. The text is then stored with SetTextSilently rather than SetText, Modified
// is set, and OnChange fires. Unlike the CM_TEXTCHANGED path, which clears Modified, this path
// sets it.
void TCustomEdit::WidgetCreated() {
    auto* e = static_cast<QLineEdit*>(WidgetIfMade());
    e->setText(Q(GetText()));
    ApplyEditOptions();
    QObject::connect(e, &QLineEdit::textChanged, e, [this](const QString& t) {
        if (FSettingWidget) return;
        gui_detail::Guarded([&] {
            std::string text = S(t);
            if (FCharCase != ecNormal) {
                const QString cased = FCharCase == ecUpperCase ? t.toUpper() : t.toLower();
                if (cased != t) {
                    auto* le = static_cast<QLineEdit*>(WidgetIfMade());
                    const int pos = le->cursorPosition();
                    // The recasing is written inside Setting, so this handler does not run again
                    // for it. The cursor position is put back because QLineEdit::setText moves the
                    // cursor to the end.
                    Setting([&] {
                        le->setText(cased);
                        le->setCursorPosition(pos);
                    });
                    text = S(cased);
                }
            }
            SetTextSilently(text);
            FModified = true;
            Change();
        });
    });
}

// Uses dynamic_cast because a memo's widget is a QTextEdit, and the memo has its own version of
// this method. A MaxLength of 0 is passed to Qt as 32767. Any nonzero PasswordChar switches the
// widget to Qt's password echo.
void TCustomEdit::ApplyEditOptions() {
    auto* e = dynamic_cast<QLineEdit*>(WidgetIfMade());
    if (!e) return;
    e->setMaxLength(FMaxLength > 0 ? FMaxLength : 32767);
    e->setReadOnly(FReadOnly);
    e->setEchoMode(FPasswordChar ? QLineEdit::Password : QLineEdit::Normal);
    e->setFrame(FBorderStyle != bsNone);
}

void TCustomEdit::SetMaxLength(int v) {
    // A negative length becomes 0, which Qt is given as 32767.
    FMaxLength = std::max(0, v);
    ApplyEditOptions();
}
void TCustomEdit::SetReadOnly(bool v) {
    FReadOnly = v;
    ApplyEditOptions();
}
void TCustomEdit::SetPasswordChar(char32_t v) {
    FPasswordChar = v;
    ApplyEditOptions();
}
void TCustomEdit::SetBorderStyle(TBorderStyle v) {
    // Any style other than bsNone is stored as bsSingle.
    FBorderStyle = v == bsNone ? bsNone : bsSingle;
    ApplyEditOptions();
}

// ecNormal leaves the current text as it is. Upper or lower case rewrites the text through
// SetText, the same path the program's own text changes take.
void TCustomEdit::SetCharCase(TEditCharCase v) {
    FCharCase = v;
    if (v == ecUpperCase) SetText(S(Q(GetText()).toUpper()));
    else if (v == ecLowerCase) SetText(S(Q(GetText()).toLower()));
}

void TCustomEdit::Change() {
    if (OnChange) OnChange(this);
}

void TCustomEdit::DoEnter() {
    // GetKeyState below 0 means the left button is down, so the focus came from a click that
    // places the caret itself. AutoSelect therefore selects all only when the focus arrives
    // another way.
    if (FAutoSelect && GetKeyState(VK_LBUTTON) >= 0) SelectAll();
    TWidgetControl::DoEnter();
}

// Works on either kind of widget: the edit's QLineEdit or the memo's QTextEdit. Without a
// selection the line edit answers its cursor position; with one, the start of the selection. The
// answer is 0 before a widget exists.
int TCustomEdit::GetSelStart() const {
    if (auto* e = dynamic_cast<QLineEdit*>(WidgetIfMade()))
        return e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
    if (auto* t = dynamic_cast<QTextEdit*>(WidgetIfMade())) return t->textCursor().selectionStart();
    return 0;
}

int TCustomEdit::GetSelLength() const {
    // Lengths are counted in UTF-16 units, as Qt counts them.
    if (auto* e = dynamic_cast<QLineEdit*>(WidgetIfMade())) return int(e->selectedText().size());
    if (auto* t = dynamic_cast<QTextEdit*>(WidgetIfMade()))
        return t->textCursor().selectionEnd() - t->textCursor().selectionStart();
    return 0;
}

// On the memo the position is clamped to the length of its plain text. For example, 500 in a text
// of 120 characters puts the cursor at the end.
void TCustomEdit::SetSelStart(int v) {
    if (auto* e = dynamic_cast<QLineEdit*>(WidgetIfMade())) e->setCursorPosition(v);
    else if (auto* t = dynamic_cast<QTextEdit*>(WidgetIfMade())) {
        QTextCursor c = t->textCursor();
        c.setPosition(std::clamp(v, 0, int(t->toPlainText().size())));
        t->setTextCursor(c);
    }
}

// Selects from the current start. On the line edit a negative v selects backwards. On the memo the
// anchor is placed at the start and the end is clamped into the text.
void TCustomEdit::SetSelLength(int v) {
    const int start = GetSelStart();
    if (auto* e = dynamic_cast<QLineEdit*>(WidgetIfMade())) e->setSelection(start, v);
    else if (auto* t = dynamic_cast<QTextEdit*>(WidgetIfMade())) {
        QTextCursor c = t->textCursor();
        c.setPosition(start);
        c.setPosition(std::clamp(start + v, 0, int(t->toPlainText().size())), QTextCursor::KeepAnchor);
        t->setTextCursor(c);
    }
}

// The memo's selection separates paragraphs with U+2029, which is turned back into '\n'.
std::string TCustomEdit::GetSelText() const {
    if (auto* e = dynamic_cast<QLineEdit*>(WidgetIfMade())) return S(e->selectedText());
    if (auto* t = dynamic_cast<QTextEdit*>(WidgetIfMade()))
        return S(t->textCursor().selectedText().replace(QChar::ParagraphSeparator, '\n'));
    return "";
}

void TCustomEdit::SetSelText(const std::string& v) {
    // Replaces the selection, or inserts at the cursor when nothing is selected, with plain text
    // in either kind of widget.
    if (auto* e = dynamic_cast<QLineEdit*>(Widget())) e->insert(Q(v));
    else if (auto* t = dynamic_cast<QTextEdit*>(Widget())) t->insertPlainText(Q(v));
}

void TCustomEdit::SelectAll() {
    if (auto* e = dynamic_cast<QLineEdit*>(WidgetIfMade())) e->selectAll();
    else if (auto* t = dynamic_cast<QTextEdit*>(WidgetIfMade())) t->selectAll();
}

// A text change made by the program is written to a QLineEdit inside Setting, so the textChanged
// handler ignores it. After the base has handled the message, Modified is cleared and OnChange
// fires once. WM_GETDLGCODE asks for arrows and characters only, so Enter and Tab stay with the
// dialog.
void TCustomEdit::Dispatch(TMessage& m) {
    switch (m.Msg) {
    case CM_TEXTCHANGED:
        if (auto* e = dynamic_cast<QLineEdit*>(WidgetIfMade())) Setting([&] { e->setText(Q(GetText())); });
        TWidgetControl::Dispatch(m);
        FModified = false;
        Change();
        return;
    case WM_GETDLGCODE: m.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_HASSETSEL; return;
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO: ClipboardMessage(m.Msg); return;
    default: TWidgetControl::Dispatch(m);
    }
}

namespace {
// One edit message on a Qt editor (a line or a text): a read-only one copies but neither cuts,
// clears, takes a paste nor undoes; mayCut is false where the text must not leave the box.
template <class TEditor, class TClear>
void EditMessage(TEditor* e, UINT msg, bool mayCut, TClear clearSelection) {
    // Each editor checks read-only itself, so a box made read-only after it was filled still
    // refuses these messages.
    const bool writable = !e->isReadOnly();
    switch (msg) {
    case WM_CUT:
        // For the line edit, mayCut is false in password echo, so a cut never puts the hidden text
        // on the clipboard.
        if (writable && mayCut) e->cut();
        return;
    case WM_COPY: e->copy(); return;
    case WM_PASTE:
        if (writable) e->paste();
        return;
    case WM_CLEAR:
        if (writable) clearSelection();
        return;
    default:
        // A text's own undo would take back in a read-only box what code put there.
        if (writable) e->undo();
        return;
    }
}
}  // namespace

// The edit messages act as the keys do: a read-only box copies but neither cuts nor takes a
// paste, a password box gives nothing away.
void TCustomEdit::ClipboardMessage(UINT msg) {
    // The clear deletes only a selection, because QLineEdit::del() would otherwise delete the
    // character after the cursor.
    if (auto* e = dynamic_cast<QLineEdit*>(Widget()))
        EditMessage(e, msg, e->echoMode() == QLineEdit::Normal, [e] {
            if (e->hasSelectedText()) e->del();
        });
    else if (auto* t = dynamic_cast<QTextEdit*>(Widget()))
        EditMessage(t, msg, true, [t] { t->textCursor().removeSelectedText(); });
}

// The cut key goes through WM_CUT: Qt's own would delete a password box's selection that it
// may not copy.
void TCustomEdit::DefaultHandler(TMessage& m) {
    // HostedKey is the Qt key event this message came from, when there is one. Only a key press
    // that matches the platform's Cut keys is turned into WM_CUT; every other key goes to the
    // base.
    const QKeyEvent* k = gui_detail::gInput.HostedKey;
    if (m.Msg == WM_KEYDOWN && k && k->type() == QEvent::KeyPress && k->matches(QKeySequence::Cut)) {
        Perform(WM_CUT, 0, 0);
        return;
    }
    TWidgetControl::DefaultHandler(m);
}

// --- memo ------------------------------------------------------------------------------------

TCustomMemo::TCustomMemo(TComponent* owner) : TCustomEdit(owner), FLines(std::make_unique<TStringList>()) {
    // The lines and the text hold one content and are kept in step. LinesChanged pushes the lines
    // into the text. The widget's handler and CM_TEXTCHANGED push the text into the lines.
    // FSyncing stops each direction from echoing back.
    FLines->OnChange = [this](TObject*) { LinesChanged(); };
    // AutoSelect is off for the memo, so entering it leaves the caret where the click or the
    // program put it.
    SetAutoSelect(false);
    SetBounds(0, 0, 185, 89);
}

// The callback captures this. It is cleared first, so nothing the string list does while it is
// destroyed after this body can call back into the memo.
TCustomMemo::~TCustomMemo() { FLines->OnChange = nullptr; }

QWidget* TCustomMemo::CreateWidget(QWidget* parent) {
    auto* t = new QTextEdit(parent);
    // Pasted rich text arrives as plain text, so the widget's plain text always holds the whole
    // content.
    t->setAcceptRichText(false);
    return t;
}

void TCustomMemo::WidgetCreated() {
    auto* t = static_cast<QTextEdit*>(WidgetIfMade());
    // The stored text breaks lines with CR LF, while the widget's plain text uses '\n'.
    t->setPlainText(Q(GetText()).replace("\r\n", "\n"));
    ApplyEditOptions();
    // Each edit the user makes is stored with CR LF breaks. It is then parsed into the lines while
    // FSyncing is set, so LinesChanged does not write it back into the widget.
    QObject::connect(t, &QTextEdit::textChanged, t, [this] {
        if (FSettingWidget) return;
        gui_detail::Guarded([&] {
            // Lines break with CR LF in the memo's text, as the class library's memo has them.
            const std::string text = S(static_cast<QTextEdit*>(WidgetIfMade())->toPlainText().replace("\n", "\r\n"));
            SetTextSilently(text);
            {
                TRollback syncing(FSyncing, true);
                FLines->SetTextStr(text);
            }
            FModified = true;
            Change();
        });
    });
}

// Word wrap applies only when no horizontal bar is shown. The plain text is set again inside
// Setting after the option changes, so this does not count as the user's edit.
void TCustomMemo::ApplyEditOptions() {
    auto* t = dynamic_cast<QTextEdit*>(WidgetIfMade());
    if (!t) return;
    t->setReadOnly(GetReadOnly());
    t->setFrameStyle(GetBorderStyle() == bsNone ? QFrame::NoFrame : QFrame::StyledPanel | QFrame::Sunken);
    const bool vert = FScrollBars == ssVertical || FScrollBars == ssBoth;
    const bool horz = FScrollBars == ssHorizontal || FScrollBars == ssBoth;
    t->setVerticalScrollBarPolicy(vert ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    t->setHorizontalScrollBarPolicy(horz ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // A horizontal scroll bar means long lines stay whole.
    t->setLineWrapMode(FWordWrap && !horz ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    QTextOption option = t->document()->defaultTextOption();
    option.setAlignment(HorzAlign(FAlignment));
    t->document()->setDefaultTextOption(option);
    Setting([&] { t->setPlainText(t->toPlainText()); });
}

// Answers the height in pixels the memo needs to show all its text, frame included. The text width
// is the client width less both sides of the frame and less an always-shown vertical bar. For
// example, a client 200 wide with a 2-pixel frame and a 16-pixel bar lays out at 180. Without
// wrapping the width is -1, so no line is broken.
int TCustomMemo::WholeTextHeight() {
    auto* t = static_cast<QTextEdit*>(Widget());
    // A copy laid out at the width the memo's text gets: the memo itself lays its text out
    // only once it shows.
    std::unique_ptr<QTextDocument> doc(t->document()->clone());
    doc->setDefaultFont(t->font());
    doc->setDefaultTextOption(t->document()->defaultTextOption());
    doc->setDocumentMargin(t->document()->documentMargin());
    int width = GetClientWidth() - 2 * t->frameWidth();
    if (t->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
        width -= t->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, t);
    doc->setTextWidth(t->lineWrapMode() == QTextEdit::NoWrap ? -1 : width);
    return int(std::ceil(doc->size().height())) + 2 * t->frameWidth();
}

void TCustomMemo::SetAlignment(TAlignment v) {
    FAlignment = v;
    ApplyEditOptions();
}
void TCustomMemo::SetScrollBars(TScrollStyle v) {
    FScrollBars = v;
    ApplyEditOptions();
}
void TCustomMemo::SetWordWrap(bool v) {
    FWordWrap = v;
    ApplyEditOptions();
}

// Answers nothing while the widget or CM_TEXTCHANGED is filling the lines, since the text already
// holds this content.
void TCustomMemo::LinesChanged() {
    if (FSyncing) return;
    std::string text = FLines->GetTextStr();
    // The lines' text ends with a line break; the window's text does not.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    // FSyncing stays set while SetText runs, so Dispatch does not parse the same text back into
    // the lines.
    TRollback syncing(FSyncing, true);
    SetText(text);
}

// A text change made by the program gives the widget '\n' breaks and parses the lines again,
// unless the change came from the lines. The base then handles the message, Modified is cleared
// and OnChange fires. TCustomEdit's handling of this message is skipped, so OnChange fires only
// once.
void TCustomMemo::Dispatch(TMessage& m) {
    switch (m.Msg) {
    case CM_TEXTCHANGED:
        if (auto* t = dynamic_cast<QTextEdit*>(WidgetIfMade()))
            Setting([&] { t->setPlainText(Q(GetText()).replace("\r\n", "\n")); });
        if (!FSyncing) {
            TRollback syncing(FSyncing, true);
            FLines->SetTextStr(GetText());
        }
        TWidgetControl::Dispatch(m);
        FModified = false;
        Change();
        return;
    // WantReturns adds DLGC_WANTALLKEYS so Enter reaches the memo instead of the dialog; WantTabs
    // keeps Tab from moving the focus.
    case WM_GETDLGCODE:
        m.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_HASSETSEL;
        if (FWantReturns) m.Result |= DLGC_WANTALLKEYS;
        if (FWantTabs) m.Result |= DLGC_WANTTAB;
        return;
    default: TCustomEdit::Dispatch(m);
    }
}

// A tab arrives both as a key and as character 9, so both are stopped when tabs are not wanted.
void TCustomMemo::DefaultHandler(TMessage& m) {
    // Enter makes a new line only when the memo wants returns; a tab only when it wants tabs.
    if ((m.Msg == WM_KEYDOWN && ((m.WParam == VK_RETURN && !FWantReturns) || (m.WParam == VK_TAB && !FWantTabs))) ||
        (m.Msg == WM_CHAR && m.WParam == 9 && !FWantTabs))
        return;
    TCustomEdit::DefaultHandler(m);
}

// --- buttons ---------------------------------------------------------------------------------

TButtonControl::TButtonControl(TComponent* owner) : TWidgetControl(owner) {
    SetTabStop(true);
    SetColor(clBtnFace);
    // The widget's own click (mouse or Space) fires Click, not the mouse messages.
    FControlStyle.Exclude(csClickEvents);
}

namespace {
// The caption shows its "&" underline, but the accelerator is ours (CM_DIALOGCHAR): Qt's own
// mnemonic shortcut would click behind the form's back and a moment later.
void SetButtonText(QAbstractButton* b, const std::string& caption) {
    // setText would install Qt's mnemonic shortcut for "&X"; clearing the shortcut right after
    // keeps only the underline.
    b->setText(Q(caption));
    b->setShortcut(QKeySequence());
}
}  // namespace

void TButtonControl::WidgetCreated() {
    // The cast skips any widget that is not a Qt button.
    if (auto* b = dynamic_cast<QAbstractButton*>(WidgetIfMade())) SetButtonText(b, GetCaption());
}

void TButtonControl::Dispatch(TMessage& m) {
    switch (m.Msg) {
    case CM_TEXTCHANGED:
        if (auto* b = dynamic_cast<QAbstractButton*>(WidgetIfMade())) SetButtonText(b, GetCaption());
        TWidgetControl::Dispatch(m);
        return;
    // DLGC_BUTTON leaves Enter and Escape to the dialog, which passes them on as CM_DIALOGKEY.
    case WM_GETDLGCODE: m.Result = DLGC_BUTTON; return;
    default: TWidgetControl::Dispatch(m);
    }
}

TButton::TButton(TComponent* owner) : TButtonControl(owner) { SetBounds(0, 0, 75, 25); }

QWidget* TButton::CreateWidget(QWidget* parent) {
    auto* b = new QPushButton(parent);
    // autoDefault is off, so Enter presses whichever button the control marks active (FActive),
    // not the one Qt would choose.
    b->setAutoDefault(false);
    return b;
}

void TButton::WidgetCreated() {
    TButtonControl::WidgetCreated();
    auto* b = static_cast<QPushButton*>(WidgetIfMade());
    b->setDefault(FActive);
    // A click on the widget, by mouse or Space, calls Click, which sets the form's ModalResult
    // before OnClick runs.
    QObject::connect(b, &QPushButton::clicked, b, [this] { gui_detail::Guarded([this] { Click(); }); });
}

void TButton::Click() {
    // The form's result first: OnClick may take it back to keep the form open.
    if (TCustomForm* f = GetParentForm(this)) f->SetModalResult(FModalResult);
    TButtonControl::Click();
}

// FActive is whether Enter presses this button now; the widget shows it as Qt's default button.
void TButton::SetActive(bool v) {
    FActive = v;
    if (auto* b = dynamic_cast<QPushButton*>(WidgetIfMade())) b->setDefault(v);
}

// While a button has the focus, that button stays active whatever Default says. When no button has
// the focus, Default decides at once. FDefault is kept in either case for later focus changes.
void TButton::SetDefault(bool v) {
    FDefault = v;
    TCustomForm* f = GetParentForm(this);
    TWinControl* focused = f ? f->GetActiveControl() : nullptr;
    if (dynamic_cast<TButton*>(focused)) SetActive(focused == this);
    else SetActive(v);
}

void TButton::Dispatch(TMessage& m) {
    switch (m.Msg) {
    case CM_DIALOGKEY:
        // Enter triggers the active button and Escape a Cancel button. This happens only when the
        // key data has no modifier and Ctrl is up on the live key state, and only when the button
        // could take the focus and is visible. Any other dialog key goes to the base.
        if (((m.WParam == VK_RETURN && FActive) || (m.WParam == VK_ESCAPE && FCancel)) &&
            KeyDataToShiftState(m.LParam).Empty() && GetKeyState(VK_CONTROL) >= 0 && CanFocus() && GetVisible()) {
            Click();
            m.Result = 1;
            return;
        }
        TButtonControl::Dispatch(m);
        return;
    case CM_DIALOGCHAR:
        // An accelerator clicks the button at once and does not move the focus.
        if (IsAccel(m.WParam, GetCaption()) && CanFocus()) {
            Click();
            m.Result = 1;
        }
        return;
    case CM_FOCUSCHANGED: {
        // The newly focused control arrives in LParam. A focused button becomes the one Enter
        // presses; any other control gives that role back to the button whose Default is set.
        auto* focused = reinterpret_cast<TWinControl*>(m.LParam);
        if (dynamic_cast<TButton*>(focused)) SetActive(focused == this);
        else SetActive(FDefault);
        return;
    }
    case WM_GETDLGCODE: m.Result = DLGC_BUTTON | (FActive ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON); return;
    default: TButtonControl::Dispatch(m);
    }
}

// --- check box -------------------------------------------------------------------------------

TCustomCheckBox::TCustomCheckBox(TComponent* owner) : TButtonControl(owner) {
    // The box paints on its parent's colour.
    FParentColor = true;
    SetBounds(0, 0, 97, 17);
}

QWidget* TCustomCheckBox::CreateWidget(QWidget* parent) { return new QCheckBox(parent); }

void TCustomCheckBox::WidgetCreated() {
    TButtonControl::WidgetCreated();
    auto* b = static_cast<QCheckBox*>(WidgetIfMade());
    // Qt fills a button with its Button role; Color is the window colour behind the box.
    b->setBackgroundRole(QPalette::Window);
    b->setTristate(FAllowGrayed);
    b->setCheckState(FState == cbChecked ? Qt::Checked : FState == cbGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
    // lrLeftJustify puts the caption to the left of the box by mirroring the widget's layout.
    b->setLayoutDirection(FAlignment == lrLeftJustify ? Qt::RightToLeft : Qt::LeftToRight);
    // A click by the user reads the new state back from Qt and fires the click through
    // StateChanged. Qt does not emit clicked for setCheckState, so a change made by the program
    // goes through SetState instead.
    QObject::connect(b, &QCheckBox::clicked, b, [this, b] {
        gui_detail::Guarded([this, b] {
            const Qt::CheckState s = b->checkState();
            FState = s == Qt::Checked ? cbChecked : s == Qt::PartiallyChecked ? cbGrayed : cbUnchecked;
            StateChanged();
        });
    });
}

// A grayed state makes the widget tristate so it can show it, even when AllowGrayed is off.
// StateChanged, and with it OnClick, is skipped while loading.
void TCustomCheckBox::SetState(TCheckBoxState v) {
    if (v == FState) return;
    FState = v;
    if (auto* b = dynamic_cast<QCheckBox*>(WidgetIfMade())) {
        Setting([&] {
            if (v == cbGrayed) b->setTristate(true);
            b->setCheckState(v == cbChecked ? Qt::Checked : v == cbGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
        });
    }
    if (!GetComponentState().Contains(csLoading)) StateChanged();
}

void TCustomCheckBox::SetAllowGrayed(bool v) {
    FAllowGrayed = v;
    // Turning tristate off in Qt does not by itself change FState, so a grayed box keeps its
    // state.
    if (auto* b = dynamic_cast<QCheckBox*>(WidgetIfMade())) b->setTristate(v);
}

void TCustomCheckBox::SetAlignment(TLeftRight v) {
    FAlignment = v;
    if (auto* b = dynamic_cast<QCheckBox*>(WidgetIfMade()))
        b->setLayoutDirection(v == lrLeftJustify ? Qt::RightToLeft : Qt::LeftToRight);
}

// A change of state is the check box's click, whether the user or SetState made it.
void TCustomCheckBox::StateChanged() { TButtonControl::Click(); }

void TCustomCheckBox::Dispatch(TMessage& m) {
    if (m.Msg == CM_DIALOGCHAR) {
        // The accelerator focuses the box and toggles it as a click does.
        if (IsAccel(m.WParam, GetCaption()) && CanFocus()) {
            SetFocus();
            if (Focused())
                SetState(FState == cbUnchecked ? (FAllowGrayed ? cbGrayed : cbChecked)
                        : FState == cbChecked  ? cbUnchecked
                                               : cbChecked);
            m.Result = 1;
        }
        return;
    }
    TButtonControl::Dispatch(m);
}

// --- radio button ----------------------------------------------------------------------------

TRadioButton::TRadioButton(TComponent* owner) : TButtonControl(owner) {
    // Paints on its parent's colour, as the check box does: no lighter strip on a coloured panel.
    FParentColor = true;
    SetBounds(0, 0, 113, 17);
}

void TRadioButton::Dispatch(TMessage& m) {
    if (m.Msg == CM_DIALOGCHAR) {
        // The accelerator focuses the button, which checks it.
        if (IsAccel(m.WParam, GetCaption()) && CanFocus()) {
            SetFocus();
            // The button is checked only once the focus has arrived; a button that would not take
            // the focus keeps its state.
            if (Focused()) SetChecked(true);
            m.Result = 1;
        }
        return;
    }
    TButtonControl::Dispatch(m);
}

QWidget* TRadioButton::CreateWidget(QWidget* parent) {
    auto* b = new QRadioButton(parent);
    // Each button sits in its own window: the exclusion among siblings is ours.
    b->setAutoExclusive(false);
    return b;
}

void TRadioButton::WidgetCreated() {
    TButtonControl::WidgetCreated();
    auto* b = static_cast<QRadioButton*>(WidgetIfMade());
    b->setBackgroundRole(QPalette::Window);
    b->setChecked(FChecked);
    // Qt unchecks a non-exclusive radio button on a second click. A click on a checked button
    // therefore puts the check back, so the user can never uncheck one.
    QObject::connect(b, &QRadioButton::clicked, b, [this, b] {
        gui_detail::Guarded([this, b] {
            if (FChecked) Setting([b] { b->setChecked(true); });
            else SetChecked(true);
        });
    });
}

// Checking one button unchecks every other TRadioButton under the same parent. Those calls return
// before their own click because their v is false. The click fires only for the newly checked
// button, and not while loading. Unchecking never touches the siblings.
void TRadioButton::SetChecked(bool v) {
    if (v == FChecked) return;
    FChecked = v;
    if (auto* b = dynamic_cast<QRadioButton*>(WidgetIfMade())) Setting([&] { b->setChecked(v); });
    if (!v) return;
    if (TWinControl* p = GetParent()) {
        for (int i = 0; i < p->ControlCount(); ++i)
            if (auto* other = dynamic_cast<TRadioButton*>(p->Controls(i)); other && other != this)
                other->SetChecked(false);
    }
    if (!GetComponentState().Contains(csLoading)) TButtonControl::Click();
}

// --- combo box -------------------------------------------------------------------------------

namespace {
// Tells the control when its list opens and closes; an owner-drawn combo paints its field.
class TQtComboBox : public QComboBox {
public:
    // FDropped reports each opening (true) and closing (false) to the control, which turns them
    // into DropDown and CloseUp.
    TQtComboBox(QWidget* parent, std::function<void(bool)> dropped) : QComboBox(parent), FDropped(std::move(dropped)) {}
    // Starts watching the list for choices and forgets any earlier one. It then tells the control
    // the list is opening, before Qt shows it, so a handler may still refill the list. After the
    // list shows, a pending highlight is applied and the popup is widened to the control's list
    // width.
    void showPopup() override {
        WatchChoices();
        FChosen = -1;
        FDropped(true);
        QComboBox::showPopup();
        if (Highlight) Highlight();
        const int width = ListWidth ? ListWidth() : 0;
        // The resize happens only when the list sits in a separate popup window; when the view
        // shares the combo's own window, resizing it would resize that window.
        if (QWidget* popup = view()->window(); width > 0 && popup != window()) popup->resize(width, popup->height());
    }
    // Sound: a row chosen in the list is taken before the list reports itself closed, the
    // order the system's combo keeps (selection, then close-up). Qt closes first and selects
    // afterwards: a close-up handler that refills the list (the font box moves the face shown
    // to its recently used ones) would leave Qt selecting a row of the new list, or none, and
    // the click on a face would be lost.
    void hidePopup() override {
        const int chosen = std::exchange(FChosen, -1);
        QComboBox::hidePopup();
        // The row is set only when it differs, so currentIndexChanged fires once, before the
        // control hears that the list closed.
        if (chosen >= 0 && chosen < count() && chosen != currentIndex()) setCurrentIndex(chosen);
        FDropped(false);
        // What Qt selects next is the row now current: it changes nothing more.
        view()->setCurrentIndex(model()->index(currentIndex(), modelColumn(), rootModelIndex()));
        // Sound: the text the choice left in an editable field stays. Qt's own selection then
        // writes the text of the current row into the field; a choice whose handler writes a
        // text of no row (a zoom box's page fit shows the percentage it set) leaves no current
        // row, and the field would be emptied.
        if (chosen >= 0 && isEditable() && currentIndex() < 0) {
            // The kept text holds until the queued call runs after this closing's events.
            // Meanwhile editTextChanged puts it back if Qt writes anything else.
            FKeptText = currentText();
            FKeeping = true;
            QMetaObject::invokeMethod(
                this, [this] { FKeeping = false; }, Qt::QueuedConnection);
        }
    }
    // The field's text is to stay what the choice left: a change to t is put back. Holds within
    // the closing of the list only.
    bool KeepsText(const QString& t) const { return FKeeping && t != FKeptText; }
    const QString& KeptText() const { return FKeptText; }
    bool eventFilter(QObject* watched, QEvent* e) override {
        // The press of Enter or the release of the button in the list is what Qt chooses a row
        // by; the row is noted for the closing that may follow within this event.
        bool choosing = e->type() == QEvent::MouseButtonRelease;
        if (e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            choosing = key == Qt::Key_Return || key == Qt::Key_Enter;
        }
        // The queued reset clears the noted row once the event loop returns, so a press that did
        // not close the list is never taken later.
        if (choosing && view()->currentIndex().isValid()) {
            FChosen = view()->currentIndex().row();
            QMetaObject::invokeMethod(
                this, [this] { FChosen = -1; }, Qt::QueuedConnection);
        }
        return QComboBox::eventFilter(watched, e);
    }
    // These hooks are set by the control for owner-drawn combos or combos with a look of their
    // own; left empty, the combo looks as the style draws it.
    std::function<void(QPainter*, const QRect&)> PaintField;
    // The control's own look: the field and button places (null: the style's), the frame
    // painting and the list width (0: the style's).
    std::function<QRect(QStyle::SubControl)> CustomRect;
    std::function<void(QPainter*)> PaintFrame;
    std::function<int()> ListWidth;
    std::function<void()> Highlight;  // after the list shows
    // A null rectangle stands for the style's own place.
    QRect Custom(QStyle::SubControl sc) const { return CustomRect ? CustomRect(sc) : QRect(); }

protected:
    // Paints in one of three ways. A combo with its own look paints its frame and then its field
    // itself. A combo without a field painter paints as Qt does. An owner-drawn combo lets the
    // style draw frame and button with no text or icon, then paints the item into the field
    // rectangle.
    void paintEvent(QPaintEvent* e) override {
        if (PaintFrame && !Custom(QStyle::SC_ComboBoxEditField).isNull()) {
            QPainter painter(this);
            gui_detail::GuardedPaint(FPaintFailed, [&] {
                PaintFrame(&painter);
                if (PaintField) PaintField(&painter, Custom(QStyle::SC_ComboBoxEditField));
            });
            return;
        }
        if (!PaintField) {
            QComboBox::paintEvent(e);
            return;
        }
        QStylePainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        option.currentText.clear();
        option.currentIcon = QIcon();
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
        gui_detail::GuardedPaint(FPaintFailed, [&] { PaintField(&painter, field); });
    }

private:
    // Our filter goes on the list after Qt's, so it sees each event first.
    void WatchChoices() {
        // The filters are installed once per combo, at the first opening; later openings use the
        // same ones.
        if (FWatching) return;
        FWatching = true;
        view()->installEventFilter(this);
        view()->viewport()->installEventFilter(this);
    }
    std::function<void(bool)> FDropped;
    bool FPaintFailed = false;
    bool FWatching = false;
    int FChosen = -1;
    bool FKeeping = false;
    QString FKeptText;
};
}  // namespace

namespace {
// Places the field and the button of a combo with a look of its own; the style's look is kept
// for everything else (and for combos that answer nothing). Qt lays out the line edit and
// tests mouse presses on the button through these rectangles.
class TCustomComboStyle : public QProxyStyle {
public:
    // Only a combo whose control answers a field rectangle takes these places, and its frame then
    // covers the whole widget. Every other control and every other sub-control gets the style's
    // own answer.
    QRect subControlRect(
        ComplexControl cc, const QStyleOptionComplex* option, SubControl sc, const QWidget* widget) const override {
        if (cc == CC_ComboBox)
            if (auto* c = dynamic_cast<const TQtComboBox*>(widget)) {
                const QRect field = c->Custom(SC_ComboBoxEditField);
                if (!field.isNull()) {
                    if (sc == SC_ComboBoxEditField) return field;
                    if (sc == SC_ComboBoxArrow) return c->Custom(SC_ComboBoxArrow);
                    if (sc == SC_ComboBoxFrame) return c->rect();
                }
            }
        return QProxyStyle::subControlRect(cc, option, sc, widget);
    }
    // The list drops below the box (above it where the screen ends), DropDownCount rows high,
    // as the control computes it; the style's own list opened over the box with every row.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
        QStyleHintReturn* returnData) const override {
        if (hint == SH_ComboBox_Popup) return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};
}  // namespace

// The rows of an owner-drawn combo's list, painted by the control.
class TComboItemPainter : public QAbstractItemDelegate {
public:
    explicit TComboItemPainter(TCustomComboBox* combo) : FCombo(combo) {}
    // Maps Qt's row state to the owner-draw state, where a selected row is also focused. The
    // rectangle turns Qt's inclusive right and bottom into exclusive ones by adding 1, so a row at
    // x 0, 100 wide, ends at 100.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        TOwnerDrawState state;
        if (option.state & QStyle::State_Selected) state.Include(odSelected).Include(odFocused);
        if (!(option.state & QStyle::State_Enabled)) state.Include(odDisabled);
        const QRect& r = option.rect;
        gui_detail::GuardedPaint(FPaintFailed, [&] {
            FCombo->PaintItem(painter, Rect(r.left(), r.top(), r.right() + 1, r.bottom() + 1), index.row(), state);
        });
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        // The row height comes from the control; it is 16 when the control's call fails.
        return QSize(option.rect.width(), gui_detail::Guarded([this] { return FCombo->GetItemHeight(); }, 16));
    }

private:
    TCustomComboBox* FCombo;
    mutable bool FPaintFailed = false;
};

TCustomComboBox::TCustomComboBox(TComponent* owner)
    : TWidgetControl(owner), FCanvas(std::make_unique<TCanvas>()), FItems(std::make_unique<TStringList>()) {
    // Each change of Items refills the widget through ItemsChanged.
    FItems->OnChange = [this](TObject*) { ItemsChanged(); };
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 145, 21);
}

// The callback captures this, so it is cleared before the string list goes with the combo.
TCustomComboBox::~TCustomComboBox() { FItems->OnChange = nullptr; }

int TCustomComboBox::ColorRole() const { return QPalette::Base; }

QWidget* TCustomComboBox::CreateWidget(QWidget* parent) {
    return new TQtComboBox(parent, [this](bool down) {
        // Qt also closes a list that is not open (when the combo hides): no close-up then.
        if (down == FDropped) return;
        gui_detail::Guarded([&] {
            FDropped = down;
            if (down) DropDown();
            else CloseUp();
        });
    });
}

void TCustomComboBox::DropDown() {
    if (OnDropDown) OnDropDown(this);
}

// A row asked for before the list shows is kept in FListHighlight and applied by the Highlight
// hook right after showPopup. When the list is already visible, the row is applied at once and any
// pending row is cleared. A row out of range is then ignored.
void TCustomComboBox::HighlightListItem(int index) {
    FListHighlight = index;
    auto* c = dynamic_cast<TQtComboBox*>(WidgetIfMade());
    if (!c || !c->view()->isVisible()) return;
    FListHighlight = -1;
    if (index < 0 || index >= c->count()) return;
    const QModelIndex row = c->model()->index(index, c->modelColumn(), c->rootModelIndex());
    c->view()->setCurrentIndex(row);
    c->view()->scrollTo(row);
}

void TCustomComboBox::CloseUp() {
    if (OnCloseUp) OnCloseUp(this);
}

// The widget is refilled from Items inside Setting, so clearing and adding rows do not count as
// the user's choices. The index and, for an editable combo, the stored text are then put back.
void TCustomComboBox::Refill() {
    auto* c = dynamic_cast<QComboBox*>(WidgetIfMade());
    if (!c) return;
    Setting([&] {
        // All entries in one insertion: item by item, the view relaid itself out at each.
        QStringList entries;
        entries.reserve(FItems->Count());
        for (int i = 0; i < FItems->Count(); ++i) entries.append(Q(FItems->Strings(i)));
        c->clear();
        c->addItems(entries);
        c->setCurrentIndex(FItemIndex);
        if (c->isEditable()) c->setEditText(Q(GetText()));
    });
}

namespace {
// The field holds what was typed, as a Windows combo's edit does: Qt's inline completion would
// put an item's rest after each typed character (5 became 50%) and take Ctrl+Z's undo step.
void NoCompletion(QComboBox* c) {
    if (c->isEditable()) c->setCompleter(nullptr);
}
}  // namespace

void TCustomComboBox::WidgetCreated() {
    auto* c = static_cast<QComboBox*>(WidgetIfMade());
    // The hook takes the pending row and clears it, so each request is applied once.
    if (auto* q = dynamic_cast<TQtComboBox*>(c))
        q->Highlight = [this] {
            gui_detail::Guarded([this] {
                const int row = std::exchange(FListHighlight, -1);
                if (row >= 0) HighlightListItem(row);
            });
        };
    c->setEditable(Editable());
    NoCompletion(c);
    // A DropDownCount of 0 or less still shows one row.
    c->setMaxVisibleItems(std::max(1, FDropDownCount));
    c->setInsertPolicy(QComboBox::NoInsert);
    if (c->lineEdit()) c->lineEdit()->setMaxLength(FMaxLength > 0 ? FMaxLength : 32767);
    // A control that answers a nonempty CustomFieldRect gets a look of its own. A proxy style,
    // parented to the widget so it goes with it, places the field and the button by the control's
    // rectangles. The frame is painted on FCanvas, which is attached to Qt's painter for the
    // length of the call.
    if (!IsRectEmpty(CustomFieldRect())) {
        auto* q = static_cast<TQtComboBox*>(c);
        auto* style = new TCustomComboStyle;
        style->setParent(c);
        c->setStyle(style);
        q->CustomRect = [this](QStyle::SubControl sc) {
            const TRect r = gui_detail::Guarded(
                [&] { return sc == QStyle::SC_ComboBoxArrow ? CustomButtonRect() : CustomFieldRect(); }, TRect());
            return IsRectEmpty(r) ? QRect() : QRect(r.Left, r.Top, r.Width(), r.Height());
        };
        q->PaintFrame = [this](QPainter* p) {
            QPaintDevice* d = p->device();
            CanvasPaint::Attach(FCanvas.get(), p, Rect(0, 0, d->width(), d->height()));
            // The canvas is detached on every way out, including when PaintFrame throws.
            auto detach = OnScopeExit([this] { FCanvas->Detach(); });
            FCanvas->Font()->Assign(GetFont());
            PaintFrame();
        };
        q->ListWidth = [this] { return gui_detail::Guarded([this] { return CustomListWidth(); }, 0); };
    }
    ApplyOwnerDraw();
    Refill();
    // Any selection the program did not make is the user's (the list, or arrow keys).
    QObject::connect(c, &QComboBox::currentIndexChanged, c, [this, c](int index) {
        // An index of -1 comes when the rows are cleared and is not a choice.
        if (FSettingWidget || index < 0) return;
        gui_detail::Guarded([&] {
            FItemIndex = index;
            SetTextSilently(S(c->itemText(index)));
            if (c->isEditable()) Setting([&] { c->setEditText(c->itemText(index)); });
            // OnClick runs and then OnChange, with Text already set to the item's text.
            TWidgetControl::Click();
            Change();
        });
    });
    // Typing stores the text and selects the item of exactly that text, case included, or none
    // (-1).
    QObject::connect(c, &QComboBox::editTextChanged, c, [this, c](const QString& t) {
        if (FSettingWidget || !c->isEditable()) return;
        // While the list is closing, any text other than the kept one is put back and not stored.
        if (auto* q = dynamic_cast<TQtComboBox*>(c); q && q->KeepsText(t)) {
            Setting([&] { c->setEditText(q->KeptText()); });
            return;
        }
        gui_detail::Guarded([&] {
            SetTextSilently(S(t));
            FItemIndex = int(c->findText(t, Qt::MatchExactly | Qt::MatchCaseSensitive));
            Change();
        });
    });
}

void TCustomComboBox::ItemsChanged() {
    // An index past the new end is dropped before the refill hands it to the widget.
    if (FItemIndex >= FItems->Count()) FItemIndex = -1;
    Refill();
}

// Any index out of range, such as 5 in a list of 3, selects nothing and clears the text. The text
// is stored silently, and neither OnClick nor OnChange fires.
void TCustomComboBox::SetItemIndex(int v) {
    if (v < -1 || v >= FItems->Count()) v = -1;
    FItemIndex = v;
    SetTextSilently(v >= 0 ? FItems->Strings(v) : std::string());
    if (auto* c = dynamic_cast<QComboBox*>(WidgetIfMade())) {
        Setting([&] {
            c->setCurrentIndex(v);
            if (c->isEditable()) c->setEditText(Q(GetText()));
        });
    }
}

std::string TCustomComboBox::GetText() const { return TWidgetControl::GetText(); }

// Switching between an editable and a list-only style changes the existing widget in place. An
// owner-draw style also sets the height to one row plus 6, even before a widget exists.
void TCustomComboBox::SetStyle(TComboBoxStyle v) {
    FStyle = v;
    if (auto* c = dynamic_cast<QComboBox*>(WidgetIfMade())) {
        Setting([&] { c->setEditable(Editable()); });
        NoCompletion(c);
        ApplyOwnerDraw();
        Refill();
    }
    if (OwnerDraw()) SetHeight(FItemHeight + 6);
}

// A standard combo measures "Wg" in its font; ItemHeight counts only for owner-drawn ones.
int TCustomComboBox::GetItemHeight() const {
    if (OwnerDraw()) return FItemHeight;
    FCanvas->Font()->Assign(GetFont());
    return std::max(1, FCanvas->TextHeight("Wg"));
}

void TCustomComboBox::SetItemHeight(int v) {
    if (v <= 0) return;
    FItemHeight = v;
    // The closed combo's field is one row high, as Windows sizes an owner-drawn combo.
    if (OwnerDraw()) SetHeight(v + 6);
    if (auto* c = dynamic_cast<QComboBox*>(WidgetIfMade())) {
        // doItemsLayout makes the list ask the delegate's sizeHint again for the new height.
        c->view()->doItemsLayout();
        c->update();
    }
}

// Without owner draw, our row painter is replaced by a standard delegate and deleted; a delegate
// set by anyone else stays. With owner draw, the field painter is set and our row painter is
// installed, deleting the old delegate only when the combo is its parent.
void TCustomComboBox::ApplyOwnerDraw() {
    auto* c = dynamic_cast<TQtComboBox*>(WidgetIfMade());
    if (!c) return;
    if (!OwnerDraw()) {
        c->PaintField = nullptr;
        if (QAbstractItemDelegate* mine = c->itemDelegate(); dynamic_cast<TComboItemPainter*>(mine)) {
            c->setItemDelegate(new QStyledItemDelegate(c));
            delete mine;
        }
        return;
    }
    // The field shows the current item as odComboBoxEdit, highlighted while the combo has the
    // focus.
    c->PaintField = [this, c](QPainter* p, const QRect& r) {
        TOwnerDrawState state{odComboBoxEdit};
        if (c->hasFocus()) state.Include(odSelected).Include(odFocused);
        if (!GetEnabled()) state.Include(odDisabled);
        PaintItem(p, Rect(r.left(), r.top(), r.right() + 1, r.bottom() + 1), FItemIndex, state);
    };
    if (QAbstractItemDelegate* old = c->itemDelegate(); !dynamic_cast<TComboItemPainter*>(old)) {
        auto* painter = new TComboItemPainter(this);
        painter->setParent(c);
        c->setItemDelegate(painter);
        if (old && old->parent() == c) delete old;
    }
}

// Called from the paints of the field and the list, which catch what it throws.
void TCustomComboBox::PaintItem(QPainter* painter, const TRect& rect, int index, TOwnerDrawState state) {
    // The canvas covers the painter's device, or the row's rectangle when there is no device. Font
    // and brush are reset to the window colours, or to the highlight colours for a selected row,
    // before DrawItem runs. An index outside the items gets only the fill, as the field does when
    // ItemIndex is -1.
    QPaintDevice* d = painter->device();
    CanvasPaint::Attach(FCanvas.get(), painter, Rect(0, 0, d ? d->width() : rect.Right, d ? d->height() : rect.Bottom));
    auto detach = OnScopeExit([this] { FCanvas->Detach(); });
    FCanvas->Font()->Assign(GetFont());
    FCanvas->Brush()->SetStyle(bsSolid);
    FCanvas->Brush()->SetColor(GetColor());
    if (state.Contains(odSelected)) {
        FCanvas->Brush()->SetColor(clHighlight);
        FCanvas->Font()->SetColor(clHighlightText);
    }
    if (index >= 0 && index < FItems->Count()) DrawItem(index, rect, state);
    else FCanvas->FillRect(rect);
    if (state.Contains(odFocused)) FCanvas->DrawFocusRect(rect);
}

// OnDrawItem draws the whole row itself. Otherwise the row is filled and the text drawn 2 pixels
// in, at the row's top.
void TCustomComboBox::DrawItem(int index, const TRect& rect, TOwnerDrawState state) {
    if (OnDrawItem) {
        OnDrawItem(this, index, rect, state);
        return;
    }
    FCanvas->FillRect(rect);
    FCanvas->TextOut(rect.Left + 2, rect.Top, FItems->Strings(index));
}

void TCustomComboBox::SetDropDownCount(int v) {
    FDropDownCount = v;
    if (auto* c = dynamic_cast<QComboBox*>(WidgetIfMade())) c->setMaxVisibleItems(std::max(1, v));
}

void TCustomComboBox::SetMaxLength(int v) {
    FMaxLength = std::max(0, v);
    if (auto* c = dynamic_cast<QComboBox*>(WidgetIfMade()); c && c->lineEdit())
        c->lineEdit()->setMaxLength(FMaxLength > 0 ? FMaxLength : 32767);
}

bool TCustomComboBox::GetDroppedDown() const { return FDropped; }

// FDropped is not changed here; it follows through the callback that showPopup and hidePopup call.
void TCustomComboBox::SetDroppedDown(bool v) {
    auto* c = dynamic_cast<QComboBox*>(Widget());
    if (v == FDropped || !c) return;
    if (v) c->showPopup();
    else c->hidePopup();
}

void TCustomComboBox::Clear() {
    FItems->Clear();
    SetText("");
}

void TCustomComboBox::Change() {
    if (OnChange) OnChange(this);
}

// For example, with items "a" and "b", setting Text to "b" selects item 1 in either style. Setting
// "c" leaves an editable combo showing "c" with no item selected, while a list-only combo clears
// its text.
void TCustomComboBox::Dispatch(TMessage& m) {
    switch (m.Msg) {
    case CM_TEXTCHANGED: {
        // A list-only combo shows only its items: the text selects one.
        const int found = FItems->IndexOf(GetText());
        if (!Editable()) FItemIndex = found;
        else {
            // An editable combo selects only an item of exactly that text.
            FItemIndex = -1;
            for (int i = 0; i < FItems->Count(); ++i)
                if (FItems->Strings(i) == GetText()) {
                    FItemIndex = i;
                    break;
                }
        }
        if (auto* c = dynamic_cast<QComboBox*>(WidgetIfMade())) {
            Setting([&] {
                c->setCurrentIndex(FItemIndex);
                if (c->isEditable()) c->setEditText(Q(GetText()));
            });
        }
        if (!Editable() && FItemIndex < 0) SetTextSilently("");
        TWidgetControl::Dispatch(m);
        return;
    }
    case WM_GETDLGCODE:
        // While the list is open the combo takes every key, including Enter and Escape.
        m.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | (FDropped ? LRESULT(DLGC_WANTALLKEYS) : LRESULT(0));
        return;
    default: TWidgetControl::Dispatch(m);
    }
}

void TCustomComboBox::DefaultHandler(TMessage& m) {
    // Alt+Down opens the list as on Windows; the key itself goes no further.
    if (m.Msg == WM_SYSKEYDOWN && m.WParam == VK_DOWN) {
        SetDroppedDown(!FDropped);
        return;
    }
    TWidgetControl::DefaultHandler(m);
}

// --- list box --------------------------------------------------------------------------------

TCustomListBox::TCustomListBox(TComponent* owner) : TCustomControl(owner), FItems(std::make_unique<TStringList>()) {
    // The list is drawn and driven by the control itself, not by a Qt list. FFlags holds one flag
    // byte per item, FItemIndex the caret row, FAnchor the start of a Shift range and FTopIndex
    // the first row in view. OnChanging and OnChange come before and after each change of Items,
    // so the flags can follow their items.
    FItems->OnChanging = [this](TObject*) { ItemsChanging(); };
    FItems->OnChange = [this](TObject*) { ItemsChanged(); };
    // The list selects on its own press; clicks come from selection changes.
    FControlStyle = {csSetCaption, csDoubleClicks, csOpaque};
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 121, 97);
}

TCustomListBox::~TCustomListBox() {
    FItems->OnChanging = nullptr;
    FItems->OnChange = nullptr;
}

void TCustomListBox::CreateParams(TCreateParams& params) {
    TCustomControl::CreateParams(params);
    // A single border is the client edge of the window's extended style.
    if (FBorderStyle == bsSingle) params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TCustomListBox::CreateWnd() {
    TCustomControl::CreateWnd();
    // UpdateScrollBar returns at once without a window, so the bar is first set here.
    UpdateScrollBar();
}

void TCustomListBox::SetBorderStyle(TBorderStyle v) {
    FBorderStyle = v == bsNone ? bsNone : bsSingle;
    // The border changes the client size, so the integral height and the scroll bar are worked out
    // again.
    if (FBorderStyle == bsSingle) SetWindowExStyle(GetWindowExStyle() | WS_EX_CLIENTEDGE);
    else SetWindowExStyle(GetWindowExStyle() & ~WS_EX_CLIENTEDGE);
    AdjustIntegralHeight();
    UpdateScrollBar();
}

// Each line's flags travel with it: matched by text and object across the change. Only lines
// that share text and object with a flagged line are kept: any other line ends up clear anyway,
// and a long list with nothing selected is not copied at every change.
void TCustomListBox::ItemsChanging() {
    FSnapshot.clear();
    const int n = std::min(FItems->Count(), int(FFlags.size()));
    std::set<std::pair<std::string, TObject*>> flagged;
    for (int i = 0; i < n; ++i)
        if (FFlags[size_t(i)]) flagged.insert({FItems->Strings(i), FItems->GetObject(i)});
    if (flagged.empty()) return;
    // Every line whose key is flagged somewhere is kept, unflagged ones included, so duplicates
    // are matched back in order. For example, with "x" clear and then "x" selected, the first "x"
    // after the change is clear and the second selected.
    for (int i = 0; i < n; ++i) {
        std::pair<std::string, TObject*> key{FItems->Strings(i), FItems->GetObject(i)};
        if (flagged.count(key)) FSnapshot.push_back({std::move(key), FFlags[size_t(i)]});
    }
}

// Each new line takes the next recorded flags for its text and object, in order, and a line
// without a match starts clear. A single-selection list then takes its first selected line as the
// item index, or none. A multi-select list only pulls an index past the end back to the last line.
// Heights are measured again and the top row is clamped.
void TCustomListBox::ItemsChanged() {
    std::map<std::pair<std::string, TObject*>, std::deque<uint8_t>> old;
    for (auto& [key, flags] : FSnapshot) old[key].push_back(flags);
    FSnapshot.clear();
    const int n = FItems->Count();
    FFlags.assign(size_t(n), 0);
    for (int i = 0; i < n && !old.empty(); ++i) {
        auto it = old.find({FItems->Strings(i), FItems->GetObject(i)});
        if (it == old.end() || it->second.empty()) continue;
        FFlags[size_t(i)] = it->second.front();
        it->second.pop_front();
    }
    if (!FMultiSelect) {
        FItemIndex = -1;
        for (int i = 0; i < n; ++i)
            if (FFlags[size_t(i)] & ifSelected) {
                FItemIndex = i;
                break;
            }
    } else if (FItemIndex >= n) FItemIndex = n - 1;
    if (FAnchor >= n) FAnchor = -1;
    FMeasured = false;
    FTopIndex = std::clamp(FTopIndex, 0, MaxTopIndex());
    UpdateScrollBar();
    Invalidate();
}

void TCustomListBox::SetItemFlags(int index, uint8_t flags) {
    // at() throws std::out_of_range for an index past the flags; an unchanged value repaints
    // nothing.
    if (FFlags.at(size_t(index)) == flags) return;
    FFlags[size_t(index)] = flags;
    InvalidateItem(index);
}

void TCustomListBox::InvalidateItem(int index) {
    // Only that row's rectangle is repainted, without erasing; nothing happens before the window
    // exists or for -1.
    if (!HandleAllocated() || index < 0) return;
    TRect r = ItemRect(index);
    InvalidateRect(WindowHandle(), &r, false);
}

// --- rows

void TCustomListBox::SetStyle(TListBoxStyle v) {
    if (v == FStyle) return;
    FStyle = v;
    // Heights are measured again on next use, since only the variable style keeps them per row.
    FMeasured = false;
    AdjustIntegralHeight();
    UpdateScrollBar();
    Invalidate();
}

// The standard style takes its height from the font, the height of "Wg". Owner-drawn styles use
// ItemHeight.
int TCustomListBox::GetItemHeight() const {
    if (FStyle != lbStandard) return FItemHeight;
    TCanvas* c = Canvas();
    c->Font()->Assign(GetFont());
    return std::max(1, c->TextHeight("Wg"));
}

void TCustomListBox::SetItemHeight(int v) {
    // A height of 0 or less is ignored, and so is an unchanged one.
    if (v <= 0 || v == FItemHeight) return;
    FItemHeight = v;
    FMeasured = false;
    AdjustIntegralHeight();
    UpdateScrollBar();
    Invalidate();
}

void TCustomListBox::MeasureItem(int index, int& height) {
    if (OnMeasureItem) OnMeasureItem(this, index, height);
}

void TCustomListBox::Measure() {
    if (FMeasured) return;
    FMeasured = true;  // first: a handler that asks for rows must not measure again
    FHeights.clear();
    // Only lbOwnerDrawVariable keeps a height per row. For every other style FHeights stays empty,
    // and RowHeight does not look at it.
    if (FStyle != lbOwnerDrawVariable) return;
    for (int i = 0; i < FItems->Count(); ++i) {
        int h = FItemHeight;
        MeasureItem(i, h);
        // For example, OnMeasureItem setting 0 gives a row 1 high, and setting 300 gives 255.
        FHeights.push_back(std::clamp(h, 1, 255));  // a row of Windows' list is 1 to 255 high
    }
}

// Measures on first use, hence the const_cast; an index beyond the measured rows gets ItemHeight.
int TCustomListBox::RowHeight(int index) const {
    if (FStyle != lbOwnerDrawVariable) return GetItemHeight();
    const_cast<TCustomListBox*>(this)->Measure();
    return size_t(index) < FHeights.size() ? FHeights[size_t(index)] : FItemHeight;
}

// A row above the top gets a negative position: the heights from that row up to the top are
// subtracted. For example, with 16-pixel rows and top 3, row 5 spans 32 to 48 and row 1 spans -32
// to -16.
TRect TCustomListBox::ItemRect(int index) const {
    int y = 0;
    if (index >= FTopIndex)
        for (int i = FTopIndex; i < index; ++i) y += RowHeight(i);
    else
        for (int i = index; i < FTopIndex; ++i) y -= RowHeight(i);
    return Rect(0, y, GetClientWidth(), y + RowHeight(index));
}

// Walks the rows from the top until the client's bottom. A point inside the client but below the
// last row answers Count() when existing is false, the place after the last item, and -1 when
// existing is true. A point outside the client answers -1.
int TCustomListBox::ItemAtPos(TPoint p, bool existing) const {
    const TRect client = GetClientRect();
    if (PtInRect(client, p)) {
        int y = 0;
        for (int i = FTopIndex; i < FItems->Count() && y < client.Bottom; ++i) {
            const int h = RowHeight(i);
            if (p.Y >= y && p.Y < y + h) return i;
            y += h;
        }
        if (!existing) return FItems->Count();
    }
    return -1;
}

// The largest top index that still fills the client area from there to the last row.
int TCustomListBox::MaxTopIndex() const {
    const int n = FItems->Count();
    int room = GetClientHeight();
    int i = n;
    while (i > 0 && RowHeight(i - 1) <= room) room -= RowHeight(--i);
    return std::min(i, std::max(0, n - 1));
}

// The page is the number of rows from the largest top to the end, so the thumb spans what fits:
// ten rows with a largest top of 7 give page 3 over the range 0 to 9.
void TCustomListBox::UpdateScrollBar() {
    if (!HandleAllocated()) return;
    const int n = FItems->Count();
    TScrollInfo si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = std::max(0, n - 1);
    si.nPage = UINT(std::max(1, n - MaxTopIndex()));
    si.nPos = FTopIndex;
    SetScrollInfo(SB_VERT, si, true);
    // The bar may have taken client width and changed what fits.
    FTopIndex = std::clamp(FTopIndex, 0, MaxTopIndex());
}

void TCustomListBox::SetTopIndex(int v) {
    // The top is clamped so the list never scrolls past the point where its last row sits at the
    // bottom.
    v = std::clamp(v, 0, MaxTopIndex());
    if (v == FTopIndex) return;
    FTopIndex = v;
    UpdateScrollBar();
    Invalidate();
}

// An item above the view becomes the top. For an item below the view, the top moves down one row
// at a time until the rows from top to index fit. An item taller than the view becomes the top
// itself.
void TCustomListBox::ScrollInView(int index) {
    if (index < 0 || index >= FItems->Count()) return;
    if (index < FTopIndex) {
        SetTopIndex(index);
        return;
    }
    const int room = GetClientHeight();
    int top = FTopIndex;
    auto bottom = [&] {
        int y = 0;
        for (int i = top; i <= index; ++i) y += RowHeight(i);
        return y;
    };
    while (top < index && bottom() > room) ++top;
    SetTopIndex(top);
}

void TCustomListBox::SetIntegralHeight(bool v) {
    FIntegralHeight = v;
    AdjustIntegralHeight();
}

// The integral height may shorten the height the caller asked for.
void TCustomListBox::SetBounds(int left, int top, int width, int height) {
    TCustomControl::SetBounds(left, top, width, height);
    AdjustIntegralHeight();
    UpdateScrollBar();
}

// Cuts the height to whole rows. For example, a client 100 high with 16-pixel rows loses 4 pixels
// and shows 6 rows. A client smaller than one row keeps its size, and variable-height lists are
// never cut. FAdjusting keeps a nested call from adjusting again.
void TCustomListBox::AdjustIntegralHeight() {
    if (!FIntegralHeight || FStyle == lbOwnerDrawVariable || FAdjusting || GetComponentState().Contains(csLoading))
        return;
    const int row = GetItemHeight();
    const int extra = GetClientHeight() % row;
    if (extra == 0 || GetClientHeight() < row) return;
    TRollback adjusting(FAdjusting, true);
    TCustomControl::SetBounds(GetLeft(), GetTop(), GetWidth(), GetHeight() - extra);
}

// --- selection

void TCustomListBox::SetItemIndex(int v) {
    if (v < -1 || v >= FItems->Count()) v = -1;
    if (!FMultiSelect) {
        for (int i = 0; i < int(FFlags.size()); ++i) SetItemFlags(i, uint8_t(FFlags[size_t(i)] & ~ifSelected));
        if (v >= 0) SetItemFlags(v, uint8_t(FFlags[size_t(v)] | ifSelected));
    }
    InvalidateItem(FItemIndex);
    FItemIndex = v;
    FAnchor = v;
    InvalidateItem(v);
    ScrollInView(v);
}

void TCustomListBox::SetMultiSelect(bool v) {
    if (v == FMultiSelect) return;
    FMultiSelect = v;
    // A single-selection list keeps one selected item: the current one.
    if (!v) SetItemIndex(FItemIndex);
}

int TCustomListBox::GetSelCount() const {
    if (!FMultiSelect) return -1;  // as the class library answers for a single-selection list
    return int(std::count_if(FFlags.begin(), FFlags.end(), [](uint8_t f) { return (f & ifSelected) != 0; }));
}

bool TCustomListBox::GetSelected(int index) const {
    // An index out of range throws EListError rather than answering false.
    if (index < 0 || index >= FItems->Count())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return (FFlags[size_t(index)] & ifSelected) != 0;
}

void TCustomListBox::SetSelected(int index, bool v) {
    if (index < 0 || index >= FItems->Count())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    // In a single-selection list this moves the item index; unselecting any item other than the
    // current one does nothing.
    if (!FMultiSelect) {
        if (v) SetItemIndex(index);
        else if (FItemIndex == index) SetItemIndex(-1);
        return;
    }
    SetItemFlags(index, uint8_t(v ? FFlags[size_t(index)] | ifSelected : FFlags[size_t(index)] & ~ifSelected));
}

void TCustomListBox::SelectAll() {
    if (!FMultiSelect) return;
    for (int i = 0; i < FItems->Count(); ++i) SetSelected(i, true);
}

void TCustomListBox::ClearSelection() {
    if (!FMultiSelect) {
        SetItemIndex(-1);
        return;
    }
    for (int i = 0; i < FItems->Count(); ++i) SetSelected(i, false);
}

// Selects exactly the items from one end to the other, in either order, and clears every other
// item.
void TCustomListBox::SelectRange(int from, int to) {
    if (from > to) std::swap(from, to);
    for (int i = 0; i < FItems->Count(); ++i) SetSelected(i, i >= from && i <= to);
}

// Selects as the user does, by the list's rules. Without ExtendedSelect a press toggles the item
// and keys only move the caret. Shift selects from the anchor to the item. Ctrl toggles on a press
// and moves the anchor. A plain press or key selects just that item. The caret then moves there
// and is scrolled into view.
void TCustomListBox::UserSelect(int index, TShiftState shift, bool toggle) {
    if (index < 0 || index >= FItems->Count()) return;
    if (!FMultiSelect) SetItemIndex(index);
    else {
        InvalidateItem(FItemIndex);
        if (!FExtendedSelect) {
            if (toggle) SetSelected(index, !GetSelected(index));
        } else if (shift.Contains(ssShift) && FAnchor >= 0) {
            SelectRange(FAnchor, index);
        } else if (shift.Contains(ssCtrl)) {
            if (toggle) SetSelected(index, !GetSelected(index));
            FAnchor = index;
        } else {
            SelectRange(index, index);
            FAnchor = index;
        }
        FItemIndex = index;
        InvalidateItem(index);
        ScrollInView(index);
    }
}

// Searches case-insensitively from the item after 'after', wrapping around; an 'after' of -1 or
// out of range starts at 0. For example, with "Apple", "Banana" and "Avocado", "a" after 0 finds
// 2, and "a" after 2 wraps to 0. An empty prefix matches the next item.
int TCustomListBox::FindPrefix(const std::string& prefix, int after) const {
    const QString want = Q(prefix);
    const int n = FItems->Count();
    if (n == 0) return -1;
    const int start = after < 0 || after >= n ? 0 : after + 1;
    for (int k = 0; k < n; ++k) {
        const int i = (start + k) % n;
        if (Q(FItems->Strings(i)).startsWith(want, Qt::CaseInsensitive)) return i;
    }
    return -1;
}

// --- painting

void TCustomListBox::DrawItem(int index, const TRect& rect, TOwnerDrawState state) {
    TCanvas* c = Canvas();
    // The standard style draws its text even when OnDrawItem is set; the handler is used only by
    // owner-drawn styles.
    if (FStyle != lbStandard && OnDrawItem) {
        OnDrawItem(this, index, rect, state);
        return;
    }
    c->FillRect(rect);
    c->TextOut(rect.Left + 2, rect.Top, FItems->Strings(index));
}

// Paints only the rows in view, and skips those outside the clip. Font and brush are set again for
// each row, since DrawIndent and DrawItem may change them. The item index gets a focus rectangle,
// in the window colours, only while the list has the focus. The space below the last row is filled
// with Color.
void TCustomListBox::Paint() {
    TCanvas* c = Canvas();
    const TRect client = GetClientRect();
    const int indent = ItemIndent();
    int y = 0;
    for (int i = FTopIndex; i < FItems->Count() && y < client.Bottom; ++i) {
        const int h = RowHeight(i);
        const TRect row = Rect(0, y, client.Right, y + h);
        y += h;
        if (!RectVisible(c, row)) continue;
        TOwnerDrawState state;
        if (FFlags[size_t(i)] & ifSelected) state.Include(odSelected);
        if (!GetEnabled()) state.Include(odDisabled);
        const bool caret = i == FItemIndex && Focused();
        if (caret) state.Include(odFocused);
        c->Font()->Assign(GetFont());
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(GetColor());
        if (indent > 0) {
            // ItemIndent is a strip to the left of each item. It is filled first and then painted
            // by DrawIndent, before the item's colours are set.
            c->FillRect(Rect(0, row.Top, indent, row.Bottom));
            DrawIndent(i, Rect(0, row.Top, indent, row.Bottom));
            c->Font()->Assign(GetFont());
            c->Brush()->SetStyle(bsSolid);
            c->Brush()->SetColor(GetColor());
            c->Pen()->SetColor(clBlack);
        }
        const TRect item = Rect(indent, row.Top, row.Right, row.Bottom);
        if (state.Contains(odSelected)) {
            c->Brush()->SetColor(clHighlight);
            c->Font()->SetColor(clHighlightText);
        } else if (!GetEnabled()) c->Font()->SetColor(clGrayText);
        DrawItem(i, item, state);
        if (caret) {
            c->Brush()->SetColor(GetColor());
            c->Font()->SetColor(clWindowText);
            c->DrawFocusRect(item);
        }
    }
    if (y < client.Bottom) {
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(GetColor());
        c->FillRect(Rect(0, std::max(0, y), client.Right, client.Bottom));
    }
}

// --- input

bool TCustomListBox::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) {
    // Any wheel turn the base does not take scrolls three rows per 120 units. For example, one
    // notch down (-120) moves the top 3 rows further down. Smaller deltas move nothing.
    if (TCustomControl::DoMouseWheel(shift, wheelDelta, mousePos)) return true;
    SetTopIndex(FTopIndex - wheelDelta / 120 * 3);
    return true;
}

void TCustomListBox::Dispatch(TMessage& m) {
    switch (m.Msg) {
    case WM_GETDLGCODE: m.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; return;
    case WM_SETFOCUS:
    // The caret's focus rectangle appears and disappears with the focus; the message then goes on
    // to the base.
    case WM_KILLFOCUS: InvalidateItem(FItemIndex); break;
    case WM_SIZE:
        TCustomControl::Dispatch(m);
        UpdateScrollBar();
        Invalidate();
        return;
    case CM_FONTCHANGED:
        TCustomControl::Dispatch(m);
        FMeasured = false;
        AdjustIntegralHeight();
        UpdateScrollBar();
        return;
    case WM_VSCROLL:
        // Turned into a top row by ScrollTargetRow from the current top, the number of rows that
        // fit less one, and the largest top.
        SetTopIndex(ScrollTargetRow(TWMScroll(m), FTopIndex, FItems->Count() - MaxTopIndex() - 1, MaxTopIndex()));
        return;
    case LB_GETCOUNT: m.Result = FItems->Count(); return;
    case LB_GETCURSEL: m.Result = FItemIndex; return;
    case LB_SETCURSEL:
        SetItemIndex(int(m.WParam));
        // An index out of range clears the selection and answers LB_ERR; a valid index answers
        // itself.
        m.Result = FItemIndex == int(m.WParam) ? FItemIndex : LB_ERR;
        return;
    case LB_GETTOPINDEX: m.Result = FTopIndex; return;
    case LB_SETTOPINDEX:
        SetTopIndex(int(m.WParam));
        m.Result = 0;
        return;
    case LB_GETITEMHEIGHT: m.Result = RowHeight(int(m.WParam)); return;
    case LB_FINDSTRING:
    case LB_SELECTSTRING: {
        const char* text = reinterpret_cast<const char*>(m.LParam);
        // WParam is the item to search after, -1 meaning from the start; the text is matched as a
        // prefix, ignoring case.
        const int found = text ? FindPrefix(text, int(intptr_t(m.WParam))) : -1;
        if (found >= 0 && m.Msg == LB_SELECTSTRING) {
            if (FMultiSelect) {
                m.Result = LB_ERR;
                return;
            }  // single-selection lists only
            SetItemIndex(found);
        }
        m.Result = found >= 0 ? found : LB_ERR;
        return;
    }
    default: break;
    }
    TCustomControl::Dispatch(m);
}

// The list's own window procedure: tracking presses, keys and typed prefixes.
void TCustomListBox::DefaultHandler(TMessage& m) {
    switch (m.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        // A press focuses the list first when it sits on a form and can take the focus. A press
        // below the last row selects nothing but still starts tracking.
        if (GetParentForm(this) && CanFocus() && !Focused()) SetFocus();
        const TPoint p = PointFromLParam(m.LParam);
        const int i = ItemAtPos(p, true);
        FPressedItem = i >= 0;
        if (i >= 0) {
            ItemPressed(i, p);
            UserSelect(i, KeysToShiftState(m.WParam), m.Msg == WM_LBUTTONDOWN);
            if (m.Msg == WM_LBUTTONDBLCLK) DblClick();  // the list's double-click notice
        }
        // The capture keeps the moves coming while the pointer is dragged out of the window.
        if (HandleAllocated()) SetCapture(WindowHandle());
        FTracking = true;
        return;
    }
    // Dragging above or below the list scrolls one row per move and selects the row that came into
    // view. Inside the list, the row under the pointer is taken, or the last one when the pointer
    // is below all rows. A single-selection list moves its item index; an extended multi-select
    // list drags a range from the anchor.
    case WM_MOUSEMOVE: {
        if (!FTracking) return;
        TPoint p = PointFromLParam(m.LParam);
        const int n = FItems->Count();
        if (n == 0) return;
        int i;
        if (p.Y < 0) {
            SetTopIndex(FTopIndex - 1);
            i = FTopIndex;
        } else if (p.Y >= GetClientHeight()) {
            SetTopIndex(FTopIndex + 1);
            i = ItemAtPos({1, GetClientHeight() - 1}, true);  // the lowest row in view
            if (i < 0) i = n - 1;
        } else {
            i = ItemAtPos({std::clamp(p.X, 0, std::max(0, GetClientWidth() - 1)), p.Y}, false);
            i = std::min(i, n - 1);
        }
        if (i < 0 || i == FItemIndex) return;
        FPressedItem = true;
        if (!FMultiSelect) SetItemIndex(i);
        else if (FExtendedSelect) UserSelect(i, TShiftState{ssShift}, false);
        return;
    }
    case WM_LBUTTONUP:
    case WM_CANCELMODE:
    case WM_CAPTURECHANGED: {
        if (!FTracking) return;
        FTracking = false;
        // WM_CAPTURECHANGED means the capture is already gone, so only the other two messages
        // release it.
        if (m.Msg != WM_CAPTURECHANGED && GetCapture() == WindowHandle() && WindowHandle()) ReleaseCapture();
        if (m.Msg == WM_LBUTTONUP && FPressedItem) Click();  // the selection change notice
        FPressedItem = false;
        return;
    }
    case WM_KEYDOWN: {
        const int n = FItems->Count();
        if (n == 0) break;
        // Page Up and Page Down move by the rows that fit, less one. For example, ten 16-pixel
        // rows in 50 pixels move by 2.
        const int page = std::max(1, n - MaxTopIndex() - 1);
        int i = FItemIndex;
        switch (m.WParam) {
        case VK_UP: i = i < 0 ? 0 : i - 1; break;
        // From no item (-1), Down goes to the first row.
        case VK_DOWN: i = i + 1; break;
        case VK_PRIOR: i = i < 0 ? 0 : i - page; break;
        case VK_NEXT: i = i < 0 ? 0 : i + page; break;
        case VK_HOME: i = 0; break;
        case VK_END: i = n - 1; break;
        case VK_SPACE:
            // Space toggles the caret item in a multi-select list and reports it as a click; in a
            // single-selection list it does nothing.
            if (FMultiSelect && FItemIndex >= 0) {
                SetSelected(FItemIndex, !GetSelected(FItemIndex));
                Click();
            }
            return;
        default: TCustomControl::DefaultHandler(m); return;
        }
        i = std::clamp(i, 0, n - 1);
        if (i == FItemIndex) return;
        // The live Shift state is added to the key data, so Shift with an arrow extends the range
        // from the anchor.
        UserSelect(i,
            KeyDataToShiftState(m.LParam) + (GetKeyState(VK_SHIFT) < 0 ? TShiftState{ssShift} : TShiftState{}), false);
        Click();
        return;
    }
    case WM_CHAR: {
        const char32_t ch = char32_t(m.WParam);
        // Control characters and space go to the base. Any other character jumps to the next item
        // starting with it, one character at a time, with no typed-ahead string.
        if (ch <= 32 || ch == 127) break;
        const int i = FindPrefix(S(QString::fromUcs4(&ch, 1)), FItemIndex);
        if (i >= 0 && i != FItemIndex) {
            UserSelect(i, {}, false);
            Click();
        }
        return;
    }
    default: break;
    }
    TCustomControl::DefaultHandler(m);
}

// --- group box -------------------------------------------------------------------------------

TCustomGroupBox::TCustomGroupBox(TComponent* owner) : TCustomControl(owner) {
    // The group box takes child controls and fills its own background on its parent's colour.
    FControlStyle.Include(csAcceptsControls).Include(csOpaque);
    FParentColor = true;
    SetBounds(0, 0, 185, 105);
}

// For example, with a font 13 high, a rect of 0,0,185,105 becomes 2,15,183,103 for the aligned
// children.
void TCustomGroupBox::AlignControls(TControl* control, TRect& rect) {
    // Aligned children stay inside the frame, below the caption.
    Canvas()->Font()->Assign(GetFont());
    const int h = Canvas()->TextHeight("0");
    rect.Top += h;
    InflateRect(rect, -2, -2);
    TCustomControl::AlignControls(control, rect);
}

// The etched frame starts half a caption height down, so its top line runs through the caption.
// The caption's background is filled one pixel wider on each side, 8 pixels in from the left, to
// break the frame behind the text. An empty caption leaves the frame whole.
void TCustomGroupBox::Paint() {
    TCanvas* c = Canvas();
    c->Font()->Assign(GetFont());
    const int h = c->TextHeight("0");
    c->Brush()->SetColor(GetColor());
    c->Brush()->SetStyle(bsSolid);
    c->FillRect(GetClientRect());
    TRect frame = GetClientRect();
    frame.Top += h / 2;
    DrawEdge(c->Handle(), frame, EDGE_ETCHED, BF_RECT);
    const std::string text = GetCaption();
    if (text.empty()) return;
    TRect r = Rect(8, 0, GetClientWidth() - 8, h);
    DrawText(c->Handle(), text, -1, r, DT_SINGLELINE | DT_CALCRECT);
    c->FillRect(Rect(r.Left - 1, r.Top, r.Right + 1, r.Bottom));
    c->Brush()->SetStyle(bsClear);
    if (!GetEnabled()) c->Font()->SetColor(clGrayText);
    DrawText(c->Handle(), text, -1, r, DT_SINGLELINE);
}

void TCustomGroupBox::Dispatch(TMessage& m) {
    // The caption's accelerator focuses the first control inside.
    if (m.Msg == CM_DIALOGCHAR && IsAccel(m.WParam, GetCaption()) && CanFocus()) {
        SelectNext(nullptr, true, true);
        m.Result = 1;
        return;
    }
    if (m.Msg == CM_TEXTCHANGED) {
        Invalidate();
        Realign();
    }
    TCustomControl::Dispatch(m);
}

// --- scroll box ------------------------------------------------------------------------------

TScrollBox::TScrollBox(TComponent* owner) : TScrollingWinControl(owner) {
    // The scroll box takes child controls and starts with the button face colour and a bordered
    // size of 185 by 41.
    FControlStyle.Include(csAcceptsControls);
    SetColor(clBtnFace);
    SetBounds(0, 0, 185, 41);
}

void TScrollBox::CreateParams(TCreateParams& params) {
    TScrollingWinControl::CreateParams(params);
    // A single border is the client edge of the window's extended style.
    if (FBorderStyle == bsSingle) params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TScrollBox::SetBorderStyle(TBorderStyle v) {
    // Any style other than bsNone is stored as bsSingle, and the client edge is set or cleared on
    // the existing window.
    FBorderStyle = v == bsNone ? bsNone : bsSingle;
    if (FBorderStyle == bsSingle) SetWindowExStyle(GetWindowExStyle() | WS_EX_CLIENTEDGE);
    else SetWindowExStyle(GetWindowExStyle() & ~WS_EX_CLIENTEDGE);
}
