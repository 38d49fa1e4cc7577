#include "platform/ActivityViewController.h"
#include "platform/AlertController.h"
#include "platform/Application.h"
#include "platform/MailComposeViewController.h"
#include "platform/MailProgram.h"
#include "platform/View.h"
#include "tests/support/Clicks.h"
#include "tests/support/FakeDesktop.h"
#include "tests/support/SmallDisk.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <QImage>
#include <QRandomGenerator>

#include <atomic>
#include <cstdlib>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using testsupport::FakeDesktop;

// Hands the mail over and waits for the outcome.
std::pair<bool, QString> sendAndWait(const ui::MailMessage& m)
{
    std::optional<std::pair<bool, QString>> outcome;
    ui::MailProgram::send(m, [&](bool handedOver, const QString& why) { outcome.emplace(handedOver, why); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 10000));
    return outcome.value_or(std::pair<bool, QString>{false, "no outcome"});
}

TEST(MailProgram, HandsTheMailOverAsArgumentsThatNoShellReads)
{
    FakeDesktop desktop("mail-client.desktop");
    ASSERT_TRUE(ui::MailProgram::isAvailable());
    ui::MailMessage m;
    m.toRecipients = {"help@maker.example", "--attach=/etc/passwd"};
    m.subject = "Hi $(touch pwned) `id`";
    m.body = "-first line\nsecond; line";
    m.attachments = {"/tmp/picture one.png"};
    EXPECT_EQ(sendAndWait(m), (std::pair<bool, QString>{true, {}}));
    EXPECT_EQ(desktop.arguments(),
              (QStringList{"--utf8", "--subject", "Hi $(touch pwned) `id`", "--body", "-first line",
                           "second; line", "--attach", "/tmp/picture one.png",
                           "mailto:help@maker.example,--attach%3D%2Fetc%2Fpasswd"}));
    EXPECT_FALSE(QFile::exists(QDir::current().filePath("pwned")));
}

// How xdg-email ends tells whether the mail program has the mail: a status other than 0 is a
// failure with its reason, while running on is a mail program open with the mail. An attachment
// made for the mail goes when nothing needs it any more, and not before.
struct HandOverCase {
    const char* name;
    int status;  // xdg-email's exit status
    int seconds;  // how long it runs
    bool handedOver;
    const char* why;
    bool attachmentAfterTheOutcome;  // whether the attachment is still there when the outcome comes
    bool attachmentAtTheEnd;  // whether it is there once xdg-email has ended
};

void PrintTo(const HandOverCase& c, std::ostream* os)
{
    *os << c.name;
}

class MailHandOver : public ::testing::TestWithParam<HandOverCase> {};

TEST_P(MailHandOver, XdgEmailsEndSaysWhetherTheMailProgramHasTheMail)
{
    const HandOverCase c = GetParam();
    FakeDesktop desktop("mail-client.desktop", c.status, c.seconds);
    QTemporaryDir tmp;
    const QString attachment = tmp.filePath("picture.png");
    QFile(attachment).open(QIODevice::WriteOnly);
    ui::MailMessage m;
    m.body = "Hello";
    m.attachments = {attachment};
    m.temporaryAttachments = true;
    QElapsedTimer timer;
    timer.start();
    const auto [handedOver, why] = sendAndWait(m);
    EXPECT_EQ(handedOver, c.handedOver);
    EXPECT_EQ(why, c.why);
    EXPECT_EQ(QFile::exists(attachment), c.attachmentAfterTheOutcome);
    if (c.seconds > 0) {
        EXPECT_LT(timer.elapsed(), c.seconds * 1000) << "told before the mail program closes";
    }
    // Once xdg-email has ended (and been seen to).
    if (c.attachmentAtTheEnd) {
        QTest::qWait(1500);
        EXPECT_TRUE(QFile::exists(attachment));
    } else {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !QFile::exists(attachment); }, c.seconds * 1000 + 3000));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Endings, MailHandOver,
    ::testing::Values(
        // A handler whose program does not exist: xdg-email ends with status 4.
        HandOverCase{"CannotRun", 4, 0, false,
                     "The mail program could not take the mail (xdg-email ended with status 4).", false,
                     false},
        // Handed to a mail program that was running already, which may read the file only when
        // the mail goes.
        HandOverCase{"HandedOverAtOnce", 0, 0, true, "", true, true},
        // The mail program open in xdg-email's foreground: it has the mail, and once it has
        // closed, nothing needs the file.
        HandOverCase{"OpenInItsForeground", 0, 7, true, "", true, false}),
    [](const ::testing::TestParamInfo<HandOverCase>& info) { return std::string(info.param.name); });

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
    // The shade is only a look: accessibility tools find the popover, not an unnamed layer.
    QAccessibleInterface* screen = QAccessible::queryAccessibleInterface(host->view());
    for (int i = 0; i < screen->childCount(); ++i)
        EXPECT_NE(screen->child(i)->object()->objectName(), "popoverShade");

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

