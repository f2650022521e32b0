/*
 * Implements TPlainTextControl by hosting a QLineEdit or a plain-text edit, chosen by
 * ES_MULTILINE, in the owner's client area and mapping edit messages onto it. Handle reads and
 * writes the widget through TImpl and converts between character positions and Qt's UTF-16 units,
 * and between CR and LF breaks. The widget's signals feed TImpl's TextChanged and
 * SelectionChanged, which notify the owner. Its key, focus and mouse events are caught by TImpl's
 * event filter and delivered to the owner first. Keys reach the widget again only through
 * DefaultHandler's Forward. Handle and DefaultHandler return false until Create has made a widget.
 */
#include "platform/gui/TextControl.h"

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QProxyStyle>
#include <QtWidgets/QScrollBar>

#include <algorithm>

#include "platform/gui/Clipboard.h"
#include "platform/gui/ControlsPrivate.h"
#include "platform/gui/GraphicsPrivate.h"
#include "platform/gui/InputState.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"

using gui_detail::gInput;

namespace {

// The limit at start, and the one EM_LIMITTEXT or EM_EXLIMITTEXT restores when given zero or less.
constexpr int kDefaultLimit = 65536;

// Positions cross the boundary in characters; Qt counts UTF-16 units.
int ToUnits(const QString& s, int chars) {
    // Each character costs two units when it starts with a high surrogate. For "a", a surrogate
    // pair, "b", two characters map to 3 units.
    int units = 0;
    for (int c = 0; c < chars && units < s.size(); ++c) units += s.at(units).isHighSurrogate() ? 2 : 1;
    // A lone high surrogate at the very end would push units one past the string, so the result is
    // capped at its size.
    return std::min<int>(units, int(s.size()));
}
// A unit index inside a surrogate pair rounds up to the character after it. For "a", a pair, "b",
// units 2 and 3 both give 2.
int ToChars(const QString& s, int units) {
    int chars = 0;
    for (int u = 0; u < units && u < s.size(); ++chars) u += s.at(u).isHighSurrogate() ? 2 : 1;
    return chars;
}
int CharLength(const QString& s) { return ToChars(s, int(s.size())); }

// UTF-8 in and out, used for every string that crosses to or from the messages.
QString FromUtf8(const std::string& s) { return QString::fromStdString(s); }
std::string ToUtf8(const QString& s) { return s.toStdString(); }

// Any break the text was given with becomes one line break.
QString NormalBreaks(QString s) {
    // CRLF is replaced before lone CR. Otherwise "a\r\nb" would become "a\n\nb", which is two
    // breaks.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QChar('\r'), QChar('\n'));
    return s;
}

class TPasswordStyle : public QProxyStyle {
public:
    // c is the character shown in place of each typed one.
    explicit TPasswordStyle(char32_t c) : FChar(c) {}
    int styleHint(
        StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* ret) const override {
        if (hint == SH_LineEdit_PasswordCharacter) return int(FChar);
        // A delay of zero keeps the last typed character from briefly showing unmasked.
        if (hint == SH_LineEdit_PasswordMaskDelay) return 0;
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }

private:
    char32_t FChar;
};

// Exposes the viewport margins, which are the formatting rectangle of the multi-line kind.
class TPlainText : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;
    // setViewportMargins is protected in QPlainTextEdit, so this wrapper lets TImpl set the
    // margins.
    void SetMargins(int l, int t, int r, int b) { setViewportMargins(l, t, r, b); }
};

}  // namespace

// Derives from QObject so it can act as the widget's event filter and as the context of its signal
// connections, which go away with it.
struct TPlainTextControl::TImpl : QObject {
    TPlainTextControl* Self;
    TWinControl* Owner;
    // Becomes null when the widget is deleted, whether by Destroy or by its parent.
    QPointer<QWidget> W;
    // The kinds of the widget; nullptr once its destruction has begun (its parent window going
    // first), so nothing touches a half-destroyed widget.
    QLineEdit* Line() const { return dynamic_cast<QLineEdit*>(W.data()); }
    TPlainText* Doc() const { return dynamic_cast<TPlainText*>(W.data()); }
    // ENM_* bits that decide which notifications reach the owner.
    uint32_t Mask = 0;
    // Maximum length in characters that ReplaceSel lets the text grow to.
    int Limit = kDefaultLimit;
    bool Modified = false;
    // SettingText is also held true by EmptyUndo, so that re-setting the text there does not count
    // as an edit.
    bool SettingText = false;  // a WM_SETTEXT is replacing the text: not the user's edit
    // True while Create builds the widget, so signals fired by that setup send no notifications.
    bool Creating = false;
    bool NoDrops = false;
    // Zero means no password mask.
    char32_t Password = 0;
    // The owner's window style, read by Create and changed by EM_SETREADONLY.
    uint32_t Style = 0;
    uint32_t ScrollBits = 0;
    // The last range reported by SelectionChanged, used to drop repeated signals for the same
    // range.
    CHARRANGE LastSel{-1, -1};
    // The object that last got a key press or release, either the widget or the multi-line
    // viewport. Forward sends keys back to it.
    QObject* KeyTarget = nullptr;

