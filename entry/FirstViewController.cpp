#include "entry/FirstViewController.h"

#include "chart/TreeFrameViewController.h"
#include "entry/FatherSiblingViewController.h"
#include "entry/FormCells.h"
#include "entry/FormRowView.h"
#include "platform/Application.h"
#include "platform/Storyboard.h"
#include "platform/View.h"
#include "ui_FirstViewController.h"

#include <variant>

using entry::ButtonAction;
using entry::CellKind;
using entry::qstr;

FirstViewController::FirstViewController()
    : m_ui(std::make_unique<Ui::FirstViewController>()),
      m_subview(new QWidget)
{}

FirstViewController::~FirstViewController()
{
    // The plain view made at creation belongs to nobody until the screen's view loads.
    if (m_subview && !m_subview->parent()) delete m_subview.data();
}

void FirstViewController::loadView()
{
    auto* v = new QWidget;
    m_ui->setupUi(v);
    QFont title = m_ui->titleLabel->font();
    title.setPixelSize(20);
    title.setBold(true);
    m_ui->titleLabel->setFont(title);
    ui::setBackgroundColor(m_ui->titleRule, ui::Color::initWithRed(0.78, 0.78, 0.8, 1));
    m_ui->tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::SingleLine);
    setView(v);
}

ui::TableView* FirstViewController::tableView() const
{
    return isViewLoaded() ? m_ui->tableView : nullptr;
}

void FirstViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    // The stack never shows its bar; the screens carry their own controls.
    if (ui::NavigationController* nav = navigationController()) nav->setNavigationBarHidden(true);

    // Two views that stay hidden: a grey view and a table of 0.8 times the screen's size,
    // centred in it.
    QWidget* root = view();
    const QSize size(static_cast<int>(root->width() * 0.8), static_cast<int>(root->height() * 0.8));
    const QPointF centre(root->width() / 2.0, root->height() / 2.0);
    m_subview->setParent(root);
    m_subview->resize(size);
    ui::setCenter(m_subview, centre);
    ui::setBackgroundColor(m_subview, ui::Color::grayColor());
    m_subview->hide();
    m_subviewTable = new ui::TableView(root);
    m_subviewTable->resize(size);
    ui::setCenter(m_subviewTable, centre);
    registerFormCellNibs();
    m_subviewTable->registerNib(ui::Nib::nibWithNibName("tableViewCell"), "tableViewCell");
    m_subviewTable->setDelegate(this);
    m_subviewTable->hide();

    ui::TableView* table = tableView();
    for (const char* name :
         {"tableViewCell", "TableMarriedCell", "ButtonTableViewCell", "RemovableTableCell"}) {
        table->registerNib(ui::Nib::nibWithNibName(name), name);
    }
    table->setTableFooterView(new QWidget);
    table->setDelegate(this);
    table->setDataSource(this);
}

void FirstViewController::viewWillAppear(bool animated)
{
    ui::ViewController::viewWillAppear(animated);
    ui::Device::currentDevice().setValue(1, "orientation");
}

void FirstViewController::didReceiveMemoryWarning()
{
    ui::ViewController::didReceiveMemoryWarning();
}

// ---- table --------------------------------------------------------------------------

std::int64_t FirstViewController::numberOfRowsInSection(ui::TableView*, std::int64_t)
{
    return m_form.rowCount();
}

void FirstViewController::attachAction(ui::Button* button, ButtonAction action)
{
    // A reused button keeps the actions its earlier rows attached: only this row's one stays.
    button->removeTarget(this, ui::ControlEventTouchUpInside);
    constexpr auto up = ui::ControlEventTouchUpInside;
    switch (action) {
    case ButtonAction::fathersibling:
        button->addTarget(this, &FirstViewController::fathersibling, up);
        break;
    case ButtonAction::addSiblingCell:
        button->addTarget(this, &FirstViewController::addSiblingCell, up);
        break;
    case ButtonAction::addChildCell:
        button->addTarget(this, &FirstViewController::addChildCell, up);
        break;
    case ButtonAction::removeCellWithSender:
        button->addTarget(this, &FirstViewController::removeCellWithSender, up);
        break;
    case ButtonAction::AddMarriedCellWithSender:
        button->addTarget(this, &FirstViewController::AddMarriedCellWithSender, up);
        break;
    case ButtonAction::FormValidation:
        button->addTarget(this, &FirstViewController::FormValidation, up);
        break;
    default:
        break;
    }
}

