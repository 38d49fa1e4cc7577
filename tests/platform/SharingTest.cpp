#include "platform/ActivityViewController.h"
#include "platform/Application.h"
#include "platform/MailComposeViewController.h"
#include "platform/MailProgram.h"
#include "tests/support/Clicks.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Puts stand-ins for xdg-email and xdg-mime first on the PATH: xdg-email writes each argument
// it gets on a line of its own, xdg-mime answers `handler` for the mail link type.
class FakeDesktop {
public:
    explicit FakeDesktop(const QString& handler)
    {
        m_oldPath = qgetenv("PATH");
        write("xdg-email",
              QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"%1.tmp\"\n"
                             "mv \"%1.tmp\" \"%1\"\n")
                  .arg(argsFile()));
        write("xdg-mime", QStringLiteral("#!/bin/sh\nprintf '%1'\n").arg(handler));
        qputenv("PATH", m_dir.path().toLocal8Bit() + ":" + m_oldPath);
    }
    ~FakeDesktop() { qputenv("PATH", m_oldPath); }

    QString argsFile() const { return m_dir.filePath("args"); }
    QStringList arguments() const
    {
        QFile f(argsFile());
        if (!f.open(QIODevice::ReadOnly)) return {};
        QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
        lines.removeLast();
        return lines;
    }
    const QTemporaryDir& dir() const { return m_dir; }

private:
    void write(const QString& name, const QString& script)
    {
        QFile f(m_dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(script.toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QTemporaryDir m_dir;
    QByteArray m_oldPath;
};

TEST(MailProgram, HandsTheMailOverAsArgumentsThatNoShellReads)
{
    FakeDesktop desktop("mail-client.desktop");
    ASSERT_TRUE(ui::MailProgram::isAvailable());
    ui::MailMessage m;
    m.toRecipients = {"help@maker.example", "--attach=/etc/passwd"};
    m.subject = "Hi $(touch pwned) `id`";
    m.body = "-first line\nsecond; line";
    m.attachments = {"/tmp/picture one.png"};
    ASSERT_TRUE(ui::MailProgram::send(m));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(desktop.argsFile()); }, 5000));
    EXPECT_EQ(desktop.arguments(),
              (QStringList{"--utf8", "--subject", "Hi $(touch pwned) `id`", "--body", "-first line",
                           "second; line", "--attach", "/tmp/picture one.png",
                           "mailto:help@maker.example,--attach%3D%2Fetc%2Fpasswd"}));
    EXPECT_FALSE(QFile::exists(QDir::current().filePath("pwned")));
}

TEST(MailProgram, NoHandlerForMailLinksMeansNoMailProgram)
{
    FakeDesktop desktop("");
    EXPECT_FALSE(ui::MailProgram::isAvailable());
}