    TImpl(TPlainTextControl* self, TWinControl* owner) : Self(self), Owner(owner) {}

    // Null both when no widget was created and while one is being destroyed.
    QWidget* Widget() const { return Line() || Doc() ? W.data() : nullptr; }

    QString QText() const {
        if (Line()) return Line()->text();
        if (Doc()) return Doc()->toPlainText();
        return {};
    }
    std::string Text() const {
        QString s = QText();
        // Inside the control, lines end in a single CR.
        s.replace(QChar('\n'), QChar('\r'));
        return ToUtf8(s);
    }
    int Length() const { return CharLength(QText()); }

    // Anchor and caret in characters.
    void GetSel(int& anchor, int& caret) const {
        const QString s = QText();
        // QLineEdit gives no anchor, so one is derived. If the caret sits at the selection start
        // the anchor is the end; otherwise it is the start.
        if (Line()) {
            caret = Line()->cursorPosition();
            anchor = caret;
            if (Line()->hasSelectedText()) {
                // selectionStart and selectedText count UTF-16 units, as does the caret. All three
                // are turned into characters at the end.
                const int start = Line()->selectionStart(), end = start + int(Line()->selectedText().size());
                anchor = caret == start ? end : start;
            }
        } else if (Doc()) {
            const QTextCursor c = Doc()->textCursor();
            caret = c.position();
            anchor = c.anchor();
        } else {
            anchor = caret = 0;
        }
        anchor = ToChars(s, anchor);
        caret = ToChars(s, caret);
    }
    void SetSel(int anchor, int caret) {
        const QString s = QText();
        const int len = CharLength(s);
        // Clamping in characters comes before the conversion, so out-of-range input lands on 0 or
        // the end.
        anchor = std::clamp(anchor, 0, len);
        caret = std::clamp(caret, 0, len);
        const int a = ToUnits(s, anchor), c = ToUnits(s, caret);
        if (Line()) {
            // A negative length selects backwards, which leaves the caret at c rather than a.
            if (a == c) Line()->setCursorPosition(c);
            else Line()->setSelection(a, c - a);
        } else if (Doc()) {
            QTextCursor cur = Doc()->textCursor();
            cur.setPosition(a);
            cur.setPosition(c, QTextCursor::KeepAnchor);
            Doc()->setTextCursor(cur);
        }
    }
    CHARRANGE Range() const {
        int a = 0, c = 0;
        GetSel(a, c);
        // Normalised so cpMin ≤ cpMax, whichever way the selection was made.
        return {std::min(a, c), std::max(a, c)};
    }

    bool ReadOnly() const { return Line() ? Line()->isReadOnly() : Doc() && Doc()->isReadOnly(); }

    // A user-style replacement of the selection: into undo, limited, marks modified.
    void ReplaceSel(QString text, bool checkReadOnly) {
        if (!Widget() || (checkReadOnly && ReadOnly())) return;
        text = NormalBreaks(text);
        // The single-line kind cannot hold breaks, so each one becomes a space.
        if (Line()) text.replace(QChar('\n'), QChar(' '));
        const CHARRANGE r = Range();
        // room is what the limit allows once the selection has been removed. With Limit 10, length
        // 8 and 3 characters selected, room is 10 − 5 = 5, so a 7-character paste keeps 5.
        const int room = Limit - (Length() - (r.cpMax - r.cpMin));
        // Text already over the limit gives a negative room, clamped to 0. The insert is then
        // dropped, but a selection is still deleted.
        if (CharLength(text) > room) text = text.left(ToUnits(text, std::max(0, room)));
        // An empty replacement of an empty selection would change nothing, so no signal is raised.
        if (text.isEmpty() && r.cpMin == r.cpMax) return;
        if (Line()) {
            if (text.isEmpty()) Line()->del();  // insert() leaves a selection alone for an empty text
            else Line()->insert(text);
        } else {
            QTextCursor cur = Doc()->textCursor();
            cur.insertText(text);
            // Setting the cursor back moves the visible caret to the end of the inserted text.
            Doc()->setTextCursor(cur);
        }
    }

