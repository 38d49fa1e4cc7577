#pragma once
#include <QString>
#include <QStringList>

#include <functional>

namespace ui {

// A mail for the user's mail program to open, ready to be sent from there.
struct MailMessage {
    QStringList toRecipients;
    QString subject;
    QString body;
    QStringList attachments;  // files
    // The attachments were made for this mail alone: they go once nothing needs them any more.
    bool temporaryAttachments = false;
};

// The desktop's mail program, reached through xdg-email.
class MailProgram {
public:
    // Whether the desktop has a program for mail links and the means to hand it a mail.
    static bool isAvailable();

    // How a hand-over ended: whether the mail program has the mail, and if not, why, in words
    // for the person.
    using Completion = std::function<void(bool handedOver, const QString& why)>;
    // Hands the mail to the mail program and tells `done` once, on the main thread, how that
    // went. xdg-email ends as soon as it has handed the mail on (status 0) or failed to (any
    // other status); while the mail program it starts is open in its own foreground, it keeps
    // running, and once it has run for a moment the mail counts as handed over. Temporary
    // attachments go at once after a failure, and after a hand-over once xdg-email ends after
    // that moment (the mail program it ran has closed); a mail program that took the mail at
    // once may read them only when the mail goes, so they stay for it.
    static void send(const MailMessage& message, Completion done);
    // The arguments xdg-email gets for the mail. Each value is an argument of its own and
    // recipients go in as one mail link, so nothing in a mail can pass for an option.
    static QStringList arguments(const MailMessage& message);

    // Replace the outside world (tests); empty functions restore it. A sender answers at once
    // whether the mail was handed over.
    using AvailabilityCheck = std::function<bool()>;
    using Sender = std::function<bool(const MailMessage&)>;
    static void setAvailabilityCheck(AvailabilityCheck check);
    static void setSender(Sender sender);
};

}  // namespace ui
