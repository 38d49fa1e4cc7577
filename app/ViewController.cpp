/*
 * Builds its form on load, stores the Married button in a public guarded pointer and wires its
 * touch-up-inside to a handler that does nothing. The other overrides only call the base class.
 */
#include "app/ViewController.h"

#include "ui_ViewController.h"

ViewController::ViewController() : m_ui(std::make_unique<Ui::ViewController>()) {}

ViewController::~ViewController() = default;

void ViewController::loadView()
{
    auto* v = new QWidget;
    m_ui->setupUi(v);
    MarriedBtn = m_ui->MarriedBtn;
    MarriedBtn->addTarget(this, &ViewController::clickOnMarried, ui::ControlEventTouchUpInside);
    setView(v);
}

void ViewController::clickOnMarried(QObject* /*sender*/) {}

void ViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
}

void ViewController::didReceiveMemoryWarning()
{
    ui::ViewController::didReceiveMemoryWarning();
}
