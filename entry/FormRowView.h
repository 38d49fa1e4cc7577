#pragma once
#include "entry/model/Alert.h"
#include "entry/model/FormRow.h"
#include "platform/Button.h"
#include "platform/TextField.h"

#include <QString>
#include <QWidget>

namespace ui {
class TableView;
class TableViewCell;
class ViewController;
}  // namespace ui

// What both forms' row builders do alike: show a row's field, button and married toggle as
// the row's data says. Every attribute is set on every call, so that a reused cell keeps
// nothing from the row it showed before; attaching the button's action is left to the form.
namespace entry {

inline QString qstr(const std::string& text)
{
    return QString::fromStdString(text);
}

void applyField(ui::TextField* field, const FormRow& row, ui::TextFieldDelegate* delegate);
// Tag (when the row gives one), shown or hidden, and the name that screen readers read for
// a button that shows only a picture.
void applyButton(ui::Button* button, const FormRow& row);
// The toggle's picture ("check1" or "uncheck1") and its checked state.
void applyToggle(ui::Button* toggle, const FormRow& row);

// A cell of the row's kind from the table, showing the row: its field, its button or married
// toggle, the married row's label and the selection style. `button` is the control that takes
// the row's action, for the form to attach it (nullptr when the cell has none).
struct ConfiguredRow {
    ui::TableViewCell* cell = nullptr;
    ui::Button* button = nullptr;
};
ConfiguredRow configureRow(ui::TableView* table, const FormRow& row, ui::TextFieldDelegate* delegate);

// Shows the alert over the screen: its title, message and one button that only closes it.
void presentAlert(ui::ViewController* screen, const Alert& alert);

}  // namespace entry