    void SetText(const std::string& text) {
        if (!Widget()) return;
        // TextChanged reads SettingText to tell this replacement from a user's edit.
        TRollback setting(SettingText, true);
        const bool modified = Modified;
        const QString q = NormalBreaks(FromUtf8(text));
        if (Line()) Line()->setText(q);
        else Doc()->setPlainText(q);
        // The modified flag is put back as it was before the text was set.
        Modified = modified;
    }

    void EmptyUndo() {
        if (Doc()) {
            Doc()->document()->clearUndoRedoStacks();
        } else if (Line()) {
            // A line edit forgets its undo only when its text is set.
            int a = 0, c = 0;
            GetSel(a, c);
            TRollback setting(SettingText, true);
            const bool modified = Modified;
            // Setting the same text moves the caret, so the selection is saved above and restored
            // afterwards.
            Line()->setText(Line()->text());
            Modified = modified;
            SetSel(a, c);
        }
    }

    void TextChanged() {
        if (Creating || !Widget()) return;
        // Only edits made while no text is being set count as modifications.
        if (!SettingText) Modified = true;
        // OnTextSync runs before EN_CHANGE, so the owner's text is current when it handles the
        // notification.
        if (Self->OnTextSync) Self->OnTextSync(Text());
        // EN_CHANGE travels in the high word of WParam.
        if (Mask & ENM_CHANGE) Owner->Perform(CN_COMMAND, MakeWParam(0, EN_CHANGE), 0);
    }
    void SelectionChanged() {
        if (Creating || !Widget()) return;
        const CHARRANGE r = Range();
        // The cursor-position and selection signals often fire together for one edit. This
        // comparison reports it once.
        if (r.cpMin == LastSel.cpMin && r.cpMax == LastSel.cpMax) return;
        // LastSel is updated even when ENM_SELCHANGE is off, so turning the mask on later compares
        // against the current range.
        LastSel = r;
        if (!(Mask & ENM_SELCHANGE)) return;
        TSelChange sc;
        sc.chrg = r;
        Owner->Perform(CN_NOTIFY, 0, LPARAM(&sc));
    }

