/*
 * Runs the father's-siblings form: loadView builds and styles the widgets from the generated form,
 * viewDidLoad registers the row cells and makes this screen the table's data source and delegate,
 * and the model m_form answers every count, row and rule. Each row-button tap and each ended text
 * edit first ends the current typing, then calls the model with the control's tag, then reloads
 * the table. Done and Cancel both end in handBack, which gives a list to the delegate while it
 * still exists and closes the screen. The delegate's lifetime is followed through a QPointer when
 * it is a QObject.
 */
#include "entry/FatherSiblingViewController.h"

#include "entry/FormCells.h"
#include "entry/FormRowView.h"
#include "platform/View.h"
#include "ui_FatherSiblingViewController.h"

#include <variant>

using entry::ButtonAction;
using entry::qstr;

FatherSiblingViewController::FatherSiblingViewController()
    : m_ui(std::make_unique<Ui::FatherSiblingViewController>())
{}

FatherSiblingViewController::~FatherSiblingViewController() = default;

void FatherSiblingViewController::loadView()
{
    auto* v = new QWidget;
    m_ui->setupUi(v);
    QFont title = m_ui->titleLabel->font();
    title.setPixelSize(18);
    title.setBold(true);
    m_ui->titleLabel->setFont(title);
    ui::setBackgroundColor(m_ui->titleRule, ui::Color::initWithRed(0.78, 0.78, 0.8, 1));
    const ui::Color tint = ui::Color::initWithRed(0, 122 / 255.0, 1, 1);
    for (ui::Button* b : {m_ui->cancelButton, m_ui->doneButton}) {
        QFont f = b->font();
        f.setPixelSize(17);
        // Both buttons share the size and tint, and only Done is bold.
        f.setBold(b == m_ui->doneButton);
        b->setFont(f);
        b->setTitleColor(tint, ui::ControlStateNormal);
    }
    m_ui->cancelButton->addTarget(this, &FatherSiblingViewController::didTapCancel,
                                  ui::ControlEventTouchUpInside);
    m_ui->doneButton->addTarget(this, &FatherSiblingViewController::didTapDoneBtn,
                                ui::ControlEventTouchUpInside);
    m_ui->SiblingTable->setSeparatorStyle(ui::TableViewCellSeparatorStyle::SingleLine);
    m_ui->SiblingTable->setSectionHeaderHeight(36);
    setView(v);
}

ui::TableView* FatherSiblingViewController::SiblingTable() const
{
    // Before loadView has run setupUi the form's widget pointers are not set, so callers get
    // nullptr instead. The same holds for the other two outlets.
    return isViewLoaded() ? m_ui->SiblingTable : nullptr;
}

ui::Button* FatherSiblingViewController::doneButton() const
{
    return isViewLoaded() ? m_ui->doneButton : nullptr;
}

ui::Button* FatherSiblingViewController::cancelButton() const
{
    return isViewLoaded() ? m_ui->cancelButton : nullptr;
}

FatherSiblingDelegate* FatherSiblingViewController::delegate() const
{
    // A delegate that is a QObject is reported only while m_delegateObject still tracks it. Once
    // that object is destroyed the QPointer reads null and nullptr is returned. A delegate that is
    // not a QObject is returned as it was set.
    if (m_delegate && dynamic_cast<QObject*>(m_delegate) && !m_delegateObject) return nullptr;
    return m_delegate;
}

void FatherSiblingViewController::setDelegate(FatherSiblingDelegate* delegate)
{
    m_delegate = delegate;
    // This stays null when the delegate is null or is not a QObject, and delegate() then relies on
    // m_delegate alone.
    m_delegateObject = dynamic_cast<QObject*>(delegate);
}

// ---- lifecycle ----------------------------------------------------------------------

void FatherSiblingViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    // Registers the cell factories once per process. The names below must match the names
    // registered there.
    registerFormCellNibs();
    ui::TableView* table = SiblingTable();
    for (const char* name : {"tableViewCell", "TableMarriedCell", "RemovableTableCell"}) {
        table->registerNib(ui::Nib::nibWithNibName(name), name);
    }
    table->setTableFooterView(new QWidget);
    table->setDelegate(this);
    table->setDataSource(this);
}

