/*
 * Builds the screen's widgets from the generated form on first load, hands the table out from that
 * form, and hides the navigation stack's bar once the view has loaded.
 */
#include "app/FirstViewController.h"

#include "platform/TableView.h"
#include "ui_FirstViewController.h"

FirstViewController::FirstViewController() : m_ui(std::make_unique<Ui::FirstViewController>()) {}

FirstViewController::~FirstViewController() = default;

void FirstViewController::loadView()
{
    auto* v = new QWidget;
    m_ui->setupUi(v);
    setView(v);
}

ui::TableView* FirstViewController::tableView() const
{
    // The form's members are set only by setupUi in loadView, so before loading there is no table
    // to return.
    return isViewLoaded() ? m_ui->tableView : nullptr;
}

void FirstViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    // The stack never shows its bar; the screens carry their own controls.
    if (ui::NavigationController* nav = navigationController()) nav->setNavigationBarHidden(true);
}