    void ApplyStyle() {
        QWidget* w = Widget();
        if (!w) return;
        // ES_RIGHT takes precedence. A style with both ES_RIGHT and ES_CENTER aligns right.
        const Qt::Alignment align = (Style & ES_RIGHT) ? Qt::AlignRight
            : (Style & ES_CENTER)                      ? Qt::AlignHCenter
                                                       : Qt::AlignLeft;
        if (Line()) {
            Line()->setFrame(false);
            Line()->setAlignment(align | Qt::AlignVCenter);
            Line()->setReadOnly(Style & ES_READONLY);
        } else {
            Doc()->setFrameShape(QFrame::NoFrame);
            Doc()->setReadOnly(Style & ES_READONLY);
            QTextOption opt = Doc()->document()->defaultTextOption();
            opt.setAlignment(align);
            Doc()->document()->setDefaultTextOption(opt);
            // In the multi-line kind, ES_AUTOHSCROLL turns wrapping off so long lines scroll
            // sideways.
            Doc()->setLineWrapMode((Style & ES_AUTOHSCROLL) ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
            // With ES_DISABLENOSCROLL, a requested bar is always shown rather than only when
            // needed.
            const Qt::ScrollBarPolicy shown = (Style & ES_DISABLENOSCROLL) ? Qt::ScrollBarAlwaysOn
                                                                           : Qt::ScrollBarAsNeeded;
            // Bars come from either the window style or the bits given to SetScrollBars.
            const uint32_t bars = Style | ScrollBits;
            Doc()->setHorizontalScrollBarPolicy((bars & WS_HSCROLL) ? shown : Qt::ScrollBarAlwaysOff);
            Doc()->setVerticalScrollBarPolicy((bars & WS_VSCROLL) ? shown : Qt::ScrollBarAlwaysOff);
        }
        // Margins are reset here to the selection-bar margin alone, so a Create on an existing
        // widget replaces any earlier EM_SETRECT margins.
        SetMargins((Style & ES_SELECTIONBAR) ? 8 : 0, 0, 0, 0);
        ApplyPassword();
    }
    void SetMargins(int l, int t, int r, int b) {
        if (Line()) Line()->setTextMargins(l, t, r, b);
        else if (Doc()) Doc()->SetMargins(l, t, r, b);
    }
    void ApplyPassword() {
        if (!Line()) return;  // the multi-line kind has no password look
        if (Password) {
            // The style is parented to the line edit, so it is deleted together with the widget.
            auto* style = new TPasswordStyle(Password);
            style->setParent(Line());
            Line()->setStyle(style);
            Line()->setEchoMode(QLineEdit::Password);
        } else {
            Line()->setEchoMode(QLineEdit::Normal);
        }
    }

    bool eventFilter(QObject* o, QEvent* e) override;
    bool Filter(QObject* o, QEvent* e);
    void Forward(QEvent* e);
};

bool TPlainTextControl::TImpl::eventFilter(QObject* o, QEvent* e) {
    // While Forward runs, events pass straight to the widget. Otherwise a forwarded key would be
    // sent back to the owner again.
    if (gInput.Forwarding || !Widget()) return false;
    // Drag events are ignored and consumed, so the widget neither shows a drop target nor accepts
    // the drop.
    if (NoDrops && (e->type() == QEvent::DragEnter || e->type() == QEvent::DragMove || e->type() == QEvent::Drop)) {
        e->ignore();
        return true;
    }
    return gui_detail::Guarded([&] { return Filter(o, e); }, true);
}

// The widget's input goes through the owner's messages first, as for any hosted widget.
bool TPlainTextControl::TImpl::Filter(QObject* o, QEvent* e) {
    switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* ke = static_cast<QKeyEvent*>(e);
        // HostedKey points at the event only for the time DeliverKey runs. That is how
        // DefaultHandler finds the Qt key behind WM_KEYDOWN or WM_KEYUP.
        TRollback<const QKeyEvent*> key(gInput.HostedKey, ke);
        KeyTarget = o;
        TWindowBridge::DeliverKey(Owner, ke);
        // The widget does not see the key here. It receives it later, or not at all, through
        // DefaultHandler and Forward.
        return true;
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        // Focus moves caused by popups are not passed to the owner. Returning false below still
        // lets the widget update its own focus.
        if (static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason)
            TWindowBridge::Translate(Owner, true, Owner->ClientWidget(), e);
        return false;
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        // Delivery may destroy the widget. Consuming the event in that case keeps Qt from handing
        // it to a deleted object.
        QPointer<QObject> alive(o);
        TWindowBridge::DeliverMouse(Owner, static_cast<QMouseEvent*>(e));
        return !alive;
    }
    default: return false;
    }
}

void TPlainTextControl::TImpl::Forward(QEvent* e) {
    QObject* target = KeyTarget ? KeyTarget : Widget();
    if (!target) return;
    // Forwarding is set before the event is sent, so eventFilter lets this copy through.
    TRollback forwarding(gInput.Forwarding, true);
    // The event is marked accepted before it is sent.
    e->setAccepted(true);
    target->event(e);
}

// No widget exists until Create.
TPlainTextControl::TPlainTextControl(TWinControl* owner) : FImpl(std::make_unique<TImpl>(this, owner)) {}

TPlainTextControl::~TPlainTextControl() { Destroy(); }

bool TPlainTextControl::Exists() const noexcept { return FImpl->Widget() != nullptr; }
uint32_t TPlainTextControl::EventMask() const noexcept { return FImpl->Mask; }
void TPlainTextControl::SetScrollBars(uint32_t wsBits) noexcept {
    // Only the two scroll-bar bits are kept. Other style bits passed in are dropped.
    FImpl->ScrollBits = wsBits & (WS_HSCROLL | WS_VSCROLL);
}

