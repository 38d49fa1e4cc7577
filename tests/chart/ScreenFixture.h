#pragma once
// The chart screen as the application shows it: pushed on a navigation stack in the phone-sized
// window, made from a storyboard whose export screen is a stand-in that only keeps what it is
// handed.
//
// The family fixtures come first: one of their members is named like a Qt keyword macro.
#include "tests/chart/model/ChartFixtures.h"

#include "chart/ChartContentView.h"
#include "chart/TreeFrameViewController.h"
#include "export/CaptureViewController.h"
#include "platform/AlertController.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/ImagePickerController.h"
#include "platform/LayoutConstraint.h"
#include "platform/Storyboard.h"
#include "platform/View.h"
#include "platform/picker/CameraSource.h"
#include "resources/Resources.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

inline void PrintTo(const QRect& r, std::ostream* os)
{
    *os << "QRect(" << r.x() << ", " << r.y() << ", " << r.width() << ", " << r.height() << ")";
}
inline void PrintTo(const QPointF& p, std::ostream* os)
{
    *os << "QPointF(" << p.x() << ", " << p.y() << ")";
}
inline void PrintTo(const QSize& s, std::ostream* os)
{
    *os << "QSize(" << s.width() << ", " << s.height() << ")";
}
inline void PrintTo(const QColor& c, std::ostream* os)
{
    *os << c.name(QColor::HexArgb).toStdString();
}

