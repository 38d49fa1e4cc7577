/*
 * Tests the Button control. Target-action pairs are added without duplicates and removed one by
 * one or all together. The control event selects which actions a press or release fires. Changes
 * made during a tap take effect on the next tap, and a destroyed target is skipped and forgotten.
 * Also tests per-state pictures with fallback to the normal state, and painting of the background
 * and border. Focus rings, drawn by a button or laid over a frame by FocusRing, must show unless
 * the mouse brought the keyboard. Recorder, Retargeter and Counted serve as targets that record
 * their calls.
 */
#include "platform/Button.h"
#include "platform/FocusRing.h"

#include <QFrame>

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace {

// Records the order of calls; first takes the sender, which the button passes as itself.
struct Recorder : QObject {
    std::vector<std::string> calls;
    QObject* lastSender = nullptr;
    void first(QObject* sender)
    {
        calls.push_back("first");
        lastSender = sender;
    }
    void second() { calls.push_back("second"); }
};

TEST(ButtonTargetAction, AddingKeepsEarlierActionsRemovingTakesThemOff)
{
    ui::Button button;
    button.resize(80, 40);
    Recorder r;
    button.addTarget(&r, &Recorder::first, ui::ControlEventTouchUpInside);
    button.addTarget(&r, &Recorder::second, ui::ControlEventTouchUpInside);
    button.addTarget(&r, &Recorder::first, ui::ControlEventTouchUpInside);  // same pair: once

    QTest::mouseClick(&button, Qt::LeftButton);
    // Actions run in the order they were added, and the repeated pair ran once.
    EXPECT_EQ(r.calls, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(r.lastSender, &button);

    r.calls.clear();
    button.removeTarget(&r, &Recorder::first, ui::ControlEventTouchUpInside);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"second"}));

    r.calls.clear();
    // A null target with all events removes every action of every target.
    button.removeTarget(nullptr, ui::ControlEventAllEvents);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_TRUE(r.calls.empty());
    EXPECT_EQ(button.actionCount(), 0u);
}

TEST(ButtonTargetAction, EventsSelectActionsAndTouchUpInsideIs64)
{
    // The event constant is pinned to 64, the value the test name promises.
    EXPECT_EQ(ui::ControlEventTouchUpInside, 64u);
    ui::Button button;
    button.resize(80, 40);
    Recorder r;
    button.addTarget(&r, &Recorder::first, ui::ControlEventTouchDown);
    // A press alone fires the touch-down action.
    QTest::mousePress(&button, Qt::LeftButton);
    EXPECT_EQ(r.calls.size(), 1u);
    // Releasing outside the button is no touch-up-inside.
    button.addTarget(&r, &Recorder::second, ui::ControlEventTouchUpInside);
    // (500, 500) lies outside the 80 by 40 button, so only the earlier touch-down call is
    // recorded.
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(500, 500));
    EXPECT_EQ(r.calls, (std::vector<std::string>{"first"}));
}

// A row rebuild inside an action re-targets the very button being tapped.
struct Retargeter : QObject {
    ui::Button* button = nullptr;
    int oldRuns = 0, newRuns = 0;
    void oldAction()
    {
        ++oldRuns;
        // Empties and refills the button's actions while its own tap is being delivered; the test
        // expects the new action not to run in this same tap.
        button->removeTarget(nullptr, ui::ControlEventAllEvents);
        button->addTarget(this, &Retargeter::newAction, ui::ControlEventTouchUpInside);
    }
    void newAction() { ++newRuns; }
};

TEST(ButtonTargetAction, RetargetingDuringTapTakesEffectOnNextTap)
{
    ui::Button button;
    button.resize(80, 40);
    Retargeter r;
    r.button = &button;
    button.addTarget(&r, &Retargeter::oldAction, ui::ControlEventTouchUpInside);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(r.oldRuns, 1);
    EXPECT_EQ(r.newRuns, 0);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(r.oldRuns, 1);
    EXPECT_EQ(r.newRuns, 1);
}

// Counts its calls outside the object, so that a call made on a destroyed target shows
// without touching the dead object.
struct Counted : QObject {
    // Static, so the count can be read after the object has been destroyed.
    static inline int calls = 0;
    void action() { ++calls; }
};

TEST(ButtonTargetAction, DestroyedTargetIsSkippedAndItsConnectionGone)
{
    ui::Button button;
    button.resize(80, 40);
    Recorder living;
    Counted::calls = 0;
    // The dead target and its successor share one place in memory, as a freed and reused
    // allocation would.
    alignas(Counted) unsigned char place[sizeof(Counted)];
    Counted* dead = new (place) Counted;
    button.addTarget(dead, &Counted::action, ui::ControlEventTouchUpInside);
    button.addTarget(&living, &Recorder::second, ui::ControlEventTouchUpInside);
    // Ends the target's life with an explicit destructor call, leaving its storage for reuse.
    dead->~Counted();

    // The click must skip the dead target, run the living one, and drop the dead entry, leaving
    // one action.
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(Counted::calls, 0);
    EXPECT_EQ(living.calls, (std::vector<std::string>{"second"}));
    EXPECT_EQ(button.actionCount(), 1u);

    // A new target at the dead one's address gets a connection of its own.
    Counted* successor = new (place) Counted;
    ASSERT_EQ(static_cast<void*>(successor), static_cast<void*>(dead));
    // Not taken as a duplicate of the dead entry, so the count rises to two.
    button.addTarget(successor, &Counted::action, ui::ControlEventTouchUpInside);
    EXPECT_EQ(button.actionCount(), 2u);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(Counted::calls, 1);
    EXPECT_EQ(living.calls, (std::vector<std::string>{"second", "second"}));
    successor->~Counted();
}