void FatherSiblingViewController::viewWillAppear(bool animated)
{
    ui::ViewController::viewWillAppear(animated);
    // With an empty list from the family form, the model is not loaded and the table is not
    // reloaded.
    if (FinalFatherSib().empty()) return;
    m_form.load();
    SiblingTable()->reloadData();
}

void FatherSiblingViewController::viewDidAppear(bool animated)
{
    ui::ViewController::viewDidAppear(animated);
    // The keyboard starts in the first record's name, after its text: keys typed at once add
    // to it, and Tab goes on from there.
    if (ui::TableViewCell* first = SiblingTable()->cellForRowAtIndexPath({0, 0})) {
        auto* name = first->findChild<ui::TextField*>();
        // A row that shows a caption hides its field, and such a field is never given focus.
        if (name && name->isVisibleTo(first)) name->becomeFirstResponder();
    }
}

void FatherSiblingViewController::didReceiveMemoryWarning()
{
    ui::ViewController::didReceiveMemoryWarning();
}

// ---- Done, Cancel, rules ------------------------------------------------------------

void FatherSiblingViewController::valid()
{
    // Only reports the failing rule. The form stays open and nothing is handed back.
    if (const std::optional<entry::Alert> alert = m_form.valid()) entry::presentAlert(this, *alert);
}

void FatherSiblingViewController::handBack(const entry::FatherSiblingList& list)
{
    // With no live delegate the list is dropped, but the screen still closes.
    if (FatherSiblingDelegate* d = delegate()) d->finishpassingWithArray(list);
    dismissViewControllerAnimated(true);
}

void FatherSiblingViewController::didTapDoneBtn(QObject* /*sender*/)
{
    finishTyping();
    // The outcome holds either an alert or the list. An alert keeps the form open with the records
    // as they are.
    auto outcome = m_form.didTapDoneBtn();
    if (const auto* alert = std::get_if<entry::Alert>(&outcome)) {
        entry::presentAlert(this, *alert);
        return;
    }
    // Reached only when no alert was returned, so the outcome is read as the list.
    handBack(std::get<entry::FatherSiblingList>(outcome));
}

void FatherSiblingViewController::didTapCancel(QObject* /*sender*/)
{
    // What the person sees counts: a first name deleted but still being edited is deleted.
    finishTyping();
    // Cancel cannot fail: the model's list is handed back at once.
    handBack(m_form.didTapCancel());
}

// ---- row buttons --------------------------------------------------------------------

void FatherSiblingViewController::finishTyping()
{
    // Before the view loads there is no field whose editing could end.
    if (isViewLoaded()) ui::endTyping(view());
}

void FatherSiblingViewController::AddSiblingCellWithSender(QObject* sender)
{
    const std::int64_t tag = ui::tag(sender);
    finishTyping();
    const std::optional<entry::Alert> alert = m_form.AddSiblingCellWithSender(tag);
    // The table is reloaded even when an alert comes back, so the rows match the model while the
    // alert is shown.
    SiblingTable()->reloadData();
    if (alert) entry::presentAlert(this, *alert);
}

void FatherSiblingViewController::removeCellWithSender(QObject* sender)
{
    const std::int64_t tag = ui::tag(sender);
    finishTyping();
    m_form.removeCellWithSender(tag);
    SiblingTable()->reloadData();
}

void FatherSiblingViewController::AddMarriedCellWithSender(QObject* sender)
{
    const std::int64_t tag = ui::tag(sender);
    finishTyping();
    m_form.AddMarriedCellWithSender(tag);
    SiblingTable()->reloadData();
}

void FatherSiblingViewController::addChildCellWithSender(QObject* sender)
{
    const std::int64_t tag = ui::tag(sender);
    finishTyping();
    const std::optional<entry::Alert> alert = m_form.addChildCellWithSender(tag);
    SiblingTable()->reloadData();
    if (alert) entry::presentAlert(this, *alert);
}

void FatherSiblingViewController::ChildremoveCellWithSender(QObject* sender)
{
    const std::int64_t tag = ui::tag(sender);
    finishTyping();
    m_form.ChildremoveCellWithSender(tag);
    SiblingTable()->reloadData();
}

// ---- text fields --------------------------------------------------------------------

bool FatherSiblingViewController::textFieldShouldReturn(ui::TextField* field)
{
    // Return only gives up the keyboard. The text is stored when textFieldDidEndEditing runs.
    field->resignFirstResponder();
    return true;
}