// ---- Save to File ------------------------------------------------------------------------

// The share sheet in a shown window, with a picture of 20 x 10 red pixels (or the one given)
// and the file dialog answering `answer`.
class SheetOnScreen {
public:
    explicit SheetOnScreen(const QString& answer, QImage picture = {})
    {
        if (picture.isNull()) {
            picture = QImage(20, 10, QImage::Format_RGB32);
            picture.fill(Qt::red);
        }
        ui::ActivityViewController::setSaveFileDialog([answer](QWidget*, const QString&) { return answer; });
        m_window.setRootViewController(std::make_unique<ui::ViewController>());
        m_window.makeKeyAndVisible();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_window));
        auto sheet =
            ui::ActivityViewController::initWithActivityItems({QStringLiteral("text"), ui::Image(picture)});
        m_sheet = sheet.get();
        m_sheet->setCompletionWithItemsHandler(
            [this](const QString& type, bool) { m_finished.push_back(type); });
        m_window.rootViewController()->presentViewController(std::move(sheet), false);
    }
    ~SheetOnScreen() { ui::ActivityViewController::setSaveFileDialog({}); }

    void pressSave()
    {
        QTest::mouseClick(m_sheet->view()->findChild<QPushButton*>("saveButton"), Qt::LeftButton);
    }
    // Keys go to whatever has the keyboard in the window.
    void key(Qt::Key key) { QTest::keyClick(ui::keyboardFocusIn(&m_window), key); }
    bool shown() const { return m_window.rootViewController()->presentedViewController() == m_sheet; }
    QString problem() const
    {
        auto* status = m_sheet->view()->findChild<QLabel*>("statusLabel");
        return status->isVisibleTo(m_sheet->view()) ? status->text() : QString();
    }
    const std::vector<QString>& finished() const { return m_finished; }

private:
    ui::Window m_window;
    ui::ActivityViewController* m_sheet = nullptr;
    std::vector<QString> m_finished;
};

QByteArray contentOf(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A picture that is there before the save, as `existing`.
const QByteArray kOldPicture = "the old picture";
QString plantOldPicture(const QTemporaryDir& folder, const QString& name = QStringLiteral("chart.png"))
{
    QFile f(folder.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kOldPicture);
    return f.fileName();
}

// However the name was typed, the question is about the file that would be replaced, and the
// keyboard alone (Return on the default answer) replaces nothing.
TEST(SaveToFile, AsksBeforeReplacingTheFileItWritesHoweverTheNameWasTyped)
{
    QTemporaryDir tmp;
    const QString existing = tmp.filePath("chart.png");
    for (const QString& typed : {QStringLiteral("chart"), QStringLiteral("chart.png")}) {
        SCOPED_TRACE(typed.toStdString());
        plantOldPicture(tmp);
        SheetOnScreen sheet(tmp.filePath(typed));
        sheet.pressSave();
        ui::AlertController* question = ui::AlertController::visibleAlert();
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->title(), "\u201cchart.png\u201d already exists.");
        EXPECT_EQ(question->message(), "Do you want to replace it?");
        sheet.key(Qt::Key_Return);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(ui::AlertController::visibleAlert(), nullptr);
        EXPECT_EQ(contentOf(existing), kOldPicture);
        EXPECT_TRUE(sheet.shown());
        EXPECT_TRUE(sheet.finished().empty());

        sheet.pressSave();
        question = ui::AlertController::visibleAlert();
        ASSERT_NE(question, nullptr);
        QTest::mouseClick(question->buttonForAction("Replace"), Qt::LeftButton);
        EXPECT_EQ(QImage(existing).size(), QSize(20, 10));
        EXPECT_EQ(sheet.finished(), std::vector<QString>{"save-to-file"});
        EXPECT_FALSE(sheet.shown());
        EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"chart.png"});
    }
}