void TPlainTextControl::Create() {
    TImpl& d = *FImpl;
    d.Style = d.Owner->GetWindowStyle();
    // A widget of the right kind is kept, along with its text, undo and margins. Only its style
    // and geometry are refreshed. Switching ES_MULTILINE rebuilds it.
    if (d.Widget() && bool(d.Style & ES_MULTILINE) == bool(d.Doc())) {
        d.ApplyStyle();
        Fit();
        return;
    }
    Destroy();
    // Creating stays true through the connections and the style setup below.
    TRollback creating(d.Creating, true);
    QWidget* parent = d.Owner->ClientWidget();
    if (d.Style & ES_MULTILINE) {
        auto* doc = new TPlainText(parent);
        d.W = doc;
        QObject::connect(
            d.Doc(), &QPlainTextEdit::textChanged, &d, [&d] { gui_detail::Guarded([&] { d.TextChanged(); }); });
        QObject::connect(d.Doc(), &QPlainTextEdit::cursorPositionChanged, &d,
            [&d] { gui_detail::Guarded([&] { d.SelectionChanged(); }); });
        QObject::connect(d.Doc(), &QPlainTextEdit::selectionChanged, &d,
            [&d] { gui_detail::Guarded([&] { d.SelectionChanged(); }); });
        // Mouse input of the plain-text edit lands on its viewport, so the filter is installed
        // there as well as on the widget.
        d.Doc()->viewport()->installEventFilter(&d);
        d.Doc()->viewport()->setMouseTracking(true);
    } else {
        auto* line = new QLineEdit(parent);
        d.W = line;
        QObject::connect(
            d.Line(), &QLineEdit::textChanged, &d, [&d] { gui_detail::Guarded([&] { d.TextChanged(); }); });
        QObject::connect(d.Line(), &QLineEdit::cursorPositionChanged, &d,
            [&d] { gui_detail::Guarded([&] { d.SelectionChanged(); }); });
        QObject::connect(
            d.Line(), &QLineEdit::selectionChanged, &d, [&d] { gui_detail::Guarded([&] { d.SelectionChanged(); }); });
    }
    QWidget* w = d.Widget();
    w->installEventFilter(&d);
    w->setMouseTracking(true);
    w->setContextMenuPolicy(Qt::NoContextMenu);  // the owner shows its own menu
    // Focus given to the owner's client widget passes on to the text widget.
    parent->setFocusProxy(w);
    d.Modified = false;
    // Matches the caret of a new, empty text, so the first real move is reported.
    d.LastSel = {0, 0};
    d.ApplyStyle();
    ApplyFont();
    Fit();
    w->show();
}

void TPlainTextControl::Destroy() {
    TImpl& d = *FImpl;
    QWidget* w = d.Widget();
    if (!w) return;
    // Connections are cut before the widget is deleted, so signals fired during deletion do not
    // reach TImpl.
    w->disconnect(&d);
    // The parent's focus proxy is cleared only if it still points at this widget.
    if (QWidget* p = w->parentWidget(); p && p->focusProxy() == w) p->setFocusProxy(nullptr);
    // KeyTarget may point at the widget or its viewport, which are about to go.
    d.KeyTarget = nullptr;
    delete w;
}

void TPlainTextControl::Fit() {
    if (QWidget* w = FImpl->Widget()) {
        // The widget covers the whole client area and follows the owner's enabled state.
        w->setGeometry(0, 0, FImpl->Owner->GetClientWidth(), FImpl->Owner->GetClientHeight());
        w->setEnabled(FImpl->Owner->GetEnabled());
    }
}

void TPlainTextControl::ApplyFont() {
    QWidget* w = FImpl->Widget();
    if (!w) return;
    QFont f = ToQFont(FImpl->Owner->GetFont()->Data());
    // The underline is kept from the current font, since EM_SETCHARFORMAT may have set it, and the
    // owner's font would otherwise drop it.
    f.setUnderline(w->font().underline());
    w->setFont(f);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Text, ToQColor(FImpl->Owner->GetFont()->GetColor()));
    pal.setColor(QPalette::Base, ToQColor(FImpl->Owner->GetColor()));
    w->setPalette(pal);
}

std::string TPlainTextControl::Text() const { return FImpl->Text(); }
void TPlainTextControl::SetText(const std::string& text) { FImpl->SetText(text); }

TPoint TPlainTextControl::CaretPos() const {
    if (FImpl->Line()) {
        // The line edit keeps its caret rectangle to itself: measure the text before the caret.
        const QLineEdit* e = FImpl->Line();
        // In password mode the masked display text is measured, because its width differs from the
        // real text.
        const QString before = e->echoMode() == QLineEdit::Normal ? e->text().left(e->cursorPosition())
                                                                  : e->displayText().left(e->cursorPosition());
        const QMargins m = e->textMargins();
        return {m.left() + 2 + e->fontMetrics().horizontalAdvance(before), m.top() + 1};
    }
    if (FImpl->Doc()) {
        const QRect r = FImpl->Doc()->cursorRect();
        // cursorRect is in viewport coordinates. Mapping it to the widget adds the viewport
        // margins.
        const QPoint p = FImpl->Doc()->viewport()->mapTo(FImpl->Doc(), r.topLeft());
        return {p.x(), p.y()};
    }
    return {0, 0};
}