namespace chartscreen {

using chart::testing::Family;
using chart::testing::marriedRecord;
using chart::testing::unmarriedRecord;

// The export screen's stand-in: it keeps the picture and the background choice and does
// nothing when it shows.
class StubCapture : public CaptureViewController {
public:
    void viewDidLoad() override {}
    void viewWillAppear(bool) override {}
    void viewDidAppear(bool) override {}
    void viewWillDisappear(bool) override {}
    void viewDidDisappear(bool) override {}

protected:
    void loadView() override { setView(new QWidget); }
};

// A camera that shows a fixed frame and takes a fixed picture.
class StillCamera : public ui::picker::CameraSource {
public:
    explicit StillCamera(QImage still) : m_still(std::move(still)) {}
    void start() override { emit frameChanged(m_still); }
    void stop() override {}
    void capture() override { emit imageCaptured(m_still); }

private:
    QImage m_still;
};

// A married user with parents, grandparents, brothers and sisters, children, and father's
// siblings with cousins on both sides: every kind of box and button.
inline Family fullFamily()
{
    Family f;
    f.user = "Ada";
    f.father = "Ben";
    f.mother = "Cleo";
    f.grandfather = "Dan";
    f.grandmother = "Eve";
    f.siblings = {"Finn", "Gail"};
    f.married = true;
    f.spouse = "Hugo";
    f.children = {"Ivy", "Jon", "Kai"};
    f.fatherSiblings = {marriedRecord("Lea", "Max", {"Ned", "Ola"}), unmarriedRecord("Pia"),
                        marriedRecord("Quin", "Rae", {"Sam", "Tia", "Uma"})};
    return f;
}

// An unmarried user with both parents, both grandparents and brothers and sisters: a family of
// `records` level records (one per slot but the father's-siblings row, the two empty rows at
// the end included), so with `records` - 7 brothers and sisters.
inline Family familyOfRecords(int records)
{
    Family f;
    f.father = "Father";
    f.mother = "Mother";
    f.grandfather = "Grandfather";
    f.grandmother = "Grandmother";
    for (int i = 0; i < records - 7; ++i) f.siblings.push_back("Sibling " + std::to_string(i + 1));
    return f;
}

class ChartScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        initApplicationResources();
        ui::Device::currentDevice().setValue(1, "orientation");
        m_storyboard.registerScene("TreeFrameViewController",
                                   [] { return std::make_unique<TreeFrameViewController>(); });
        m_storyboard.registerScene("CaptureViewController", [] { return std::make_unique<StubCapture>(); });
        m_storyboard.registerScene("Form", [] { return std::make_unique<ui::ViewController>(); });
        // The photo library's file dialog answers with whatever the test put in dialogAnswer.
        ui::ImagePickerController::setFileDialog([this](QWidget*, const QString&, const QString&) {
            ++dialogCalls;
            return dialogAnswer;
        });
        ui::ImagePickerController::setCameraAvailableOverride(false);
    }

    void TearDown() override
    {
        m_window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ui::ImagePickerController::setFileDialog({});
        ui::ImagePickerController::setCameraSourceFactory({});
        ui::ImagePickerController::setCameraAvailableOverride(std::nullopt);
        ui::Device::currentDevice().setValue(1, "orientation");
    }

    // "Preview" opens the application's own export screen rather than the stand-in.
    void useRealExportScreen()
    {
        m_storyboard.registerScene("CaptureViewController",
                                   [] { return std::make_unique<CaptureViewController>(); });
    }

    // Pushes a chart screen for the family, as the family form does, and lets it lay out.
    void open(const Family& family) { open(family.input()); }
    void open(const chart::ChartInput& input)
    {
        auto nav = ui::NavigationController::initWithRootViewController(
            m_storyboard.instantiateViewControllerWithIdentifier("Form"));
        nav->setNavigationBarHidden(true);
        m_nav = nav.get();
        m_window = std::make_unique<ui::Window>();
        m_window->setRootViewController(std::move(nav));
        m_window->makeKeyAndVisible();
        m_window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));

        auto s = m_storyboard.instantiate<TreeFrameViewController>("TreeFrameViewController");
        ASSERT_TRUE(s);
        s->setKinvorraArr(input.kinvorraArr);
        s->setFatherSibling(input.fatherSibling);
        s->setSibling(input.sibling);
        s->setChild(input.child);
        screen = s.get();
        m_nav->pushViewController(std::move(s), true);
        settle();
    }

    // Writes a picture of the window to $DZ_RENDER_DIR/<name>.png when that is set.
    void render(const QString& name) const
    {
        if (const char* dir = std::getenv("DZ_RENDER_DIR"))
            m_window->grab().save(QString(dir) + "/" + name + ".png");
    }

    // Runs pending layout passes and events.
    void settle()
    {
        ui::layoutIfNeeded(m_window.get());
        QApplication::processEvents();
    }

    ChartContentView* content() const { return screen->scrollSubview(); }
    const chart::Canvas& canvas() const { return screen->scene().scrollSubview; }
    ui::NavigationController* nav() const { return m_nav; }
    ui::Window* window() const { return m_window.get(); }

    // The first photo button carrying the tag.
    chart::ElementId buttonTagged(std::int64_t tag) const
    {
        const auto& elements = canvas().elements();
        for (chart::ElementId id = 0; id < elements.size(); ++id) {
            if (elements[id].kind == chart::ElementKind::PhotoButton && elements[id].tag == tag) return id;
        }
        return chart::kNoElement;
    }

    // Scrolls the element into the middle of the view and returns its centre in the content
    // view's coordinates.
    QPoint bringIntoView(chart::ElementId id)
    {
        const QRectF r = content()->widgetRect(canvas().frameOf(id));
        const QSize vp = screen->ScrollView()->viewport()->size();
        screen->ScrollView()->setContentOffset(r.center() - QPointF(vp.width() / 2.0, vp.height() / 2.0));
        QApplication::processEvents();
        return r.center().toPoint();
    }

    // Taps a content point with the mouse, as a finger would.
    void tapContent(QPoint p) { QTest::mouseClick(content(), Qt::LeftButton, {}, p); }
    void tapButton(chart::ElementId id) { tapContent(bringIntoView(id)); }

    // Taps the photo button and chooses "Gallery" in the alert that follows.
    void openGalleryFor(chart::ElementId id)
    {
        tapButton(id);
        ui::AlertController* alert = ui::AlertController::visibleAlert();
        ASSERT_NE(alert, nullptr);
        ASSERT_TRUE(alert->tapActionWithTitle("Gallery"));
    }

    // A picture file of one colour in the test's folder.
    QString pictureFile(const QString& name, QColor colour, QSize size = QSize(300, 200))
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = m_files.filePath(name);
        image.save(path);
        return path;
    }
    // A file that is not what its name says.
    QString bogusFile(const QString& name)
    {
        const QString path = m_files.filePath(name);
        QFile f(path);
        if (f.open(QIODevice::WriteOnly)) f.write("this is no picture\n");
        return path;
    }

    QAbstractButton* pickerButton(const char* name) const
    {
        return screen->picker()->isViewLoaded()
            ? screen->picker()->view()->findChild<QAbstractButton*>(QString::fromLatin1(name))
            : nullptr;
    }
    // Accepts the square crop in the picker's edit step, once it shows.
    void chooseCrop()
    {
        QTRY_VERIFY(pickerButton("chooseButton") && pickerButton("chooseButton")->isVisible());
        QTest::mouseClick(pickerButton("chooseButton"), Qt::LeftButton);
        settle();
    }
    // Puts a photo of one colour into the button: tap, "Gallery", the file, "Choose".
    void putPhoto(chart::ElementId button, QColor colour)
    {
        dialogAnswer = pictureFile(colour.name().mid(1) + ".png", colour);
        openGalleryFor(button);
        chooseCrop();
    }

    // Chooses a row of the options menu, opening the menu first when it is closed.
    void chooseMenuRow(int row)
    {
        if (screen->Hidetable()->isHidden()) QTest::mouseClick(screen->captureviewBtn(), Qt::LeftButton);
        ui::TableViewCell* cell = screen->Hidetable()->cellForRowAtIndexPath({0, row});
        ASSERT_NE(cell, nullptr);
        QTest::mouseClick(cell, Qt::LeftButton, {}, cell->rect().center());
    }

    // Taps item k of the background picker, scrolling it into view first.
    void chooseBackground(int item)
    {
        ui::CollectionView* picker = screen->collectionView();
        picker->setContentOffset(QPointF(picker->frameForItemAtIndexPath({0, item}).x() - 12, 0));
        ui::CollectionViewCell* cell = picker->cellForItemAtIndexPath({0, item});
        ASSERT_NE(cell, nullptr);
        QTest::mouseClick(cell, Qt::LeftButton, {}, cell->rect().center());
    }

    // Runs "Preview" and returns the export screen it pushed.
    StubCapture* preview()
    {
        const std::size_t before = m_nav->viewControllers().size();
        chooseMenuRow(2);
        if (m_nav->viewControllers().size() != before + 1) return nullptr;
        return dynamic_cast<StubCapture*>(m_nav->topViewController());
    }

    // Back from the export screen to the chart.
    void back()
    {
        m_nav->popViewControllerAnimated(true);
        settle();
    }

    TreeFrameViewController* screen = nullptr;
    QString dialogAnswer;
    int dialogCalls = 0;

private:
    QTemporaryDir m_files;
    ui::Storyboard m_storyboard{"Test"};
    std::unique_ptr<ui::Window> m_window;
    ui::NavigationController* m_nav = nullptr;
};

}  // namespace chartscreen