ui::TableViewCell* FirstViewController::cellForRowAtIndexPath(ui::TableView* table, ui::IndexPath ip)
{
    const std::optional<entry::FormRow> row = m_form.rowAt(ip.row);
    if (!row) return nullptr;
    const entry::ConfiguredRow shown = entry::configureRow(table, *row, this);
    if (shown.button) attachAction(shown.button, row->action);
    if (row->kind == CellKind::RemovableTableCell && shown.button) {
        shown.button->setAccessibleName(ip.row > m_form.sibling() + 6
                                            ? QStringLiteral("Remove child")
                                            : QStringLiteral("Remove brother or sister"));
    }
    return shown.cell;
}

// ---- row actions --------------------------------------------------------------------

// A tap on a row's button moves the person to another control: the name being typed is
// finished (stored and capitalised) in the row it was typed in, before the rows move under it.
// A button pressed with the keyboard keeps it.
void FirstViewController::finishTyping()
{
    if (isViewLoaded()) ui::endTyping(view());
}

void FirstViewController::addSiblingCell()
{
    finishTyping();
    m_form.addSiblingCell();
    tableView()->reloadData();
}

void FirstViewController::addChildCell()
{
    finishTyping();
    m_form.addChildCell();
    tableView()->reloadData();
}

void FirstViewController::AddMarriedCellWithSender(QObject* sender)
{
    finishTyping();
    m_form.AddMarriedCellWithSender(ui::tag(sender));
    tableView()->reloadData();
}

void FirstViewController::removeCellWithSender(QObject* sender)
{
    finishTyping();
    m_form.removeCellWithSender(ui::tag(sender));
    tableView()->reloadData();
}

// ---- rules and hand-over ------------------------------------------------------------

void FirstViewController::validation()
{
    if (const std::optional<entry::Alert> alert = m_form.validation()) entry::presentAlert(this, *alert);
}

void FirstViewController::FormValidation()
{
    // The name being typed is finished first, so that the chart gets it capitalised as the
    // form will show it.
    finishTyping();
    validation();
    if (!validaForm()) return;
    ui::Storyboard* board = storyboard();
    if (!board) return;
    std::unique_ptr<TreeFrameViewController> chart =
        board->instantiate<TreeFrameViewController>("TreeFrameViewController");
    if (!chart) return;
    entry::ChartHandOver values = m_form.handOver();
    chart->setKinvorraArr(std::move(values.kinvorraArr));
    chart->setFatherSibling(std::move(values.fatherSibling));
    chart->setSibling(values.sibling);
    chart->setChild(values.child);
    if (ui::NavigationController* nav = navigationController())
        nav->pushViewController(std::move(chart), true);
}

void FirstViewController::fathersibling(QObject* sender)
{
    auto outcome = m_form.fathersibling(ui::tag(sender));
    if (const auto* alert = std::get_if<entry::Alert>(&outcome)) {
        entry::presentAlert(this, *alert);
        return;
    }
    ui::Storyboard* board = storyboard();
    if (!board) return;
    std::unique_ptr<FatherSiblingViewController> form =
        board->instantiate<FatherSiblingViewController>("FatherSiblingViewController");
    if (!form) return;
    form->setFinalFatherSib(std::get<entry::FatherSiblingList>(std::move(outcome)));
    form->setDelegate(this);
    form->setModalPresentationStyle(ui::ModalPresentationStyle::OverCurrentContext);
    presentViewController(std::move(form), true);
}

void FirstViewController::finishpassingWithArray(const entry::FatherSiblingList& list)
{
    m_form.finishpassingWithArray(list);
    if (tableView()) tableView()->reloadData();
}

// ---- text fields --------------------------------------------------------------------

bool FirstViewController::shouldChangeCharactersInRange(ui::TextField* field, ui::Range range,
                                                        const QString& replacement)
{
    QString next = field->text();
    next.replace(static_cast<qsizetype>(range.location), static_cast<qsizetype>(range.length), replacement);
    return m_form.shouldChangeCharactersInRange(ui::tag(field), next.toStdString());
}

void FirstViewController::textFieldDidEndEditing(ui::TextField* field)
{
    const std::int64_t tag = ui::tag(field);
    const std::string text = field->text().toStdString();
    // The slot already holds every typed change; text that reached the field some other way
    // (set by code, for instance) is stored here too, so that what the field shows is what the
    // slot holds.
    if (m_form.isTextSlot(tag)) m_form.shouldChangeCharactersInRange(tag, text);
    if (const std::optional<std::string> stored = m_form.textFieldDidEndEditing(tag, text)) {
        field->setText(qstr(*stored));
        field->setCursorPosition(0);
    }
}

bool FirstViewController::textFieldShouldReturn(ui::TextField* field)
{
    field->resignFirstResponder();
    return true;
}
