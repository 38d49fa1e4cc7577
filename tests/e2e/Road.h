#pragma once
// The real application, started as `main` starts it (its delegate and storyboard), driven
// through its screens and controls as a person would: taps, typed keys, menu rows. Only the
// outside world is stood in for: the Pictures folder is a temporary one, the platform's
// settings live in a temporary folder, and the photo library's file dialog answers with a file
// the test made.
#include "app/AppDelegate.h"
#include "app/MainStoryboard.h"
#include "chart/ChartContentView.h"
#include "chart/TreeFrameViewController.h"
#include "entry/FatherSiblingViewController.h"
#include "entry/FirstViewController.h"
#include "export/CaptureViewController.h"
#include "export/model/CustomPhotoAlbum.h"
#include "platform/AlertController.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/CollectionView.h"
#include "platform/ImagePickerController.h"
#include "platform/ScrollView.h"
#include "platform/TableView.h"
#include "platform/TextField.h"
#include "platform/View.h"
#include "platform/photos/FolderPhotoLibrary.h"
#include "resources/Resources.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <string>

namespace road {

class Road : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        // Where the user's pictures and the platform's remembered answers go.
        qputenv("DZ_PICTURES_DIR", picturesFolder().toUtf8());
        qputenv("XDG_CONFIG_HOME", m_tmp.filePath("config").toUtf8());
        ui::ImagePickerController::setFileDialog(
            [this](QWidget*, const QString&, const QString&) { return m_dialogAnswer; });
        ui::ImagePickerController::setCameraAvailableOverride(false);
        ui::Device::currentDevice().setValue(1, "orientation");
        initApplicationResources();
        // As the application's main does before it launches.
        ui::FolderPhotoLibrary::setSavedPicturesAlbum(
            QString::fromStdString(capture::CustomPhotoAlbum::albumName()));
        ui::FolderPhotoLibrary::installShared();
        ui::Application::sharedApplication().launch(std::make_unique<AppDelegate>(), makeMainStoryboard());
        window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    }

    void TearDown() override
    {
        ui::Application::sharedApplication().shutdown();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (auto library =
                std::dynamic_pointer_cast<ui::FolderPhotoLibrary>(photos::Library::sharedPhotoLibrary()))
            library->drain();
        capture::CustomPhotoAlbum::setSharedInstance(nullptr);
        photos::Library::setSharedPhotoLibrary(nullptr);
        ui::ImagePickerController::setFileDialog({});
        ui::ImagePickerController::setCameraAvailableOverride(std::nullopt);
    }

    QString picturesFolder() const { return m_tmp.filePath("Pictures"); }
    QDir album() const { return QDir(picturesFolder() + "/Davevuve Zezo"); }
    QStringList savedPictures() const { return album().entryList({"*.png"}, QDir::Files); }

    ui::Window* window() const { return ui::Application::sharedApplication().keyWindow(); }
    ui::NavigationController* nav() const
    {
        return dynamic_cast<ui::NavigationController*>(window()->rootViewController());
    }
    template <class T>
    T* top() const
    {
        return dynamic_cast<T*>(nav()->topViewController());
    }

    // Lets pending layout passes, paints and queued calls run.
    static void settle()
    {
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }

    // Saves a picture of the window as a person sees it, when DZ_SCREENSHOT_DIR names a folder:
    // from the display server when there is one, otherwise as the window draws itself.
    void screenshot(const char* name) const
    {
        const QByteArray dir = qgetenv("DZ_SCREENSHOT_DIR");
        if (dir.isEmpty()) return;
        settle();
        QTest::qWait(50);
        QPixmap shot;
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            shot = window()->screen()->grabWindow(window()->winId());
        if (shot.isNull()) shot = window()->grab();
        QDir().mkpath(QString::fromUtf8(dir));
        shot.save(QString::fromUtf8(dir) + "/" + name + ".png");
    }

    // ---- taps and typing ------------------------------------------------------------------

    static void tap(QWidget* w)
    {
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->isVisible()) << w->objectName().toStdString();
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        settle();
    }
    // A person touches the field, clears it and types; Return ends the editing.
    static void type(ui::TextField* f, const QString& keys)
    {
        ASSERT_NE(f, nullptr);
        QTest::mouseClick(f, Qt::LeftButton, {}, QPoint(6, f->height() / 2));
        ASSERT_TRUE(f->hasFocus());
        f->selectAll();
        if (keys.isEmpty())
            QTest::keyClick(f, Qt::Key_Backspace);
        else
            QTest::keyClicks(f, keys);
        QTest::keyClick(f, Qt::Key_Return);
        settle();
    }

    static ui::TableViewCell* cell(ui::TableView* t, std::int64_t section, std::int64_t row)
    {
        t->scrollToRowAtIndexPath({section, row});
        settle();
        return t->cellForRowAtIndexPath({section, row});
    }
    static ui::TextField* field(ui::TableView* t, std::int64_t section, std::int64_t row)
    {
        ui::TableViewCell* c = cell(t, section, row);
        return c ? c->findChild<ui::TextField*>() : nullptr;
    }
    static ui::Button* rowButton(ui::TableView* t, std::int64_t section, std::int64_t row)
    {
        ui::TableViewCell* c = cell(t, section, row);
        return c ? c->findChild<ui::Button*>() : nullptr;
    }

    // The alert on screen once it shows with this message (any message when empty), answered
    // with `button`. Returns its title, or "<none>" when none came.
    static QString answer(const QString& message, const QString& button, int timeoutMs = 5000)
    {
        ui::AlertController* alert = nullptr;
        const bool shown = QTest::qWaitFor(
            [&] {
                alert = ui::AlertController::visibleAlert();
                return alert && (message.isEmpty() || alert->message() == message);
            },
            timeoutMs);
        if (!shown) return QStringLiteral("<none>");
        const QString title = alert->title();
        QPushButton* b = alert->buttonForAction(button);
        EXPECT_NE(b, nullptr) << "no button " << button.toStdString();
        if (b) QTest::mouseClick(b, Qt::LeftButton);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        settle();
        return title;
    }

    // ---- the family form ------------------------------------------------------------------

    FirstViewController* form() const
    {
        return dynamic_cast<FirstViewController*>(nav()->viewControllers().front());
    }
    ui::TableView* formTable() const { return form()->tableView(); }
    void typeRow(std::int64_t row, const QString& name) { type(field(formTable(), 0, row), name); }
    void tapRow(std::int64_t row) { tap(rowButton(formTable(), 0, row)); }
    void buildTree() { tapRow(formTable()->numberOfRowsInSection(0) - 1); }
    // Parents, grandparents, twelve brothers and sisters, a spouse and a child: on a short
    // screen the form is taller than the window, and so is the chart.
    void typeTallFamily()
    {
        typeRow(0, "ada");
        typeRow(1, "ben");
        typeRow(3, "cleo");
        typeRow(4, "dan");
        typeRow(5, "eve");
        for (int i = 0; i < 11; ++i) tapRow(6);
        for (int s = 0; s < 12; ++s) typeRow(6 + s, QStringLiteral("sib %1").arg(QChar('a' + s)));
        tapRow(18);  // married
        typeRow(19, "iris");
        typeRow(20, "jon");
    }

    // Opens the father's-siblings form with the launcher's button; nullptr when it does not come.
    FatherSiblingViewController* openFathersSiblings()
    {
        tapRow(2);
        return dynamic_cast<FatherSiblingViewController*>(nav()->presentedViewController());
    }
    // Types the form's first record: the father's brother or sister, married, with a spouse and
    // a first child.
    static void typeMarriedRecord(ui::TableView* st, const QString& name, const QString& spouse,
                                  const QString& child)
    {
        type(field(st, 0, 0), name);
        tap(rowButton(st, 0, 1));  // married
        type(field(st, 0, 2), spouse);
        type(field(st, 0, 3), child);
    }

    // ---- the chart screen -----------------------------------------------------------------

    TreeFrameViewController* chart() const { return top<TreeFrameViewController>(); }
    // The photo button with this tag on a chart screen.
    static chart::ElementId photoButtonOf(const TreeFrameViewController* screen, std::int64_t tag)
    {
        const auto& elements = screen->scene().scrollSubview.elements();
        for (chart::ElementId id = 0; id < elements.size(); ++id)
            if (elements[id].kind == chart::ElementKind::PhotoButton && elements[id].tag == tag) return id;
        return chart::kNoElement;
    }
    // The photo button at the user's place: the middle box of the user's row.
    static chart::ElementId usersButtonOf(const TreeFrameViewController* screen)
    {
        const chart::TagList& row = screen->state().davevuveZezoLevel3;
        return row.empty() ? chart::kNoElement : photoButtonOf(screen, row[row.size() / 2] + 70);
    }
    chart::ElementId photoButton(std::int64_t tag) const { return photoButtonOf(chart(), tag); }
    chart::ElementId usersButton() const { return usersButtonOf(chart()); }
    // Scrolls the button into view, taps it, chooses "Gallery", and accepts the square crop of
    // a portrait whose face, at its centre, has the colour.
    void putPhoto(chart::ElementId button, QColor colour)
    {
        ASSERT_NE(button, chart::kNoElement);
        preparePortrait(colour);

        ChartContentView* content = chart()->scrollSubview();
        const QRectF r = content->widgetRect(chart()->scene().scrollSubview.frameOf(button));
        const QSize viewport = chart()->ScrollView()->viewport()->size();
        chart()->ScrollView()->setContentOffset(r.center() -
                                                QPointF(viewport.width() / 2.0, viewport.height() / 2.0));
        settle();
        QTest::mouseClick(content, Qt::LeftButton, {}, r.center().toPoint());
        ASSERT_EQ(answer({}, "Gallery"), "Choose Media Type");
        QAbstractButton* choose = cropStepChooseButton();
        ASSERT_NE(choose, nullptr);
        screenshot("05-photo-crop");
        tap(choose);
    }
    // The crop step's "Choose", once the picker shows it; nullptr when it never comes.
    QAbstractButton* cropStepChooseButton()
    {
        QAbstractButton* choose = nullptr;
        (void)QTest::qWaitFor([&] {
            choose = chart()->picker()->isViewLoaded()
                ? chart()->picker()->view()->findChild<QAbstractButton*>("chooseButton")
                : nullptr;
            return choose && choose->isVisible();
        });
        return choose && choose->isVisible() ? choose : nullptr;
    }
    // The file the photo library's dialog answers with next: a portrait whose face, at its
    // centre, has the colour.
    void preparePortrait(QColor colour)
    {
        // A portrait: a head in `colour` at the centre, shoulders, over a soft sky.
        QImage photo(400, 300, QImage::Format_RGB32);
        {
            QPainter p(&photo);
            p.setRenderHint(QPainter::Antialiasing);
            QLinearGradient sky(0, 0, 0, 300);
            sky.setColorAt(0, QColor(120, 170, 210));
            sky.setColorAt(1, QColor(200, 225, 240));
            p.fillRect(photo.rect(), sky);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(60, 70, 90));
            p.drawEllipse(QPointF(200, 330), 130, 110);
            p.setBrush(colour);
            p.drawEllipse(QPointF(200, 150), 62, 72);
        }
        m_dialogAnswer = m_tmp.filePath(colour.name().mid(1) + ".png");
        ASSERT_TRUE(photo.save(m_dialogAnswer));
    }
    // Chooses a row of the options menu, opening the menu when it is closed.
    void chooseMenuRow(int row)
    {
        if (chart()->Hidetable()->isHidden()) tap(chart()->captureviewBtn());
        tap(cell(chart()->Hidetable(), 0, row));
    }
    void chooseBackground(int item)
    {
        ui::CollectionView* picker = chart()->collectionView();
        picker->setContentOffset(QPointF(picker->frameForItemAtIndexPath({0, item}).x() - 12, 0));
        settle();
        tap(picker->cellForItemAtIndexPath({0, item}));
    }

    // ---- the export screen ----------------------------------------------------------------

    CaptureViewController* exportScreen() const { return top<CaptureViewController>(); }
    void chooseExportRow(int row)
    {
        if (exportScreen()->tableView()->isHidden()) tap(exportScreen()->optionButton());
        tap(cell(exportScreen()->tableView(), 0, row));
    }

    QTemporaryDir m_tmp;
    QString m_dialogAnswer;
};

}  // namespace road
