/*
 * Tests the alert controller shown over a form in a navigation stack: its contents, how screen
 * readers see it, how a tap closes it and then runs the handler, that it blocks input, that only
 * one alert shows at a time, and which actions Return and Escape press. The fixture covers the
 * form with a full-size button that counts taps, so a tap reaching it would show the alert does
 * not block input. Helper alerts carry a Cancel and an "ok" action whose handlers record into a
 * caller's vector. A closed alert is deleted from the event loop, so tests flush deferred deletes
 * before presenting the next one.
 */
#include "Probe.h"

#include "platform/AlertController.h"
#include "platform/Application.h"
#include "platform/Button.h"

#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class AlertOverScreen : public ::testing::Test {
protected:
    // Screens popped or dismissed here are deleted from the event loop; let that happen
    // while the log they write into still exists.
    void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    void SetUp() override
    {
        auto nav =
            ui::NavigationController::initWithRootViewController(std::make_unique<Probe>("form", &log));
        form = nav->topViewController();
        underneath = new ui::Button(form->view());
        // The button spans the whole 414 by 896 form, so any point on the screen, such as (20,
        // 20), lands on it unless something is laid above it.
        underneath->setGeometry(0, 0, 414, 896);
        underneath->addTarget(&counter, &TapCounter::tapped, ui::ControlEventTouchUpInside);
        window.setRootViewController(std::move(nav));
        window.makeKeyAndVisible();
        // The tests expect the log to be empty after presenting an alert, so what the form logged
        // while the window first appeared is taken out here.
        take(log);
    }

    // Builds an alert with the given title and two actions, Cancel first, then "ok", each
    // recording into ran; ran must outlive any tap on the alert.
    std::unique_ptr<ui::AlertController> alert(const QString& title, std::vector<std::string>* ran)
    {
        auto a = ui::AlertController::alertControllerWithTitle(title, "Please enter your name");
        a->addAction(ui::AlertAction::actionWithTitle(
            "Cancel", ui::AlertActionStyle::Cancel,
            [ran](const ui::AlertAction& x) { ran->push_back(x.title().toStdString()); }));
        a->addAction(ui::AlertAction::actionWithTitle(
            "ok", ui::AlertActionStyle::Default, [ran](const ui::AlertAction&) {
                // The alert is already gone when the handler runs.
                ran->push_back(ui::AlertController::visibleAlert() ? "ok-while-shown" : "ok");
            }));
        return a;
    }

    Log log;
    ui::Window window;
    ui::ViewController* form = nullptr;
    ui::Button* underneath = nullptr;
    // Counts touch-up-inside taps on the covering button; a non-zero count means a tap got past
    // the alert.
    struct TapCounter : QObject {
        int taps = 0;
        void tapped() { ++taps; }
    } counter;
};

TEST_F(AlertOverScreen, ShowsTitleMessageActionsAndTapClosesThenRunsHandler)
{
    std::vector<std::string> ran;
    // Although animation is requested, the checks below expect the alert to be visible and
    // queryable straight after the call.
    form->presentViewController(alert("Alert", &ran), true);
    // The screen below stays appeared: no callbacks for it.
    EXPECT_TRUE(log.empty());
    ui::AlertController* shown = ui::AlertController::visibleAlert();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->title(), "Alert");
    EXPECT_EQ(shown->message(), "Please enter your name");
    ASSERT_EQ(shown->actions().size(), 2u);
    EXPECT_EQ(shown->actions()[0].style(), ui::AlertActionStyle::Cancel);
    EXPECT_EQ(shown->view()->findChild<QLabel*>("alertTitle")->text(), "Alert");
    EXPECT_TRUE(shown->view()->isVisible());
    // A screen reader finds an alert, with its title and message, around the button that has
    // the keyboard.
    QAccessibleInterface* panel =
        QAccessible::queryAccessibleInterface(shown->view()->findChild<QWidget*>("alertSheet"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->role(), QAccessible::AlertMessage);
    EXPECT_EQ(panel->text(QAccessible::Name), "Alert");
    EXPECT_EQ(panel->text(QAccessible::Description), "Please enter your name");
    // The screen reader must meet the button inside the alert panel, not as a loose child of the
    // window.
    QAccessibleInterface* okButton = QAccessible::queryAccessibleInterface(shown->buttonForAction("ok"));
    ASSERT_NE(okButton, nullptr);
    EXPECT_EQ(okButton->parent()->object(), panel->object());

    QPushButton* ok = shown->buttonForAction("ok");
    ASSERT_NE(ok, nullptr);
    QTest::mouseClick(ok, Qt::LeftButton);
    // One handler ran, and it saw no visible alert. The form has nothing presented, and the form
    // below logged nothing, since it never disappeared.
    EXPECT_EQ(ran, (std::vector<std::string>{"ok"}));
    EXPECT_EQ(ui::AlertController::visibleAlert(), nullptr);
    EXPECT_EQ(form->presentedViewController(), nullptr);
    EXPECT_TRUE(log.empty());
}

