#pragma once
// A window that runs the real family form and father's-siblings form from a storyboard,
// with a chart scene that records what it received, and helpers to drive them like a person.
#include "chart/TreeFrameViewController.h"
#include "entry/FatherSiblingViewController.h"
#include "entry/FirstViewController.h"
#include "entry/FormCells.h"
#include "platform/AlertController.h"
#include "platform/Application.h"
#include "platform/GraphicsContext.h"
#include "platform/Storyboard.h"
#include "platform/View.h"
#include "resources/Resources.h"

#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

// What a chart scene had been given by the time its view loaded.
struct Received {
    std::vector<std::string> kinvorraArr;
    std::vector<std::vector<std::string>> fatherSibling;
    std::int64_t sibling = 0;
    std::int64_t child = 0;
};

class RecordingChart : public TreeFrameViewController {
public:
    static inline std::vector<Received> log;
    void viewDidLoad() override
    {
        log.push_back(Received{kinvorraArr(), fatherSibling(), sibling(), child()});
    }
};

inline std::unique_ptr<ui::Storyboard> makeEntryStoryboard()
{
    initApplicationResources();
    auto board = std::make_unique<ui::Storyboard>("EntryTest");
    board->registerScene("FirstViewController", [] { return std::make_unique<FirstViewController>(); });
    board->registerScene("FatherSiblingViewController",
                         [] { return std::make_unique<FatherSiblingViewController>(); });
    board->registerScene("TreeFrameViewController", [] { return std::make_unique<RecordingChart>(); });
    ui::Storyboard* b = board.get();
    board->setInitialScene([b] {
        return ui::NavigationController::initWithRootViewController(
            b->instantiateViewControllerWithIdentifier("FirstViewController"));
    });
    return board;
}

class EntryScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        RecordingChart::log.clear();
        ui::Device::currentDevice().setValue(1, "orientation");
        board = makeEntryStoryboard();
        window = std::make_unique<ui::Window>();
        window->setRootViewController(board->instantiateInitialViewController());
        window->makeKeyAndVisible();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        ASSERT_NE(form(), nullptr);
        ASSERT_EQ(table()->numberOfRowsInSection(0), 9);
    }
    void TearDown() override
    {
        window.reset();
        // Screens dismissed or popped go from the event loop.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    ui::NavigationController* nav() const
    {
        return dynamic_cast<ui::NavigationController*>(window->rootViewController());
    }
    FirstViewController* form() const
    {
        return dynamic_cast<FirstViewController*>(nav()->viewControllers().front());
    }
    ui::TableView* table() const { return form()->tableView(); }
    FatherSiblingViewController* siblingsForm() const
    {
        return dynamic_cast<FatherSiblingViewController*>(nav()->presentedViewController());
    }

    // The cell of a row, scrolled into view first.
    static ui::TableViewCell* cellAt(ui::TableView* t, std::int64_t section, std::int64_t row)
    {
        t->scrollToRowAtIndexPath({section, row});
        return t->cellForRowAtIndexPath({section, row});
    }
    static ui::TextField* fieldAt(ui::TableView* t, std::int64_t section, std::int64_t row)
    {
        ui::TableViewCell* c = cellAt(t, section, row);
        return c ? c->findChild<ui::TextField*>() : nullptr;
    }
    // The row's button: add, remove, married toggle or the button row's.
    static ui::Button* buttonAt(ui::TableView* t, std::int64_t section, std::int64_t row)
    {
        ui::TableViewCell* c = cellAt(t, section, row);
        return c ? c->findChild<ui::Button*>() : nullptr;
    }
    ui::TextField* field(std::int64_t row) const { return fieldAt(table(), 0, row); }
    ui::Button* button(std::int64_t row) const { return buttonAt(table(), 0, row); }
    QString text(std::int64_t row) const { return field(row)->text(); }

    // A person touches the field and types at the end of its text.
    static void type(ui::TextField* f, const QString& keys)
    {
        ASSERT_NE(f, nullptr);
        QTest::mouseClick(f, Qt::LeftButton, {}, QPoint(5, f->height() / 2));
        ASSERT_TRUE(f->hasFocus());
        QTest::keyClick(f, Qt::Key_End);
        QTest::keyClicks(f, keys);
    }
    // A person deletes everything in the field.
    static void clear(ui::TextField* f)
    {
        ASSERT_NE(f, nullptr);
        QTest::mouseClick(f, Qt::LeftButton, {}, QPoint(5, f->height() / 2));
        f->selectAll();
        QTest::keyClick(f, Qt::Key_Backspace);
    }
    // Text that cannot be typed with keys (outside Latin-1) is set and its editing ended.
    static void enter(ui::TextField* f, const QString& value)
    {
        ASSERT_NE(f, nullptr);
        f->becomeFirstResponder();
        f->setText(value);
        QTest::keyClick(f, Qt::Key_Return);
    }
    static void tap(QWidget* w)
    {
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->isVisible());
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }

    // The message of the alert on screen, after tapping its button, which must be `button`.
    static std::optional<QString> takeAlert(const QString& buttonTitle)
    {
        ui::AlertController* alert = ui::AlertController::visibleAlert();
        if (!alert) return std::nullopt;
        EXPECT_EQ(alert->title(), "Alert");
        EXPECT_EQ(alert->actions().size(), 1u);
        const QString message = alert->message();
        QPushButton* b = alert->buttonForAction(buttonTitle);
        EXPECT_NE(b, nullptr) << "no button " << buttonTitle.toStdString();
        if (b) QTest::mouseClick(b, Qt::LeftButton);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return message;
    }

    std::vector<std::string> familySlots() const { return form()->kinvorraVal(); }

    // Opens the father's-siblings form from the family form, giving a father first if needed.
    FatherSiblingViewController* openSiblings()
    {
        if (familySlots()[1].empty()) enter(field(1), "John");
        tap(button(2));
        return siblingsForm();
    }
    // The last row: the button that builds the chart.
    void build() { tap(button(table()->numberOfRowsInSection(0) - 1)); }

    // Writes a picture of the window to $DZ_RENDER_DIR/<name>.png when that is set.
    void render(const char* name) const
    {
        if (const char* dir = std::getenv("DZ_RENDER_DIR")) {
            QApplication::processEvents();
            ui::renderViewInContext(window.get(), QSizeF(window->size()), 2, true)
                .qimage()
                .save(QString(dir) + "/" + name + ".png");
        }
    }

    std::unique_ptr<ui::Storyboard> board;
    std::unique_ptr<ui::Window> window;
};
