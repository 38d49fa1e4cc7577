#pragma once
#include "platform/ViewController.h"

#include <memory>

namespace Ui {
class FirstViewController;
}
namespace ui {
class TableView;
}

// The family form's screen, the root of the navigation stack at launch. For now it only
// holds its form with the table outlet; the rows come with the form's own code.
class FirstViewController : public ui::ViewController {
    Q_OBJECT
public:
    FirstViewController();
    ~FirstViewController() override;

    ui::TableView* tableView() const;
    void viewDidLoad() override;

protected:
    void loadView() override;

private:
    std::unique_ptr<Ui::FirstViewController> m_ui;
};