TEST(ButtonPictures, PerStateWithNormalFallbackAndNoPictureIsNoPicture)
{
    ui::Button button;
    const ui::Image red(QImage(4, 4, QImage::Format_ARGB32));
    const ui::Image blue(QImage(2, 2, QImage::Format_ARGB32));
    button.setBackgroundImage(red, ui::ControlStateNormal);
    button.setImage(blue, ui::ControlStateSelected);
    // Highlighted has no background of its own and falls back to the normal one. Normal has no
    // image, since one was set only for Selected.
    EXPECT_FALSE(button.backgroundImageForState(ui::ControlStateHighlighted).isNull());
    EXPECT_TRUE(button.imageForState(ui::ControlStateNormal).isNull());
    EXPECT_EQ(button.imageForState(ui::ControlStateSelected).size(), QSizeF(2, 2));

    // An unknown name gives a null picture, which replaces the red background.
    button.setBackgroundImage(ui::Image::imageNamed("no such picture"), ui::ControlStateNormal);
    EXPECT_TRUE(button.currentBackgroundImage().isNull());
    button.resize(50, 50);
    QImage canvas(50, 50, QImage::Format_ARGB32);
    button.render(&canvas);  // painting without pictures is fine
}

TEST(ButtonPaint, DrawsBackgroundPictureOverWholeButton)
{
    ui::Button button;
    button.resize(40, 40);
    QImage green(2, 2, QImage::Format_ARGB32);
    green.fill(Qt::green);
    button.setBackgroundImage(ui::Image(green), ui::ControlStateNormal);
    button.setBorder(2.0, ui::Color::whiteColor());
    QImage canvas(40, 40, QImage::Format_ARGB32);
    canvas.fill(Qt::black);
    button.render(&canvas);
    // The 2 by 2 picture is stretched over the whole button, so the centre is green; the 2-pixel
    // border is drawn over its edge, making (0, 20) white.
    EXPECT_EQ(canvas.pixelColor(20, 20), QColor(Qt::green));
    EXPECT_EQ(canvas.pixelColor(0, 20), QColor(Qt::white));
}

TEST(FocusRings, ShowUnlessAClickBroughtTheKeyboard)
{
    QWidget window;
    window.resize(200, 100);
    // A button draws its own ring; a row wears a ring laid over it.
    auto* button = new ui::Button(&window);
    button->setGeometry(10, 10, 44, 44);
    button->setFocusPolicy(Qt::TabFocus);
    auto* row = new QFrame(&window);
    row->setGeometry(60, 10, 120, 44);
    row->setFocusPolicy(Qt::StrongFocus);
    ui::FocusRing::attach(row);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Detects the button's ring by its colour one pixel in from the left edge and checks that
    // showsFocusRing agrees with the paint.
    const auto buttonRing = [&] {
        QImage canvas(44, 44, QImage::Format_ARGB32);
        canvas.fill(Qt::transparent);
        button->render(&canvas);
        const bool painted = canvas.pixelColor(1, 22) == QColor(0, 122, 255);
        EXPECT_EQ(button->showsFocusRing(), painted);
        return painted;
    };
    // The row's ring is a FocusRing child, and its visibility is the ring.
    const auto rowRing = [&] { return row->findChild<ui::FocusRing*>()->isVisible(); };
    // Each case gives the keyboard for a reason, after a ring was shown or not.
    const struct {
        Qt::FocusReason reason;
        bool before;
        bool shown;
    } cases[] = {
        {Qt::MouseFocusReason, true, false},         {Qt::TabFocusReason, false, true},
        {Qt::BacktabFocusReason, false, true},       {Qt::ShortcutFocusReason, false, true},
        {Qt::OtherFocusReason, false, true},         {Qt::ActiveWindowFocusReason, true, true},
        {Qt::ActiveWindowFocusReason, false, false},
    };
    for (const auto& [control, ring] :
         {std::pair<QWidget*, std::function<bool()>>{button, buttonRing}, {row, rowRing}}) {
        for (const auto& c : cases) {
            control->clearFocus();
            // Tab focus makes the ring appear and mouse focus hides it, setting up the state
            // before.
            control->setFocus(c.before ? Qt::TabFocusReason : Qt::MouseFocusReason);
            ASSERT_EQ(ring(), c.before);
            control->clearFocus();
            // Losing the keyboard always hides the ring.
            EXPECT_FALSE(ring());
            control->setFocus(c.reason);
            ASSERT_TRUE(control->hasFocus());
            EXPECT_EQ(ring(), c.shown) << control->metaObject()->className() << ": reason " << c.reason
                                       << ", ring before " << c.before;
            // Given back later, the keyboard comes as it looks now.
            EXPECT_EQ(ui::FocusRing::reasonToRestore(control),
                      c.shown ? Qt::OtherFocusReason : Qt::MouseFocusReason);
        }
    }
}

}  // namespace
