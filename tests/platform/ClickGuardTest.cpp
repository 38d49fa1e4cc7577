// A double click is one action when its first click changes what lies under the pointer: the
// second click neither acts on a screen that the first opened or uncovered, nor on a control
// that moved under the pointer. Clicks go through the window, as a display server sends them,
// so that Qt makes double clicks of them itself.
#include "platform/Application.h"
#include "platform/ViewController.h"
#include "tests/support/Clicks.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleHints>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

// A screen whose view holds push buttons, each counting its clicks.
class Screen : public ui::ViewController {
public:
    QPushButton* add(const QString& name, QRect frame, std::function<void()> action = {})
    {
        auto* b = new QPushButton(name, view());
        b->setGeometry(frame);
        QObject::connect(b, &QPushButton::clicked, b, [this, name, action] {
            ++clicks[name];
            if (action) action();
        });
        b->show();
        return b;
    }
    std::map<QString, int> clicks;
};

const QRect kSpot(100, 100, 160, 44);

class ClickGuard : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto root = std::make_unique<Screen>();
        this->root = root.get();
        auto nav = ui::NavigationController::initWithRootViewController(std::move(root));
        // As in the application: a presented screen covers the stack's screens exactly.
        nav->setNavigationBarHidden(true);
        this->nav = nav.get();
        window.setRootViewController(std::move(nav));
        window.makeKeyAndVisible();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    ui::Window window;
    ui::NavigationController* nav = nullptr;
    Screen* root = nullptr;
};

enum class Opens {
    Push,
    Present,
    Pop
};

class OpeningClick : public ClickGuard, public ::testing::WithParamInterface<Opens> {};

// A control of the screen that the first click brings up lies right where the pointer is.
TEST_P(OpeningClick, TheSecondClickLeavesTheScreenItBroughtUpAlone)
{
    auto next = std::make_unique<Screen>();
    Screen* other = next.get();
    QPushButton* opener = nullptr;
    Screen* shown = other;
    switch (GetParam()) {
    case Opens::Push:
        opener = root->add("open", kSpot, [&] { nav->pushViewController(std::move(next), true); });
        other->add("under", kSpot);
        break;
    case Opens::Present:
        opener = root->add("open", kSpot, [&] { root->presentViewController(std::move(next), true); });
        other->add("under", kSpot);
        break;
    case Opens::Pop:
        root->add("under", kSpot);
        nav->pushViewController(std::move(next), false);
        opener = other->add("open", kSpot, [&] { nav->popViewControllerAnimated(true); });
        shown = root;
        break;
    }
    clicks::doubleClick(opener);
    EXPECT_EQ(shown->clicks["under"], 0);
    ASSERT_TRUE(shown->view()->isVisible());

    // A click after a pause is a click of its own.
    QPushButton* under = shown->view()->findChild<QPushButton*>();
    clicks::click(under);
    EXPECT_EQ(shown->clicks["under"], 1);
}

INSTANTIATE_TEST_SUITE_P(Screens, OpeningClick, ::testing::Values(Opens::Push, Opens::Present, Opens::Pop),
                         [](const ::testing::TestParamInfo<Opens>& info) {
                             return std::string(info.param == Opens::Push          ? "Push"
                                                    : info.param == Opens::Present ? "Present"
                                                                                   : "Pop");
                         });

// Removing a row moves the row below it up under the pointer.
TEST_F(ClickGuard, TheSecondClickLeavesTheControlThatMovedUpAlone)
{
    auto* column = new QWidget(root->view());
    column->setGeometry(0, 100, 300, 200);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* remove = new QPushButton("Remove", column);
    auto* married = new QPushButton("Married ?", column);
    married->setCheckable(true);
    married->setChecked(true);
    layout->addWidget(remove);
    layout->addWidget(married);
    layout->addStretch(1);
    column->show();
    QObject::connect(remove, &QPushButton::clicked, remove, [&] { remove->hide(); });
    QApplication::processEvents();

    const QPoint at = window.mapFromGlobal(remove->mapToGlobal(remove->rect().center()));
    clicks::doubleClick(&window, at);
    EXPECT_TRUE(remove->isHidden());
    ASSERT_TRUE(married->geometry().contains(column->mapFrom(&window, at))) << "it moved under the pointer";
    EXPECT_TRUE(married->isChecked());
}

// Two fast clicks on a control that changes nothing on screen are two clicks, and a double
// click in a text field still selects a word.
TEST_F(ClickGuard, FastClicksThatChangeNothingOnScreenAllAct)
{
    QPushButton* more = root->add("more", kSpot);
    int doubleClicks = 0;
    struct Counter : QObject {
        int* count;
        explicit Counter(int* c) : count(c) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::MouseButtonDblClick) ++*count;
            return false;
        }
    } counter(&doubleClicks);
    more->installEventFilter(&counter);
    clicks::doubleClick(more);
    EXPECT_EQ(doubleClicks, 1) << "Qt made a double click of the two";
    EXPECT_EQ(root->clicks["more"], 2);

    auto* field = new QLineEdit("Ada Lovelace", root->view());
    field->setGeometry(20, 300, 300, 32);
    field->show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    clicks::doubleClick(field, QPoint(field->width() - 30, 16));
    EXPECT_EQ(field->selectedText(), "Lovelace");
}

// Qt makes no double click of a third fast click, nor of a fast click a little way off; they
// are second clicks all the same.
TEST_F(ClickGuard, EveryFastClickAfterTheOneThatActedIsLeftOut)
{
    auto next = std::make_unique<Screen>();
    Screen* other = next.get();
    QPushButton* opener = root->add("open", kSpot, [&] { nav->pushViewController(std::move(next), true); });
    other->add("under", kSpot);
    other->add("beside", kSpot.translated(0, 60));
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    const QPoint at = window.mapFromGlobal(opener->mapToGlobal(opener->rect().center()));

    clicks::click(&window, at);
    ASSERT_EQ(nav->topViewController(), other);
    clicks::click(&window, at + QPoint(0, 60), interval / 3);
    clicks::click(&window, at, interval / 3);
    clicks::click(&window, at, interval / 3);
    EXPECT_EQ(other->clicks["under"], 0);
    EXPECT_EQ(other->clicks["beside"], 0);
}

}  // namespace
