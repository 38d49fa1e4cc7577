#include "entry/FormRowView.h"

#include "entry/FormCells.h"

#include "platform/AlertController.h"
#include "platform/TableView.h"
#include "platform/View.h"

#include <QApplication>
#include <QLayout>

#include <algorithm>

namespace entry {
namespace {

QString accessibleNameFor(ButtonAction action)
{
    switch (action) {
    case ButtonAction::fathersibling:
        return QStringLiteral("Add father's brothers and sisters");
    case ButtonAction::addSiblingCell:
        return QStringLiteral("Add brother or sister");
    case ButtonAction::addChildCell:
        return QStringLiteral("Add child");
    case ButtonAction::removeCellWithSender:
        return QStringLiteral("Remove this row");
    case ButtonAction::AddMarriedCellWithSender:
        return QStringLiteral("Married");
    case ButtonAction::AddSiblingCellWithSender:
        return QStringLiteral("Add uncle or aunt");
    case ButtonAction::addChildCellWithSender:
        return QStringLiteral("Add cousin");
    case ButtonAction::ChildremoveCellWithSender:
        return QStringLiteral("Remove cousin");
    case ButtonAction::FormValidation:
    case ButtonAction::None:
        break;
    }
    return {};
}

}  // namespace

void applyField(ui::TextField* field, const FormRow& row, ui::TextFieldDelegate* delegate)
{
    if (!field) return;
    ui::setTag(field, row.fieldTag);
    field->setDelegate(delegate);
    // Setting the same text again would move the cursor of a field being edited to the end.
    const QString text = qstr(row.text);
    if (field->text() != text) {
        field->setText(text);
        // A long name shows its beginning while it is not being edited.
        if (!field->hasFocus()) field->setCursorPosition(0);
    }
    // The placeholder is set even when the field shows a name: it comes back when the name is
    // deleted, and screen readers read it as the field's description.
    const QString placeholder = qstr(row.placeholder);
    if (row.placeholderBlue) {
        field->setAttributedPlaceholder(placeholder, ui::Color::blueColor());
    } else {
        field->setPlaceholder(placeholder);
    }
    field->setAccessibleName(placeholder.isEmpty() ? text : placeholder);
    ui::setUserInteractionEnabled(field, row.takesTyping);
}

void applyButton(ui::Button* button, const FormRow& row)
{
    if (!button) return;
    if (row.buttonTag) ui::setTag(button, *row.buttonTag);
    if (button->isHidden() != row.buttonHidden) button->setHidden(row.buttonHidden);
    if (const QString name = accessibleNameFor(row.action); !name.isEmpty()) button->setAccessibleName(name);
}

void applyToggle(ui::Button* toggle, const FormRow& row)
{
    if (!toggle) return;
    toggle->setImage(ui::Image::imageNamed(row.toggleImage), ui::ControlStateNormal);
    toggle->setChecked(row.toggleImage == "check1");
    applyButton(toggle, row);
}

namespace {

// A row whose field takes no typing (the father's-siblings launcher) shows its text as a caption
// in the field's place: accessibility tools find a label with the text and the row's button,
// and nothing in the row's body takes typing or an accessibility tool's set-text. The field
// keeps the text (and its place in the row) for the row builder.
void applyCaption(ui::TableViewCell* cell, ui::TextField* field, const FormRow& row)
{
    if (!field) return;
    const bool caption = row.hasField && !row.takesTyping;
    field->setVisible(!caption);
    QLabel* label = caption ? cell->textLabel() : cell->findChild<QLabel*>(QStringLiteral("textLabel"));
    if (!label) return;
    if (!caption) {
        label->clear();
        label->hide();
        return;
    }
    label->setText(qstr(row.text));
    label->setFont(field->font());
    // Where the field draws its text: at the row's margin, and a line edit keeps a small margin
    // of its own inside its frame.
    const int fieldLeft = cell->layout() ? cell->layout()->contentsMargins().left() : 0;
    label->setContentsMargins(std::max(0, fieldLeft + 2 - label->x()), 0, 0, 0);
    ui::setUserInteractionEnabled(label, false);
    label->show();
}

}  // namespace

ConfiguredRow configureRow(ui::TableView* table, const FormRow& row, ui::TextFieldDelegate* delegate)
{
    ConfiguredRow out;
    out.cell = table->dequeueReusableCellWithIdentifier(std::string(reuseIdentifier(row.kind)));
    switch (row.kind) {
    case CellKind::TableViewCell:
        if (auto* c = qobject_cast<tableViewCell*>(out.cell)) {
            applyField(c->txtFieldValue, row, delegate);
            applyCaption(c, c->txtFieldValue, row);
            applyButton(c->btnExpendCell, row);
            out.button = c->btnExpendCell;
        }
        break;
    case CellKind::RemovableTableCell:
        if (auto* c = qobject_cast<RemovableTableCell*>(out.cell)) {
            applyField(c->txtFieldVal, row, delegate);
            applyButton(c->RemoveCell, row);
            out.button = c->RemoveCell;
        }
        break;
    case CellKind::TableMarriedCell:
        if (auto* c = qobject_cast<TableMarriedCell*>(out.cell)) {
            applyToggle(c->areYouMarried, row);
            if (row.label && c->MarriedText) c->MarriedText->setText(qstr(*row.label));
            out.button = c->areYouMarried;
        }
        break;
    case CellKind::ButtonTableViewCell:
        if (auto* c = qobject_cast<ButtonTableViewCell*>(out.cell)) out.button = c->btnGetTree;
        break;
    }
    if (out.cell) {
        out.cell->setSelectionStyle(row.selectionStyleNone ? ui::TableViewCellSelectionStyle::None
                                                           : ui::TableViewCellSelectionStyle::Default);
    }
    return out;
}

void presentAlert(ui::ViewController* screen, const Alert& alert)
{
    auto controller = ui::AlertController::alertControllerWithTitle(qstr(alert.title), qstr(alert.message),
                                                                    ui::AlertControllerStyle::Alert);
    controller->addAction(
        ui::AlertAction::actionWithTitle(qstr(alert.buttonTitle), ui::AlertActionStyle::Default));
    screen->presentViewController(std::move(controller), true);
}

}  // namespace entry
