#include "Probe.h"

#include "platform/AlertController.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/Storyboard.h"
#include "platform/TextField.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QStackedWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <stdexcept>

namespace {

using ui::NavigationController;

// A window showing a navigation stack with a root screen "form", as at launch.
class Stack : public ::testing::Test {
protected:
    // Screens popped or dismissed here are deleted from the event loop; let that happen
    // while the log they write into still exists.
    void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    void SetUp() override
    {
        auto nav = NavigationController::initWithRootViewController(std::make_unique<Probe>("form", &log));
        this->nav = nav.get();
        form = nav->topViewController();
        window.setRootViewController(std::move(nav));
        window.makeKeyAndVisible();
    }
    std::unique_ptr<Probe> probe(const char* name) { return std::make_unique<Probe>(name, &log); }
    // Keyboard focus only moves inside an active window.
    bool activateWindow()
    {
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }

    // Counts the ends of editing of the fields it is the delegate of.
    struct Ends : ui::TextFieldDelegate {
        int count = 0;
        void textFieldDidEndEditing(ui::TextField*) override { ++count; }
    } ends;
    Log log;
    ui::Window window;
    NavigationController* nav = nullptr;
    ui::ViewController* form = nullptr;
};

TEST_F(Stack, RootLoadsOnceAndAppearsWhenWindowShows)
{
    EXPECT_EQ(take(log), (Log{"form.load", "form.willAppear", "form.didAppear"}));
    form->view();
    form->view();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(form->navigationController(), nav);
    EXPECT_EQ(nav->childViewControllers().size(), 1u);
}

TEST_F(Stack, PushAndPopRunAppearanceCallbacksInOrder)
{
    take(log);
    nav->pushViewController(probe("chart"), true);
    EXPECT_EQ(take(log),
              (Log{"chart.load", "form.willDisappear", "chart.willAppear", "form.didDisappear",
                   "chart.didAppear"}));
    ui::ViewController* chart = nav->topViewController();
    EXPECT_EQ(chart->navigationController(), nav);
    EXPECT_TRUE(chart->view()->isVisible());
    EXPECT_FALSE(form->view()->isVisible());

    nav->pushViewController(probe("export"), false);
    take(log);
    EXPECT_EQ(nav->childViewControllers().size(), 3u);

    ui::ViewController* popped = nav->popViewControllerAnimated(true);
    EXPECT_EQ(popped->navigationController(), nullptr);
    EXPECT_EQ(take(log),
              (Log{"export.willDisappear", "chart.willAppear", "export.didDisappear", "chart.didAppear"}));
    EXPECT_EQ(nav->topViewController(), chart);
    // The popped screen goes away from the event loop, not under the caller's feet.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(take(log), (Log{"export.deleted"}));

    nav->popViewControllerAnimated(false);
    take(log);
    EXPECT_EQ(nav->popViewControllerAnimated(false), nullptr);  // the root stays
    EXPECT_EQ(nav->childViewControllers().size(), 1u);
    EXPECT_TRUE(log.empty());
}

TEST_F(Stack, FullScreenPresentationHidesTheStackOverCurrentContextDoesNot)
{
    take(log);
    auto full = probe("sheet");
    full->setModalPresentationStyle(ui::ModalPresentationStyle::FullScreen);
    bool completed = false;
    form->presentViewController(std::move(full), true, [&] { completed = true; });
    EXPECT_TRUE(completed);
    EXPECT_EQ(take(log),
              (Log{"sheet.load", "form.willDisappear", "sheet.willAppear", "form.didDisappear",
                   "sheet.didAppear"}));
    ui::ViewController* sheet = form->presentedViewController();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->view()->geometry(), window.rect());  // covers the window