bool TPlainTextControl::Handle(TMessage& m) {
    TImpl& d = *FImpl;
    if (!d.Widget()) return false;
    switch (m.Msg) {
    case EM_EXGETSEL: {
        *reinterpret_cast<CHARRANGE*>(m.LParam) = d.Range();
        return true;
    }
    case EM_GETSEL: {
        const CHARRANGE r = d.Range();
        // The normalised start goes into the low word and the end into the high word.
        m.Result = MakeLParam(r.cpMin, r.cpMax);
        return true;
    }
    case EM_EXSETSEL:
    case EM_SETSEL: {
        int a = 0, b = 0;
        if (m.Msg == EM_EXSETSEL) {
            const auto* r = reinterpret_cast<const CHARRANGE*>(m.LParam);
            a = r->cpMin;
            b = r->cpMax;
        } else {
            a = int(m.WParam);
            b = int(m.LParam);
        }
        const int len = d.Length();
        // Any negative start collapses the selection onto the caret.
        if (a < 0) {
            // Only the selection goes; the caret stays.
            int anchor = 0, caret = 0;
            d.GetSel(anchor, caret);
            d.SetSel(caret, caret);
        } else {
            // With length 5, EM_SETSEL(7, 2) gives anchor 5 and caret 2, so characters 2 to 5 are
            // selected with the caret at 2.
            d.SetSel(std::min(a, len), b < 0 ? len : std::min(b, len));
        }
        m.Result = d.Range().cpMax;
        return true;
    }
    case EM_GETSELTEXT: {
        const CHARRANGE r = d.Range();
        // Going through UTF-32 lets the character range index code points directly. The result
        // uses CR breaks, as Text does.
        const std::u32string all = Utf8ToU32(d.Text());
        auto* out = reinterpret_cast<std::string*>(m.LParam);
        *out = U32ToUtf8(std::u32string_view(all).substr(size_t(r.cpMin), size_t(r.cpMax - r.cpMin)));
        m.Result = r.cpMax - r.cpMin;
        return true;
    }
    // The read-only check is skipped for this message.
    case EM_REPLACESEL: d.ReplaceSel(FromUtf8(reinterpret_cast<const char*>(m.LParam)), false); return true;
    case EM_SCROLLCARET:
        if (d.Doc()) d.Doc()->ensureCursorVisible();
        return true;
    // The plain-text edit's vertical scroll bar counts lines, so its value is the first visible
    // line.
    case EM_GETFIRSTVISIBLELINE: m.Result = d.Doc() ? d.Doc()->verticalScrollBar()->value() : 0; return true;
    case EM_LINESCROLL:
        // Lines only: the multi-line kind scrolls by lines; columns (WParam) are not scrolled.
        if (d.Doc()) {
            QScrollBar* bar = d.Doc()->verticalScrollBar();
            // LParam is added to the current scroll position, so a negative value scrolls up.
            bar->setValue(bar->value() + int(m.LParam));
        }
        m.Result = d.Doc() != nullptr;
        return true;
    case WM_SETTEXT:
        // A null LParam sets empty text.
        d.SetText(m.LParam ? reinterpret_cast<const char*>(m.LParam) : "");
        m.Result = 1;
        return true;
    case WM_GETTEXTLENGTH:
    case EM_GETTEXTLENGTHEX: m.Result = d.Length(); return true;
    case EM_EXLIMITTEXT:
    case EM_LIMITTEXT: {
        const int limit = int(m.Msg == EM_EXLIMITTEXT ? m.LParam : LPARAM(m.WParam));
        // Zero or a negative limit restores kDefaultLimit. Text already longer than the limit is
        // left as it is.
        d.Limit = limit > 0 ? limit : kDefaultLimit;
        return true;
    }
    case EM_UNDO:
    case WM_UNDO:
        if (d.Line()) d.Line()->undo();
        else d.Doc()->undo();
        m.Result = 1;
        return true;
    case EM_REDO:
        if (d.Line()) d.Line()->redo();
        else d.Doc()->redo();
        m.Result = 1;
        return true;
    case EM_CANUNDO:
        m.Result = d.Line() ? d.Line()->isUndoAvailable() : d.Doc()->document()->isUndoAvailable();
        return true;
    case EM_CANREDO:
        m.Result = d.Line() ? d.Line()->isRedoAvailable() : d.Doc()->document()->isRedoAvailable();
        return true;
    case EM_EMPTYUNDOBUFFER: d.EmptyUndo(); return true;
    case EM_GETMODIFY: m.Result = d.Modified; return true;
    case EM_SETMODIFY: d.Modified = m.WParam != 0; return true;
    case EM_SETREADONLY:
        if (d.Line()) d.Line()->setReadOnly(m.WParam != 0);
        else d.Doc()->setReadOnly(m.WParam != 0);
        // The style bit is kept in step with the widget, so a later Create keeps the read-only
        // state.
        d.Style = m.WParam ? (d.Style | ES_READONLY) : (d.Style & ~ES_READONLY);
        m.Result = 1;
        return true;
    case EM_SETPASSWORDCHAR:
        d.Password = char32_t(m.WParam);
        d.ApplyPassword();
        return true;
    case EM_SETRECT: {
        const TRect r = *reinterpret_cast<const TRect*>(m.LParam);
        const int w = d.Owner->GetClientWidth(), h = d.Owner->GetClientHeight();
        // The rectangle becomes margins measured from the client edges. With a 200×20 client and
        // {4,2,196,18}, the margins are 4, 2, 4 and 2. The single-line kind keeps a bottom margin
        // of 0.
        d.SetMargins(std::max(0, r.Left), std::max(0, r.Top), std::max(0, w - r.Right),
            d.Line() ? 0 : std::max(0, h - r.Bottom));
        return true;
    }
    case EM_SETBKGNDCOLOR: {
        QWidget* w = d.Widget();
        QPalette pal = w->palette();
        pal.setColor(QPalette::Base, ToQColor(m.WParam ? clWindow : TColor(m.LParam)));
        w->setPalette(pal);
        return true;
    }
    case EM_SETCHARFORMAT: {
        const auto* cf = reinterpret_cast<const TCharFormat*>(m.LParam);
        QWidget* w = d.Widget();
        // Only the colour and underline bits are used. Every other field of the format is ignored.
        if (cf->dwMask & CFM_COLOR) {
            QPalette pal = w->palette();
            pal.setColor(QPalette::Text, ToQColor((cf->dwEffects & CFE_AUTOCOLOR) ? clWindowText : cf->crTextColor));
            w->setPalette(pal);
        }
        if (cf->dwMask & CFM_UNDERLINE) {
            QFont f = w->font();
            f.setUnderline(cf->dwEffects & CFE_UNDERLINE);
            w->setFont(f);
        }
        m.Result = 1;
        return true;
    }
    case EM_SETEVENTMASK:
        // The old mask is returned and then replaced.
        m.Result = LRESULT(d.Mask);
        d.Mask = uint32_t(m.LParam);
        return true;
    case EM_GETEVENTMASK: m.Result = LRESULT(d.Mask); return true;
    case EM_SETOLECALLBACK:
        d.NoDrops = m.LParam != 0;
        d.Widget()->setAcceptDrops(!d.NoDrops);
        // Drops on the multi-line kind land on its viewport, so both objects are set.
        if (d.Doc()) d.Doc()->viewport()->setAcceptDrops(!d.NoDrops);
        m.Result = 1;
        return true;
    // Answers 0 without changing any state.
    case EM_SETTEXTMODE: m.Result = 0; return true;
    case EM_CANPASTE: m.Result = Clipboard()->HasFormat(CF_TEXT); return true;
    case WM_COPY: {
        const CHARRANGE r = d.Range();
        // Nothing is copied from an empty selection, or while a password character is set.
        if (r.cpMin == r.cpMax || d.Password) return true;
        std::string sel;
        TMessage get{EM_GETSELTEXT, 0, LPARAM(&sel), 0};
        // Reuses EM_GETSELTEXT, so the copied text has the same character range and CR breaks.
        Handle(get);
        Clipboard()->SetAsText(sel);
        return true;
    }
    case WM_CUT: {
        if (d.Password || d.ReadOnly()) return true;
        TMessage copy{WM_COPY, 0, 0, 0};
        Handle(copy);
        // Removal goes through ReplaceSel, so it enters undo, marks the text modified and notifies
        // the owner.
        d.ReplaceSel(QString(), true);
        return true;
    }
    case WM_CLEAR: d.ReplaceSel(QString(), true); return true;
    case WM_PASTE: d.ReplaceSel(FromUtf8(Clipboard()->GetAsText()), true); return true;
    // The single-line kind always has exactly one line.
    case EM_GETLINECOUNT: m.Result = d.Doc() ? d.Doc()->document()->blockCount() : 1; return true;
    case EM_LINEINDEX: {
        const QString s = d.QText();
        int line = int(m.WParam);
        if (line < 0) {
            int a = 0, c = 0;
            d.GetSel(a, c);
            line = d.Doc() ? d.Doc()->document()->findBlock(ToUnits(s, c)).blockNumber() : 0;
        }
        if (d.Line()) {
            m.Result = line == 0 ? 0 : -1;
        } else {
            const QTextBlock b = d.Doc()->document()->findBlockByNumber(line);
            // A block position counts units, so it is converted to a character index. A line past
            // the last one gives -1.
            m.Result = b.isValid() ? ToChars(s, b.position()) : -1;
        }
        return true;
    }
    case EM_LINEFROMCHAR:
    case EM_LINELENGTH: {
        const QString s = d.QText();
        int at = int(m.WParam);
        if (at < 0) {
            int a = 0;
            // A negative index takes the caret's position.
            d.GetSel(a, at);
        }
        if (d.Line()) {
            m.Result = m.Msg == EM_LINELENGTH ? d.Length() : 0;
        } else {
            const QTextBlock b = d.Doc()->document()->findBlock(ToUnits(s, at));
            m.Result = m.Msg == EM_LINELENGTH ? CharLength(b.text()) : b.blockNumber();
        }
        return true;
    }
    case EM_GETLINE: {
        auto* out = reinterpret_cast<std::string*>(m.LParam);
        if (d.Line()) {
            *out = m.WParam == 0 ? d.Text() : std::string();
        } else {
            // An invalid line number yields an empty string.
            const QTextBlock b = d.Doc()->document()->findBlockByNumber(int(m.WParam));
            *out = b.isValid() ? ToUtf8(b.text()) : std::string();
        }
        m.Result = LRESULT(Utf8Length(*out));
        return true;
    }
    default: return false;
    }
}

