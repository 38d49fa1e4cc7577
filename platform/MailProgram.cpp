#include "platform/MailProgram.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <spawn.h>
#include <sys/wait.h>

#include <vector>

extern char** environ;

namespace ui {
namespace {

// How long xdg-email has to say that the mail could not be handed over. When it cannot run the
// mail program it says so within a second or two (it tries every browser it knows of first,
// which takes over two seconds on a busy machine); a mail program it runs in its own
// foreground keeps it running for as long as the mail program is open.
constexpr int kHandOverMs = 5000;

QString cannotStart()
{
    return QObject::tr("The mail program could not be started.");
}

void removeTemporaryAttachments(const MailMessage& message)
{
    if (!message.temporaryAttachments) return;
    for (const QString& file : message.attachments) QFile::remove(file);
}

// Watches one xdg-email until it ends; it is never stopped, not even when the application
// quits, since the mail program it runs goes on with the mail.
class HandOver : public QObject {
public:
    HandOver(pid_t pid, MailMessage message, MailProgram::Completion done)
        : QObject(QCoreApplication::instance()),
          m_pid(pid),
          m_message(std::move(message)),
          m_done(std::move(done))
    {
        m_started.start();
        connect(&m_poll, &QTimer::timeout, this, &HandOver::poll);
        m_poll.start(20);
    }

private:
    void poll()
    {
        int status = 0;
        const pid_t ended = ::waitpid(m_pid, &status, WNOHANG);
        if (ended == 0) {
            if (!m_reported && m_started.elapsed() >= kHandOverMs) {
                report(true, {});
                // The mail program is open; all that is left is to see it close.
                m_poll.setInterval(1000);
            }
            return;
        }
        if (!m_reported) {
            if (ended == m_pid && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
                report(true, {});
            } else {
                removeTemporaryAttachments(m_message);
                report(false,
                       ended == m_pid && WIFEXITED(status)
                           ? QObject::tr("The mail program could not take the mail (xdg-email ended "
                                         "with status %1).")
                                 .arg(WEXITSTATUS(status))
                           : QObject::tr("The mail program could not take the mail."));
            }
        } else {
            removeTemporaryAttachments(m_message);
        }
        m_poll.stop();
        deleteLater();
    }

    void report(bool handedOver, const QString& why)
    {
        m_reported = true;
        MailProgram::Completion done = std::move(m_done);
        if (done) done(handedOver, why);
    }

    pid_t m_pid;
    MailMessage m_message;
    MailProgram::Completion m_done;
    QElapsedTimer m_started;
    QTimer m_poll;
    bool m_reported = false;
};

// Starts xdg-email with its arguments, directly: no shell sees the mail. 0 when it could not
// be started.
pid_t startXdgEmail(const QStringList& arguments)
{
    const QString email = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (email.isEmpty()) return 0;
    std::vector<QByteArray> args{QFile::encodeName(email)};
    for (const QString& a : arguments) args.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // It starts with no signal held back, whatever this thread holds.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, argv[0], nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    return failed ? 0 : pid;
}

MailProgram::AvailabilityCheck& availabilityCheck()
{
    static MailProgram::AvailabilityCheck check;
    return check;
}

MailProgram::Sender& sender()
{
    static MailProgram::Sender s;
    return s;
}

bool desktopHasMailProgram()
{
    const QString email = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    const QString mime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (email.isEmpty() || mime.isEmpty()) return false;
    QProcess query;
    query.start(
        mime,
        {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/mailto")});
    if (!query.waitForFinished(3000)) {
        query.kill();
        query.waitForFinished(1000);
        return false;
    }
    return query.exitStatus() == QProcess::NormalExit && query.exitCode() == 0 &&
        !query.readAllStandardOutput().trimmed().isEmpty();
}

}  // namespace

void MailProgram::setAvailabilityCheck(AvailabilityCheck check)
{
    availabilityCheck() = std::move(check);
}

void MailProgram::setSender(Sender s)
{
    sender() = std::move(s);
}

bool MailProgram::isAvailable()
{
    return availabilityCheck() ? availabilityCheck()() : desktopHasMailProgram();
}

QStringList MailProgram::arguments(const MailMessage& message)
{
    QStringList args{QStringLiteral("--utf8")};
    if (!message.subject.isEmpty()) args << QStringLiteral("--subject") << message.subject;
    if (!message.body.isEmpty()) args << QStringLiteral("--body") << message.body;
    for (const QString& file : message.attachments) args << QStringLiteral("--attach") << file;
    QStringList recipients;
    for (const QString& r : message.toRecipients) {
        const QString address = r.trimmed();
        if (!address.isEmpty()) recipients << QString::fromLatin1(QUrl::toPercentEncoding(address, "@"));
    }
    if (!recipients.isEmpty()) args << QStringLiteral("mailto:") + recipients.join(QLatin1Char(','));
    return args;
}

void MailProgram::send(const MailMessage& message, Completion done)
{
    if (sender()) {
        const bool handedOver = sender()(message);
        if (!handedOver) removeTemporaryAttachments(message);
        if (done) done(handedOver, handedOver ? QString() : cannotStart());
        return;
    }
    const pid_t pid = startXdgEmail(arguments(message));
    if (pid == 0) {
        removeTemporaryAttachments(message);
        if (done) done(false, cannotStart());
        return;
    }
    new HandOver(pid, message, std::move(done));
}

}  // namespace ui
