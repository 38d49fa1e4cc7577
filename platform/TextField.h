#pragma once
#include "platform/Color.h"

#include <QLineEdit>

#include <QPointer>
#include <algorithm>

#include <cstdint>
#include <optional>

namespace ui {

class TextField;

// A range of UTF-16 code units in a field's text (the units QString counts).
struct Range {
    std::int64_t location = 0;
    std::int64_t length = 0;
    bool operator==(const Range&) const = default;
};

class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    // Asked before a change the person typed (or pasted, or deleted) takes effect: the
    // characters of `range` in the field's current text are to be replaced by `replacement`.
    // Answering false undoes the change.
    virtual bool shouldChangeCharactersInRange(TextField*, Range, const QString& /*replacement*/)
    {
        return true;
    }
    // Editing ended: the field lost the keyboard, by resignFirstResponder or otherwise.
    virtual void textFieldDidEndEditing(TextField*) {}
    // Return was pressed in the field.
    virtual bool textFieldShouldReturn(TextField*) { return true; }
};

// A one-line text field. Typing runs through the delegate; setting the text from code (through
// this class's setText) does not. Text that arrives any other way, as an accessibility tool's
// set-text (voice control, automation) does through QLineEdit::setText, is the person's edit
// and runs through the delegate as typing does: asked first, then editing ends at once when
// the field does not have the keyboard, or as usual when it does. Buttons do not take the
// keyboard away from it, so editing ends only when another field takes the keyboard, the
// field resigns, or its window area goes away.
// However text arrives, a run of more than textruns::kMaxQuietRun marks, joiners or direction
// controls keeps only its start: laying out the rest would cost the field seconds and show
// nothing more.
class TextField : public QLineEdit {
    Q_OBJECT
public:
    explicit TextField(QWidget* parent = nullptr);

    // The program's own change of the text: no delegate hears of it.
    void setText(const QString& text);

    void setDelegate(TextFieldDelegate* delegate) { m_delegate = delegate; }
    TextFieldDelegate* delegate() const { return m_delegate; }

    void setPlaceholder(const QString& text);
    void setAttributedPlaceholder(const QString& text, const Color& color);
    Color placeholderColor() const;

    // Takes the keyboard and starts editing, the cursor after the text (where it is, for a field
    // that has the keyboard already).
    bool becomeFirstResponder();
    // Ends editing: the field gives up the keyboard and the delegate hears of it once.
    bool resignFirstResponder();
    bool isEditing() const { return m_editing; }

    // While a table rebuilds its rows the keyboard may move between fields of the same row;
    // that is not the end of anyone's editing.
    static void setEndEditingSuppressed(bool suppressed);
    static bool endEditingSuppressed();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void onTextEdited(const QString& now);
    void onTextChanged();
    // Asks the delegate about the change from `before` to `now` (the field shows `now`) and
    // undoes it when refused; returns whether it stands.
    bool askDelegate(const QString& before, const QString& now, int cursor);
    // Shows `text` (and puts the cursor at `cursor`) without the signals or the delegate
    // hearing of it.
    void showQuietly(const QString& text, std::optional<int> cursor = std::nullopt);
    void endEditing();

    TextFieldDelegate* m_delegate = nullptr;
    QString m_lastText;
    bool m_editing = false;
    bool m_reverting = false;
    bool m_settingText = false;
};

// Ends the editing of every field being edited inside `view` (the view itself included): the
// keyboard leaves it and each field's delegate hears of the end once. Returns whether any
// editing ended.
bool endEditing(QWidget* view);
// The same for a control's action (a button pressed with the keyboard keeps it): the fields
// being edited end their editing and give up the keyboard, any other control keeps it.
bool endTyping(QWidget* view);

}  // namespace ui