    sheet->dismissViewControllerAnimated(true);  // the presented screen may dismiss itself
    EXPECT_EQ(take(log),
              (Log{"sheet.willDisappear", "form.willAppear", "sheet.didDisappear", "form.didAppear"}));
    EXPECT_EQ(form->presentedViewController(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(take(log), (Log{"sheet.deleted"}));

    auto over = probe("siblings");
    over->setModalPresentationStyle(ui::ModalPresentationStyle::OverCurrentContext);
    form->presentViewController(std::move(over), true);
    EXPECT_EQ(take(log), (Log{"siblings.load", "siblings.willAppear", "siblings.didAppear"}));
    EXPECT_TRUE(form->isAppeared());
    form->dismissViewControllerAnimated(true);  // the presenter may dismiss too
    EXPECT_EQ(take(log), (Log{"siblings.willDisappear", "siblings.didDisappear"}));
}

TEST_F(Stack, PopoverTakesPreferredSizeCentredOnAWideScreenAndLeavesScreenBelowShown)
{
    ui::Device::currentDevice().setValue(4, "orientation");
    take(log);
    auto menu = probe("menu");
    menu->setModalPresentationStyle(ui::ModalPresentationStyle::Popover);
    menu->setPreferredContentSize(QSizeF(100, 100));
    nav->topViewController()->presentViewController(std::move(menu), true);
    EXPECT_EQ(take(log), (Log{"menu.load", "menu.willAppear", "menu.didAppear"}));
    EXPECT_EQ(form->presentedViewController()->view()->geometry(), QRect(398, 157, 100, 100));
    EXPECT_TRUE(form->isAppeared());
    ui::Device::currentDevice().setValue(1, "orientation");
}

// A phone's narrow screen has no room for a popover beside its anchor: it covers the screen.
TEST_F(Stack, PopoverOnANarrowScreenCoversItAndTheScreenBelowDisappears)
{
    take(log);
    auto menu = probe("menu");
    menu->setModalPresentationStyle(ui::ModalPresentationStyle::Popover);
    menu->setPreferredContentSize(QSizeF(100, 100));
    form->presentViewController(std::move(menu), true);
    EXPECT_EQ(
        take(log),
        (Log{"menu.load", "form.willDisappear", "menu.willAppear", "form.didDisappear", "menu.didAppear"}));
    EXPECT_EQ(form->presentedViewController()->view()->geometry(), nav->view()->rect());
    form->dismissViewControllerAnimated(true);
    EXPECT_EQ(take(log),
              (Log{"menu.willDisappear", "form.willAppear", "menu.didDisappear", "form.didAppear"}));
}

// A screen owned by its caller (a picker kept for the screen's life) survives dismissal, keeps
// its view and can be presented again.
TEST_F(Stack, ScreenOwnedByCallerSurvivesDismissalAndIsPresentedAgain)
{
    Probe picker("picker", &log);
    picker.setModalPresentationStyle(ui::ModalPresentationStyle::OverFullScreen);
    take(log);
    for (int round = 0; round < 2; ++round) {
        form->presentViewController(&picker, true);
        EXPECT_EQ(form->presentedViewController(), &picker);
        EXPECT_TRUE(picker.view()->isVisible());
        // Presenting it a second time while it is up is refused.
        nav->presentViewController(&picker, false);
        picker.dismissViewControllerAnimated(true);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(form->presentedViewController(), nullptr);
        EXPECT_FALSE(picker.view()->isVisible());
    }
    EXPECT_EQ(take(log),
              (Log{"picker.load", "picker.willAppear", "picker.didAppear", "picker.willDisappear",
                   "picker.didDisappear", "picker.willAppear", "picker.didAppear", "picker.willDisappear",
                   "picker.didDisappear"}));
}

// A share sheet shown inside its own navigation stack closes itself from within that stack.
TEST_F(Stack, ScreenInsidePresentedStackDismissesTheWholeStack)
{
    auto sheet = NavigationController::initWithRootViewController(probe("share"));
    sheet->setModalPresentationStyle(ui::ModalPresentationStyle::Popover);
    ui::ViewController* share = sheet->topViewController();
    form->presentViewController(std::move(sheet), true);
    take(log);

    bool completed = false;
    share->dismissViewControllerAnimated(true, [&] { completed = true; });
    EXPECT_TRUE(completed);
    EXPECT_EQ(form->presentedViewController(), nullptr);
    // On this narrow screen the popover covered the form, which therefore comes back.
    EXPECT_EQ(take(log),
              (Log{"share.willDisappear", "form.willAppear", "share.didDisappear", "form.didAppear"}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(take(log), (Log{"share.deleted"}));
}

// Keys typed while another screen is in front must not reach a field hidden under it.
TEST_F(Stack, PresentingEndsEditingOfFieldUnderneath)
{
    ASSERT_TRUE(activateWindow());
    auto* field = new ui::TextField(form->view());
    field->setDelegate(&ends);
    field->show();

    for (auto style :
         {ui::ModalPresentationStyle::FullScreen, ui::ModalPresentationStyle::OverCurrentContext}) {
        ends.count = 0;
        ASSERT_TRUE(field->becomeFirstResponder());
        ASSERT_TRUE(field->hasFocus());
        auto sheet = probe("sheet");
        sheet->setModalPresentationStyle(style);
        form->presentViewController(std::move(sheet), false);
        EXPECT_FALSE(field->hasFocus()) << static_cast<int>(style);
        EXPECT_EQ(ends.count, 1) << static_cast<int>(style);
        form->dismissViewControllerAnimated(false);
    }
}

TEST_F(Stack, PushEndsEditingAndPopDoesNotStartItAgain)
{
    ASSERT_TRUE(activateWindow());
    auto* field = new ui::TextField(form->view());
    field->setDelegate(&ends);
    field->show();
    ASSERT_TRUE(field->becomeFirstResponder());

    nav->pushViewController(probe("chart"), false);
    EXPECT_FALSE(field->hasFocus());
    EXPECT_EQ(ends.count, 1);
    nav->popViewControllerAnimated(false);
    // Coming back shows the form as it was left, with no field being edited.
    EXPECT_FALSE(field->hasFocus());
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(ends.count, 1);
}

TEST_F(Stack, DismissEndsEditingThereAndStartsNoneBelow)
{
    ASSERT_TRUE(activateWindow());
    auto* below = new ui::TextField(form->view());
    below->show();
    auto sheet = probe("siblings");
    sheet->setModalPresentationStyle(ui::ModalPresentationStyle::OverCurrentContext);
    form->presentViewController(std::move(sheet), false);
    auto* field = new ui::TextField(form->presentedViewController()->view());
    field->setDelegate(&ends);
    field->show();
    ASSERT_TRUE(field->becomeFirstResponder());

    form->presentedViewController()->dismissViewControllerAnimated(true);
    EXPECT_EQ(ends.count, 1);
    EXPECT_FALSE(below->hasFocus());
    EXPECT_FALSE(below->isEditing());
}

// Another window in front (a file dialog, another program) takes the keyboard from this one;
// what opens and closes meanwhile must still leave it where it belongs when this one is in
// front again: with nothing covered, and back on the control that opened the screen.
TEST_F(Stack, ScreensOpenedAndClosedBehindAnotherWindowKeepTheKeyboardWhereItBelongs)
{
    ASSERT_TRUE(activateWindow());
    // The opener is not the first control, where the keyboard would land anyway.
    for (int i = 0; i < 2; ++i) {
        auto* other = new ui::Button(form->view());
        other->setFocusPolicy(Qt::TabFocus);
        other->show();
    }
    auto* opener = new ui::Button(form->view());
    opener->setFocusPolicy(Qt::TabFocus);
    opener->show();
    auto* field = new ui::TextField(form->view());
    field->show();
    QWidget other;
    other.resize(100, 100);
    other.show();
    const auto inFront = [](QWidget* w) {
        w->activateWindow();
        return QTest::qWaitForWindowActive(w);
    };

    for (const bool push : {false, true}) {
        for (QWidget* had : std::initializer_list<QWidget*>{opener, field}) {
            had->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(had->hasFocus());
            ASSERT_TRUE(inFront(&other));
            if (push) {
                nav->pushViewController(probe("chart"), false);
            } else {
                auto sheet = probe("sheet");
                sheet->setModalPresentationStyle(ui::ModalPresentationStyle::OverCurrentContext);
                form->presentViewController(std::move(sheet), false);
            }
            // Back in front while the new screen is up: nothing it covers has the keyboard.
            ASSERT_TRUE(activateWindow());
            EXPECT_FALSE(form->view()->isAncestorOf(QApplication::focusWidget())) << push;
            ASSERT_TRUE(inFront(&other));
            if (push)
                nav->popViewControllerAnimated(false);
            else
                form->dismissViewControllerAnimated(false);
            ASSERT_TRUE(activateWindow());
            // The button that opened the screen has the keyboard again, with its ring; a field
            // does not start editing by itself.
            if (had == opener) {
                EXPECT_TRUE(opener->hasFocus()) << push;
                EXPECT_TRUE(opener->showsFocusRing()) << push;
            } else {
                EXPECT_FALSE(field->isEditing()) << push;
            }
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

// A covered screen takes nothing, but looks as it did: under the dim layer of a sheet or an
// alert it must not turn grey with boxes round its fields.
TEST_F(Stack, ACoveredScreenLooksAsItDidAndIsItselfAgainAfterwards)
{
    ASSERT_TRUE(activateWindow());
    auto* page = new QWidget(form->view());
    page->setGeometry(0, 0, 300, 120);
    auto* named = new ui::TextField(page);
    named->setText("Ada");
    named->setGeometry(10, 10, 200, 30);
    auto* empty = new ui::TextField(page);
    empty->setPlaceholder("Father Name");
    empty->setGeometry(10, 50, 200, 30);
    auto* label = new QLabel("Married ?", page);
    label->setGeometry(10, 90, 200, 20);
    page->show();
    const QImage before = page->grab().toImage();

    auto sheet = probe("sheet");
    sheet->setModalPresentationStyle(ui::ModalPresentationStyle::OverCurrentContext);
    form->presentViewController(std::move(sheet), false);
    ASSERT_FALSE(page->isEnabled());
    EXPECT_EQ(page->grab().toImage(), before);

    form->dismissViewControllerAnimated(false);
    EXPECT_TRUE(page->isEnabled());
    EXPECT_FALSE(page->testAttribute(Qt::WA_SetPalette)) << "the page follows its window's colours again";
    EXPECT_EQ(page->grab().toImage(), before);
    // Disabled for a reason of its own, it looks disabled as before.
    page->setEnabled(false);
    EXPECT_NE(page->grab().toImage(), before);
}

TEST_F(Stack, OnlyOnePresentationAtATimeTheNextWaitsForItsTurn)
{
    auto appeared = [this](const std::string& name) {
        const Log seen = take(log);
        return std::find(seen.begin(), seen.end(), name + ".didAppear") != seen.end();
    };
    form->presentViewController(probe("first"), false);
    take(log);
    // Asked while the first is up, the second waits for it to go.
    nav->topViewController()->presentViewController(probe("second"), false);
    QApplication::processEvents();
    EXPECT_FALSE(appeared("second"));
    form->dismissViewControllerAnimated(false);
    QApplication::processEvents();
    EXPECT_TRUE(appeared("second"));
    form->dismissViewControllerAnimated(false);
    QApplication::processEvents();

    // An alert presents nothing over itself: a screen asked for from one waits for it too.
    auto alert = ui::AlertController::alertControllerWithTitle("One", "at a time");
    alert->addAction(ui::AlertAction::actionWithTitle("Ok", ui::AlertActionStyle::Default));
    form->presentViewController(std::move(alert), false);
    ui::ViewController* up = form->presentedViewController();
    ASSERT_NE(up, nullptr);
    take(log);
    up->presentViewController(probe("third"), false);
    QApplication::processEvents();
    EXPECT_FALSE(appeared("third"));
    EXPECT_EQ(form->presentedViewController(), up);
    up->dismissViewControllerAnimated(false);
    QApplication::processEvents();
    EXPECT_TRUE(appeared("third"));
}

TEST_F(Stack, WindowFollowsOrientationKeyAndScreenBounds)
{
    ui::Device& device = ui::Device::currentDevice();
    device.setValue(4, "orientation");
    EXPECT_EQ(window.size(), QSize(896, 414));
    EXPECT_EQ(ui::Screen::mainScreen().bounds(), QRectF(0, 0, 896, 414));
    EXPECT_EQ(nav->view()->size(), QSize(896, 414));
    device.setValue(7, "orientation");  // not an orientation: ignored
    device.setValue(1, "other key");
    EXPECT_EQ(device.orientation(), 4);
    device.setValue(1, "orientation");
    EXPECT_EQ(window.size(), QSize(414, 896));
    EXPECT_EQ(ui::Screen::mainScreen().bounds(), QRectF(0, 0, 414, 896));
}

// A window manager frames the window after it is shown and moves it to make room for the
// frame, and only then is the room inside the frame known, with no word from the display.
// Here the room changes unannounced (the main screen's size) and the window is moved.
TEST_F(Stack, WindowTakesTheRoomAgainWhenItIsMovedIntoItsFrame)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_EQ(window.size(), QSize(414, 896));
    ui::Screen::mainScreen().setSizeOverride(QSizeF(414, 697));
    window.move(window.pos() + QPoint(1, 22));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.size() == QSize(414, 697); }, 1000)) << window.height();
    EXPECT_EQ(nav->view()->size(), QSize(414, 697));
    ui::Screen::mainScreen().setSizeOverride(std::nullopt);
    window.followScreen();
}

TEST_F(Stack, BarHiddenTintAndItemsOfTopScreen)
{
    ui::NavigationBar* bar = nav->navigationBar();
    EXPECT_TRUE(bar->isVisible());
    nav->setNavigationBarHidden(true, false);
    EXPECT_FALSE(bar->isVisible());
    bar->setBarTintColor(ui::Color::whiteColor());
    EXPECT_EQ(bar->barTintColor(), ui::Color::whiteColor());

    nav->setNavigationBarHidden(false);
    nav->pushViewController(probe("chart"), false);
    auto* back = new QWidget;
    back->setObjectName("backItem");
    nav->topViewController()->navigationItem().setLeftBarButtonItem(
        ui::BarButtonItem::initWithCustomView(back));
    EXPECT_EQ(back->parentWidget()->parentWidget(), bar);
    EXPECT_TRUE(back->isVisible());
    nav->popViewControllerAnimated(false);
    EXPECT_FALSE(back->isVisible());
}

TEST(Storyboard, MakesNewScenesThatKnowTheirStoryboard)
{
    Log log;
    ui::Storyboard board("Main");
    board.registerScene("Chart", [&log] { return std::make_unique<Probe>("chart", &log); });
    board.setInitialScene([&board] {
        return NavigationController::initWithRootViewController(
            board.instantiateViewControllerWithIdentifier("Chart"));
    });
    auto a = board.instantiateViewControllerWithIdentifier("Chart");
    auto b = board.instantiate<Probe>("Chart");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(a->storyboard(), &board);
    EXPECT_FALSE(a->isViewLoaded());  // the view waits until it is needed
    EXPECT_THROW(board.instantiateViewControllerWithIdentifier("Missing"), std::out_of_range);

    auto initial = board.instantiateInitialViewController();
    auto* nav = dynamic_cast<NavigationController*>(initial.get());
    ASSERT_NE(nav, nullptr);
    EXPECT_EQ(nav->topViewController()->storyboard(), &board);
}

TEST(ScreenView, StartsWithScreenSizeBeforeViewDidLoad)
{
    struct Sized : ui::ViewController {
        QSize seen;
        void viewDidLoad() override { seen = view()->size(); }
    } screen;
    screen.view();
    EXPECT_EQ(screen.seen, QSize(414, 896));
}

}  // namespace