bool TPlainTextControl::DefaultHandler(TMessage& m) {
    TImpl& d = *FImpl;
    if (!d.Widget()) return false;
    switch (m.Msg) {
    case WM_GETDLGCODE:
        // As an edit window: arrows and characters are its own, and the multi-line kind also
        // keeps Enter and Escape from the dialog.
        m.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_HASSETSEL | (d.Doc() ? LRESULT(DLGC_WANTALLKEYS) : 0);
        return true;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // Only key messages built from a hosted Qt key press are handled here. A WM_KEYDOWN from
        // elsewhere forwards nothing.
        if (gInput.HostedKey && gInput.HostedKey->type() == QEvent::KeyPress) {
            const QKeyEvent* k = gInput.HostedKey;
            // Clipboard and undo keys go through the messages, so the limit holds for them too.
            const UINT clip = k->matches(QKeySequence::Paste) ? WM_PASTE
                : k->matches(QKeySequence::Cut)               ? WM_CUT
                : k->matches(QKeySequence::Copy)              ? WM_COPY
                                                              : UINT(0);
            if (clip) {
                TMessage cm{clip, 0, 0, 0};
                // Routing these keys through Handle means paste obeys the limit and the read-only
                // check, and copy respects the password mask.
                return Handle(cm);
            }
            const QString text = k->text();
            // Printable text is stripped from the forwarded key, so the widget still moves the
            // caret but types nothing. The character arrives as WM_CHAR, where the limit and case
            // rules apply. Control-modified keys keep their text.
            const bool printable = !text.isEmpty() && text.at(0).isPrint() && !(k->modifiers() & Qt::ControlModifier);
            QKeyEvent copy(QEvent::KeyPress, k->key(), k->modifiers(), printable ? QString() : text, k->isAutoRepeat());
            d.Forward(&copy);
        }
        // The system variants return false and are left for other processing.
        return m.Msg == WM_KEYDOWN;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        if (gInput.HostedKey && gInput.HostedKey->type() == QEvent::KeyRelease) {
            const QKeyEvent* k = gInput.HostedKey;
            QKeyEvent copy(QEvent::KeyRelease, k->key(), k->modifiers(), k->text(), k->isAutoRepeat());
            d.Forward(&copy);
        }
        return m.Msg == WM_KEYUP;
    case WM_CHAR: {
        char32_t ch = char32_t(m.WParam);
        // In the multi-line kind, CR is typed as a line break and Tab as a tab character.
        if (d.Doc() && (ch == U'\r' || ch == U'\t')) {
            d.ReplaceSel(ch == U'\r' ? QStringLiteral("\n") : QStringLiteral("\t"), true);
            return true;
        }
        // Other control characters and DEL are swallowed without typing anything.
        if (ch < 32 || ch == 127) return true;
        // ES_UPPERCASE is checked first, so it wins when both case styles are set.
        if (d.Style & ES_UPPERCASE) ch = CharUpper(ch);
        else if (d.Style & ES_LOWERCASE) ch = CharLower(ch);
        // fromUcs4 produces a surrogate pair for characters beyond the basic plane, and the limit
        // counts that pair as one character.
        d.ReplaceSel(QString::fromUcs4(&ch, 1), true);
        return true;
    }
    default: return false;
    }
}