TEST_F(AlertOverScreen, ModalAndOneAtATime)
{
    std::vector<std::string> ran;
    form->presentViewController(alert("Alert", &ran), false);
    ui::AlertController* first = ui::AlertController::visibleAlert();

    // A click on the screen below lands on the alert's dimmed layer, not on the button.
    QTest::mouseClick(window.childAt(QPoint(20, 20)), Qt::LeftButton);
    EXPECT_EQ(counter.taps, 0);

    // The second alert is refused while the first shows; anything printed on stderr about it is
    // captured and dropped so it does not clutter the test output.
    testing::internal::CaptureStderr();
    form->presentViewController(alert("Second", &ran), false);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(ui::AlertController::visibleAlert(), first);

    // tapActionWithTitle reports whether the tap was taken; after Cancel the alert is closing, so
    // "ok" is refused and only "Cancel" is recorded.
    EXPECT_TRUE(first->tapActionWithTitle("Cancel"));
    EXPECT_FALSE(first->tapActionWithTitle("ok"));  // already closing
    EXPECT_EQ(ran, (std::vector<std::string>{"Cancel"}));

    // Once it is gone the next alert can come.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    form->presentViewController(alert("Second", &ran), false);
    ASSERT_NE(ui::AlertController::visibleAlert(), nullptr);
    EXPECT_EQ(ui::AlertController::visibleAlert()->title(), "Second");
}

}  // namespace

namespace {

// Which action Return and Escape press, by the alert's actions and their styles.
struct KeyCase {
    // Actions in the order they are added to the alert, each with its title and style.
    std::vector<std::pair<QString, ui::AlertActionStyle>> actions;
    QString returnPresses;  // the action that starts with the keyboard
    QString escapePresses;  // empty: nothing
};

// Runs the fixture once per KeyCase, so each case gets a fresh window and form.
class AlertKeys : public AlertOverScreen, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(AlertKeys, ReturnPressesTheDefaultActionAndEscapeTheCancelOne)
{
    // Key clicks go to the focus widget, which needs an active window.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Each key is tried on a fresh alert built from the same actions.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        std::vector<std::string> ran;
        auto a = ui::AlertController::alertControllerWithTitle("Alert", "Choose");
        for (const auto& [title, style] : GetParam().actions) {
            a->addAction(ui::AlertAction::actionWithTitle(
                title, style, [&ran](const ui::AlertAction& x) { ran.push_back(x.title().toStdString()); }));
        }
        form->presentViewController(std::move(a), false);
        ui::AlertController* shown = ui::AlertController::visibleAlert();
        ASSERT_NE(shown, nullptr);
        // The keyboard must start on the action Return is meant to press.
        EXPECT_EQ(QApplication::focusWidget(), shown->buttonForAction(GetParam().returnPresses));
        QTest::keyClick(QApplication::focusWidget(), key);
        const QString expected = key == Qt::Key_Return ? GetParam().returnPresses : GetParam().escapePresses;
        // An empty escapePresses means Escape does nothing. The alert stays, and tapping its first
        // action closes it so the next loop can present again.
        if (expected.isEmpty()) {
            EXPECT_TRUE(ran.empty());
            EXPECT_EQ(ui::AlertController::visibleAlert(), shown);
            shown->tapActionWithTitle(GetParam().actions.front().first);
        } else {
            EXPECT_EQ(ran, (std::vector<std::string>{expected.toStdString()}));
            EXPECT_EQ(ui::AlertController::visibleAlert(), nullptr);
        }
        // The closed alert must be deleted before the next one is presented, or it would still
        // count as the visible alert.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

using Style = ui::AlertActionStyle;
// For example, with Don't Allow as Cancel and OK as Default, focus starts on OK, so Return presses
// OK and Escape presses Don't Allow. A lone action, whatever its style, answers both keys. Two
// destructive actions leave focus on the first, and Escape does nothing.
INSTANTIATE_TEST_SUITE_P(
    Shapes, AlertKeys,
    ::testing::Values(
        KeyCase{{{"ok", Style::Default}}, "ok", "ok"}, KeyCase{{{"OK", Style::Cancel}}, "OK", "OK"},
        KeyCase{{{"Don't Allow", Style::Cancel}, {"OK", Style::Default}}, "OK", "Don't Allow"},
        KeyCase{{{"Gallery", Style::Default}, {"Camera", Style::Default}, {"Cancel", Style::Cancel}},
                "Gallery",
                "Cancel"},
        // Without a default action the keyboard starts on the cancel one.
        KeyCase{{{"Delete", Style::Destructive}, {"Keep", Style::Cancel}}, "Keep", "Keep"},
        KeyCase{{{"Left", Style::Destructive}, {"Right", Style::Destructive}}, "Left", ""}));

}  // namespace