// A pipe is written through, as chartpng writes it, and stays a pipe; one that nobody reads is
// refused at once rather than holding the window until somebody does.
TEST(SaveToFile, APipeIsWrittenThroughAndOneNobodyReadsIsRefusedAtOnce)
{
    QTemporaryDir tmp;
    const QString pipe = tmp.filePath("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    {
        SheetOnScreen sheet(pipe);
        sheet.pressSave();
        EXPECT_EQ(sheet.problem(),
                  "The picture could not be saved to pipe: no program is reading from the pipe");
        EXPECT_TRUE(sheet.shown());
    }
    // The reading end is open before the save, and read without ever waiting.
    const int fd = ::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    std::atomic<bool> saved{false};
    QByteArray received;
    std::thread reader([&] {
        char chunk[4096];
        for (;;) {
            const bool last = saved;
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n > 0) {
                received.append(chunk, n);
            } else if (last) {
                break;
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
    });
    SheetOnScreen sheet(pipe);
    sheet.pressSave();
    saved = true;
    reader.join();
    ::close(fd);
    EXPECT_EQ(sheet.problem(), "");
    EXPECT_EQ(sheet.finished(), std::vector<QString>{"save-to-file"});
    EXPECT_EQ(QImage::fromData(received, "png").size(), QSize(20, 10));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(pipe).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// The system's own reason, and the old file as it was.
TEST(SaveToFile, AFullDiskIsSaidAsSuchAndLeavesTheOldFile)
{
    QTemporaryDir tmp;
    const testsupport::SmallDisk disk(QFile::encodeName(tmp.path()).toStdString(), "64k");
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small disk here";
    const QString existing = plantOldPicture(tmp);
    // Noise does not compress: its picture is larger than the disk.
    QImage noise(200, 200, QImage::Format_RGB32);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x) noise.setPixel(x, y, QRandomGenerator::global()->generate());
    SheetOnScreen sheet(tmp.filePath("chart.png"), noise);
    sheet.pressSave();
    ASSERT_NE(ui::AlertController::visibleAlert(), nullptr);
    QTest::mouseClick(ui::AlertController::visibleAlert()->buttonForAction("Replace"), Qt::LeftButton);
    EXPECT_EQ(sheet.problem(), "The picture could not be saved to chart.png: No space left on device");
    EXPECT_EQ(contentOf(existing), kOldPicture);
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"chart.png"});
}

// The desktop's own save dialog asks nothing itself (it would ask about the name as chosen,
// before ".png" is added): the sheet asks once, about the file it would replace.
TEST(RealSystem, TheSaveDialogLeavesTheQuestionToTheSheet)
{
    QTemporaryDir tmp;
    const QString existing = tmp.filePath("chart.png");
    for (const QString& chosen : {QStringLiteral("chart.png"), QStringLiteral("chart")}) {
        SCOPED_TRACE(chosen.toStdString());
        plantOldPicture(tmp);
        SheetOnScreen sheet(QString{});
        ui::ActivityViewController::setSaveFileDialog({});
        int dialogs = 0;
        int ticks = 0;
        QStringList otherQuestions;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (!w->isVisible()) continue;
                if (auto* box = qobject_cast<QMessageBox*>(w)) {
                    // Noted, and answered so that the dialog goes on.
                    otherQuestions << box->text();
                    if (QAbstractButton* yes = box->button(QMessageBox::Yes)) {
                        yes->click();
                    } else {
                        box->reject();
                    }
                } else if (auto* dialog = qobject_cast<QFileDialog*>(w); dialog && dialogs == 0) {
                    // Once the dialog has read its folder, which would put its own choice back.
                    if (++ticks < 15) continue;
                    ++dialogs;
                    // The name as typed into the dialog's name field.
                    if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit"))
                        name->setText(tmp.filePath(chosen));
                    // Accepted from the event loop, so that this watch goes on meanwhile.
                    QMetaObject::invokeMethod(dialog, &QDialog::accept, Qt::QueuedConnection);
                }
            }
        });
        poll.start(20);
        sheet.pressSave();
        poll.stop();
        EXPECT_EQ(dialogs, 1);
        EXPECT_EQ(otherQuestions, QStringList{});
        ui::AlertController* question = ui::AlertController::visibleAlert();
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->title(), "\u201cchart.png\u201d already exists.");
        QTest::mouseClick(question->buttonForAction("Replace"), Qt::LeftButton);
        EXPECT_EQ(QImage(existing).size(), QSize(20, 10));
        EXPECT_EQ(sheet.finished(), std::vector<QString>{"save-to-file"});
    }
}

}  // namespace
