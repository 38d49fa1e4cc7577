#include "platform/TextField.h"

#include "platform/KeyboardWalk.h"
#include "platform/View.h"
#include "textruns/QuietRuns.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QValidator>

namespace ui {
namespace {
bool g_endEditingSuppressed = false;

// Keeps the start of every long run of marks, joiners and direction controls in the field's
// text (textruns::boundedStart), whether typed, pasted, dropped or set. The line edit lays out
// its whole text on every change, and such runs cost it by the square of their length: one
// letter with 32,765 marks took seconds each time. It runs before that layout, so such a text is
// never laid out whole.
class QuietRunBound : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& text, int& cursor) const override
    {
        const std::u16string_view units(QStringView(text).utf16(), std::size_t(text.size()));
        const textruns::Bounded bounded = textruns::boundedStart(units);
        if (!bounded.cut) return Acceptable;
        // The cursor stays after the same characters: what is kept before it is the bounded
        // start of the text before it.
        cursor = int(textruns::boundedStart(units.substr(0, std::size_t(cursor))).text.size());
        text = QString::fromStdU16String(bounded.text);
        return Acceptable;
    }
};
}  // namespace

void TextField::setEndEditingSuppressed(bool suppressed)
{
    g_endEditingSuppressed = suppressed;
}

bool TextField::endEditingSuppressed()
{
    return g_endEditingSuppressed;
}

TextField::TextField(QWidget* parent) : QLineEdit(parent)
{
    setValidator(new QuietRunBound(this));
    // QLineEdit reports a typed change with textEdited before textChanged, so m_lastText
    // still holds the text before the change when onTextEdited runs. It is read back from
    // the field rather than from the signal because a refused change is undone in between.
    connect(this, &QLineEdit::textEdited, this, &TextField::onTextEdited);
    connect(this, &QLineEdit::textChanged, this, &TextField::onTextChanged);
}

void TextField::setText(const QString& text)
{
    m_settingText = true;
    QLineEdit::setText(text);
    m_settingText = false;
}

void TextField::onTextEdited(const QString& now)
{
    if (m_reverting) return;
    (void)askDelegate(m_lastText, now, cursorPosition());
    m_lastText = QLineEdit::text();
}

void TextField::onTextChanged()
{
    // Typing was handled by onTextEdited already (the field shows what it stored), and a
    // change the program made is its own.
    const QString before = m_lastText;
    m_lastText = QLineEdit::text();
    if (m_reverting || m_settingText || m_lastText == before) return;
    // Set from outside: a field that takes no typing refuses it, any other asks the delegate
    // as typing does.
    const bool takesTyping = isEnabled() && !isReadOnly() && focusPolicy() != Qt::NoFocus &&
        !testAttribute(Qt::WA_TransparentForMouseEvents);
    if (!takesTyping) {
        showQuietly(before);
        m_lastText = before;
        return;
    }
    const bool stands = askDelegate(before, m_lastText, static_cast<int>(m_lastText.size()));
    m_lastText = QLineEdit::text();
    if (!stands) return;
    m_editing = true;
    if (!hasFocus()) endEditing();
}

bool TextField::askDelegate(const QString& before, const QString& now, int cursor)
{
    // The change as one replaced range: what lies between the common start and the common
    // end of the old and the new text.
    qsizetype prefix = 0;
    const qsizetype maxPrefix = std::min(before.size(), now.size());
    while (prefix < maxPrefix && before[prefix] == now[prefix]) ++prefix;
    qsizetype suffix = 0;
    while (suffix < before.size() - prefix && suffix < now.size() - prefix &&
           before[before.size() - 1 - suffix] == now[now.size() - 1 - suffix]) {
        ++suffix;
    }
    const Range range{prefix, before.size() - prefix - suffix};
    const QString replacement = now.mid(prefix, now.size() - prefix - suffix);

    // The delegate sees the field as it was before the change, as it would when asked first.
    showQuietly(before);
    const bool allowed = !m_delegate || m_delegate->shouldChangeCharactersInRange(this, range, replacement);
    if (allowed) {
        showQuietly(now, cursor);
    } else {
        setCursorPosition(static_cast<int>(prefix + range.length));
    }
    return allowed;
}

void TextField::showQuietly(const QString& text, std::optional<int> cursor)
{
    m_reverting = true;
    const bool wasBlocked = blockSignals(true);
    QLineEdit::setText(text);
    if (cursor) setCursorPosition(*cursor);
    blockSignals(wasBlocked);
    m_reverting = false;
}

void TextField::setPlaceholder(const QString& placeholder)
{
    QPalette p = palette();
    p.setColor(QPalette::PlaceholderText, QPalette().color(QPalette::PlaceholderText));
    setPalette(p);
    setPlaceholderText(placeholder);
}

void TextField::setAttributedPlaceholder(const QString& placeholder, const Color& color)
{
    QPalette p = palette();
    p.setColor(QPalette::PlaceholderText, color.toQColor());
    setPalette(p);
    setPlaceholderText(placeholder);
}

Color TextField::placeholderColor() const
{
    const QColor c = palette().color(QPalette::PlaceholderText);
    return Color::initWithRed(c.redF(), c.greenF(), c.blueF(), c.alphaF());
}

bool TextField::becomeFirstResponder()
{
    if (focusPolicy() == Qt::NoFocus || !isEnabled()) return false;
    const bool had = hasFocus();
    setFocus(Qt::OtherFocusReason);
    // Given the keyboard, a field shows its cursor after its text, nothing selected: keys
    // typed next add to the text.
    if (!had) {
        deselect();
        setCursorPosition(static_cast<int>(text().size()));
    }
    m_editing = true;
    return true;
}

bool TextField::resignFirstResponder()
{
    if (hasFocus()) {
        // Tab goes on from here, as it would had the field kept the keyboard.
        setKeyboardStart(this);
        clearFocus();
    }
    endEditing();
    return true;
}

void TextField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (event->reason() == Qt::ActiveWindowFocusReason && !m_editing) {
        // Qt hands the keyboard to the first field when a window becomes active; no field
        // is being edited until it is touched, so give it back right after.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (hasFocus() && !m_editing) clearFocus();
            },
            Qt::QueuedConnection);
        return;
    }
    m_editing = true;
}

void TextField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Switching windows or opening a menu leaves the field being edited.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) return;
    endEditing();
}

void TextField::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    // A touch on a field that holds the keyboard without being edited (Qt gave it the focus
    // when the window became active) starts its editing, as a touch on any field does.
    if (hasFocus()) m_editing = true;
}

void TextField::keyPressEvent(QKeyEvent* event)
{
    // So do keys typed into it; Tab only moves on.
    if (hasFocus() && event->key() != Qt::Key_Tab && event->key() != Qt::Key_Backtab) m_editing = true;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (m_delegate) (void)m_delegate->textFieldShouldReturn(this);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

bool endEditing(QWidget* view)
{
    if (!view) return false;
    bool ended = false;
    if (QWidget* focus = keyboardFocusIn(view)) {
        focus->clearFocus();
        ended = true;
    }
    return endTyping(view) || ended;
}

bool endTyping(QWidget* view)
{
    if (!view) return false;
    bool ended = false;
    for (TextField* f : view->findChildren<TextField*>()) {
        if (!f->isEditing()) continue;
        f->resignFirstResponder();
        ended = true;
    }
    return ended;
}

void TextField::endEditing()
{
    if (!m_editing) return;
    m_editing = false;
    if (g_endEditingSuppressed) return;
    if (m_delegate) m_delegate->textFieldDidEndEditing(this);
}

}  // namespace ui
