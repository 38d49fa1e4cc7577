#include "platform/MailProgram.h"

#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace ui {
namespace {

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

bool MailProgram::send(const MailMessage& message)
{
    if (sender()) return sender()(message);
    const QString email = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (email.isEmpty()) return false;
    // Started directly with its arguments: no shell sees the mail.
    return QProcess::startDetached(email, arguments(message));
}

}  // namespace ui
