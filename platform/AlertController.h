#pragma once
#include "platform/ViewController.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPushButton;

namespace ui {

enum class AlertActionStyle : int {
    Default = 0,
    Cancel = 1,
    Destructive = 2
};
enum class AlertControllerStyle : int {
    ActionSheet = 0,
    Alert = 1
};

class AlertAction {
public:
    using Handler = std::function<void(const AlertAction&)>;
    static AlertAction actionWithTitle(const QString& title, AlertActionStyle style, Handler handler = {});

    const QString& title() const { return m_title; }
    AlertActionStyle style() const { return m_style; }
    const Handler& handler() const { return m_handler; }

private:
    QString m_title;
    AlertActionStyle m_style = AlertActionStyle::Default;
    Handler m_handler;
};

// A message with a title and buttons, shown as a rounded panel over the dimmed window area of
// the screen that presents it; nothing under it takes touches or keys while it is up. The
// panel shows the title and message centred over a row of one button per action. Tapping an
// action closes the alert first and then runs the action's handler.
//
// The keyboard starts on the default action (the first of the default style, else the only
// one; without one, the cancel action), which shows that it has it; Tab moves between the
// actions, Space and Return press the one that has the keyboard, and Escape presses the cancel
// action (else the only one).
class AlertController : public ViewController {
    Q_OBJECT
public:
    static std::unique_ptr<AlertController> alertControllerWithTitle(
        const QString& title, const QString& message,
        AlertControllerStyle preferredStyle = AlertControllerStyle::Alert);

    ~AlertController() override;
    void addAction(AlertAction action);
    const std::vector<AlertAction>& actions() const { return m_actions; }
    const QString& title() const { return m_title; }
    const QString& message() const { return m_message; }
    AlertControllerStyle preferredStyle() const { return m_style; }

    // The alert on screen, if any (the latest shown when there are several windows).
    static AlertController* visibleAlert();
    // Taps the first action with the title; false when there is none.
    bool tapActionWithTitle(const QString& title);
    QPushButton* buttonForAction(const QString& title) const;
    // The actions Return (when no action has the keyboard) and Escape press; nullopt when
    // there is none.
    std::optional<std::size_t> defaultActionIndex() const;
    std::optional<std::size_t> cancelActionIndex() const;

    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

protected:
    void loadView() override;

private:
    AlertController() = default;
    void tap(std::size_t index);
    void keyPressed(int key);

    QString m_title;
    QString m_message;
    AlertControllerStyle m_style = AlertControllerStyle::Alert;
    std::vector<AlertAction> m_actions;
    std::vector<QPushButton*> m_buttons;
    bool m_tapped = false;
};

}  // namespace ui