bool FatherSiblingViewController::shouldChangeCharactersInRange(ui::TextField*, ui::Range, const QString&)
{
    // Every keystroke is accepted and nothing is stored here.
    return true;
}

void FatherSiblingViewController::textFieldDidEndEditing(ui::TextField* field)
{
    // The section is that of the row whose cell holds the field.
    std::int64_t section = -1;
    // Walks up from the field to the first enclosing table cell. If the field is in no cell, or
    // the cell is not in the table, the section stays -1.
    for (QWidget* w = field->parentWidget(); w; w = w->parentWidget()) {
        if (auto* cell = qobject_cast<ui::TableViewCell*>(w)) {
            if (const auto ip = SiblingTable()->indexPathForCell(cell)) section = ip->section;
            break;
        }
    }
    const std::int64_t tag = ui::tag(field);
    // When the model reports false, the field keeps the text as typed.
    if (!m_form.textFieldDidEndEditing(tag, section, field->text().toStdString())) return;
    // The stored text is capitalised; the field shows it at once. Only this entry changed,
    // so the other rows need no redrawing.
    const auto entryIndex = static_cast<std::size_t>(tag - (section + 1) * 10);
    field->setText(qstr(m_form.record(section)[entryIndex]));
    // Moves the cursor to the start so that the name's beginning is what shows.
    field->setCursorPosition(0);
}

// ---- table --------------------------------------------------------------------------

void FatherSiblingViewController::didSelectRowAtIndexPath(ui::TableView*, ui::IndexPath ip)
{
    // Only the section reaches the model, and the row within it is not used.
    m_form.didSelectRowAtIndexPath(ip.section);
}

std::int64_t FatherSiblingViewController::numberOfSectionsInTableView(ui::TableView*)
{
    return m_form.numberOfSections();
}

std::int64_t FatherSiblingViewController::numberOfRowsInSection(ui::TableView*, std::int64_t section)
{
    return m_form.numberOfRowsInSection(section);
}

QString FatherSiblingViewController::titleForHeaderInSection(ui::TableView*, std::int64_t section)
{
    // Sections are counted from 0, so section 0 is headed "Uncle/Aunt 1".
    return QStringLiteral("Uncle/Aunt %1").arg(section + 1);
}

void FatherSiblingViewController::attachAction(ui::Button* button, ButtonAction action)
{
    // One action per button: what an earlier row attached is taken off first.
    button->removeTarget(this, ui::ControlEventTouchUpInside);
    constexpr auto up = ui::ControlEventTouchUpInside;
    switch (action) {
    case ButtonAction::AddSiblingCellWithSender:
        button->addTarget(this, &FatherSiblingViewController::AddSiblingCellWithSender, up);
        break;
    case ButtonAction::removeCellWithSender:
        button->addTarget(this, &FatherSiblingViewController::removeCellWithSender, up);
        break;
    case ButtonAction::AddMarriedCellWithSender:
        button->addTarget(this, &FatherSiblingViewController::AddMarriedCellWithSender, up);
        break;
    case ButtonAction::addChildCellWithSender:
        button->addTarget(this, &FatherSiblingViewController::addChildCellWithSender, up);
        break;
    case ButtonAction::ChildremoveCellWithSender:
        button->addTarget(this, &FatherSiblingViewController::ChildremoveCellWithSender, up);
        break;
    // Actions of the family form, such as fathersibling or FormValidation, attach nothing here, so
    // such a button is left with no action from this screen.
    default:
        break;
    }
}

ui::TableViewCell* FatherSiblingViewController::cellForRowAtIndexPath(ui::TableView* table, ui::IndexPath ip)
{
    const std::optional<entry::FormRow> row = m_form.rowAt(ip.section, ip.row);
    // The model has no row at this place, so no cell is returned.
    if (!row) return nullptr;
    const entry::ConfiguredRow shown = entry::configureRow(table, *row, this);
    // Rows without a button get no action.
    if (shown.button) attachAction(shown.button, row->action);
    // Only remove buttons are named for screen readers. For example, section 2 gives "Remove uncle
    // or aunt 3".
    if (row->action == ButtonAction::removeCellWithSender && shown.button)
        shown.button->setAccessibleName(QStringLiteral("Remove uncle or aunt %1").arg(ip.section + 1));
    return shown.cell;
}
