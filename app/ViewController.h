/*
 * Declares a screen that owns its generated form object, which is deleted with the screen, and
 * exposes the Married button.
 */
#pragma once
#include "platform/Button.h"
#include "platform/ViewController.h"

#include <QPointer>

#include <memory>

namespace Ui {
class ViewController;
}

// A screen the application keeps but never shows.
class ViewController : public ui::ViewController {
    Q_OBJECT
public:
    ViewController();
    ~ViewController() override;

    // Null until loadView sets it. Because it is a QPointer, it becomes null again once the button
    // is destroyed.
    QPointer<ui::Button> MarriedBtn;
    void clickOnMarried(QObject* sender);

    void viewDidLoad() override;
    void didReceiveMemoryWarning() override;

protected:
    void loadView() override;

private:
    std::unique_ptr<Ui::ViewController> m_ui;
};