TEST(OpenURL, OnlyValidLinksReachTheOpener)
{
    std::vector<QUrl> opened;
    ui::Application::setURLOpener([&](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
    std::vector<bool> heard;
    auto& app = ui::Application::sharedApplication();
    app.openURL(QUrl("itms-apps://store.example/app/id1"), {}, [&](bool ok) { heard.push_back(ok); });
    app.openURL(QUrl("http://bad host/", QUrl::StrictMode), {}, [&](bool ok) { heard.push_back(ok); });
    ui::Application::setURLOpener({});
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].toString(), "itms-apps://store.example/app/id1");
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST(Screen, ScaleIsAtLeastTwoPixelsPerPoint)
{
    EXPECT_GE(ui::Screen::mainScreen().scale(), 2.0);
}

// Failures inside the sheet are shown there, and the sheet stays for another try.
TEST(ActivitySheet, AFailedSaveOrMailKeepsTheSheetAndSaysWhy)
{
    QTemporaryDir tmp;
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ui::ViewController host;
    host.view()->show();
    host.view()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.view()));
    auto sheet =
        ui::ActivityViewController::initWithActivityItems({QStringLiteral("text"), ui::Image(picture)});
    ui::ActivityViewController* raw = sheet.get();
    std::vector<QString> finished;
    raw->setCompletionWithItemsHandler([&](const QString& type, bool) { finished.push_back(type); });
    ui::MailProgram::setAvailabilityCheck([] { return true; });
    ui::MailProgram::setSender([](const ui::MailMessage&) { return false; });
    ui::ActivityViewController::setSaveFileDialog(
        [&](QWidget*, const QString&) { return tmp.filePath("missing-folder/picture.png"); });
    host.presentViewController(std::move(sheet), false);

    // The keyboard starts on the first button; Tab moves on, Return presses the button that has
    // the keyboard.
    ASSERT_EQ(QApplication::focusWidget(), raw->view()->findChild<QPushButton*>("copyButton"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), raw->view()->findChild<QPushButton*>("saveButton"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    auto* status = raw->view()->findChild<QLabel*>("statusLabel");
    EXPECT_TRUE(status->isVisibleTo(raw->view()));
    EXPECT_TRUE(status->text().contains("picture.png")) << status->text().toStdString();
    const QByteArray oldTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", tmp.path().toLocal8Bit());
    raw->mail();
    qputenv("TMPDIR", oldTmp);
    EXPECT_EQ(status->text(), "The mail program could not be started.");
    EXPECT_EQ(host.presentedViewController(), raw);
    EXPECT_TRUE(finished.empty());
    EXPECT_TRUE(QDir(tmp.path()).entryList({"DavevuveZezo-*"}).isEmpty())
        << "the attachment is not left behind";

    // Escape, wherever the keyboard is on the sheet, is its Cancel.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(finished, std::vector<QString>{QString()});
    EXPECT_EQ(host.presentedViewController(), nullptr);
    ui::MailProgram::setAvailabilityCheck({});
    ui::MailProgram::setSender({});
    ui::ActivityViewController::setSaveFileDialog({});
}

// On a wide screen the sheet is a popover beside its anchor: around it the screen shows through
// a shade that takes the clicks there, and a click on it cancels the sheet.
TEST(ActivitySheet, AClickAroundThePopoverCancelsItAndReachesNothingBelow)
{
    ui::Device::currentDevice().setValue(4, "orientation");
    ui::Window window;
    window.setRootViewController(std::make_unique<ui::ViewController>());
    ui::ViewController* host = window.rootViewController();
    auto* back = new QPushButton("Back", host->view());
    back->setGeometry(10, 10, 60, 40);
    int backs = 0;
    QObject::connect(back, &QPushButton::clicked, [&] { ++backs; });
    window.makeKeyAndVisible();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QPoint at = back->geometry().center();
    const QColor before = window.grab().toImage().pixelColor(at + QPoint(0, 30));

    auto sheet = ui::ActivityViewController::initWithActivityItems({QStringLiteral("text")});
    std::vector<std::pair<QString, bool>> finished;
    sheet->setCompletionWithItemsHandler(
        [&](const QString& type, bool done) { finished.emplace_back(type, done); });
    auto nav = ui::NavigationController::initWithRootViewController(std::move(sheet));
    nav->setModalPresentationStyle(ui::ModalPresentationStyle::Popover);
    nav->popoverPresentationController()->setSourceView(host->view());
    nav->popoverPresentationController()->setSourceRect(QRectF(100, 100, 0, 0));
    host->presentViewController(std::move(nav), true);
    ASSERT_NE(host->presentedViewController(), nullptr);
    EXPECT_FALSE(host->presentedViewController()->view()->geometry().contains(at));
    const QColor shaded = window.grab().toImage().pixelColor(at + QPoint(0, 30));
    EXPECT_LT(shaded.lightness(), before.lightness()) << "the screen around the popover is shaded";

    clicks::click(&window, at);
    EXPECT_EQ(host->presentedViewController(), nullptr);
    EXPECT_EQ(finished, (std::vector<std::pair<QString, bool>>{{QString(), false}}));
    EXPECT_EQ(backs, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    clicks::click(&window, at);
    EXPECT_EQ(backs, 1) << "the shade went with the popover";
    ui::Device::currentDevice().setValue(1, "orientation");
}

struct Recorder : ui::MailComposeViewControllerDelegate {
    std::vector<std::pair<ui::MailComposeResult, std::optional<QString>>> results;
    void didFinishWithResult(ui::MailComposeViewController*, ui::MailComposeResult r,
                             const std::optional<QString>& e) override
    {
        results.emplace_back(r, e);
    }
};

TEST(MailComposer, AMailThatCannotBeHandedOnEndsAsFailed)
{
    ui::MailProgram::setSender([](const ui::MailMessage&) { return false; });
    Recorder recorder;
    ui::MailComposeViewController composer;
    composer.setMailComposeDelegate(&recorder);
    composer.setMessageBody("<p>Hello <b>there</b></p>", true);
    EXPECT_EQ(composer.messageBody(), "Hello there");
    QTest::mouseClick(composer.view()->findChild<QPushButton*>("sendButton"), Qt::LeftButton);
    ASSERT_EQ(recorder.results.size(), 1u);
    EXPECT_EQ(recorder.results[0].first, ui::MailComposeResult::Failed);
    EXPECT_TRUE(recorder.results[0].second.has_value());
    ui::MailProgram::setSender({});
}

}  // namespace
