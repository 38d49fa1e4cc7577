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
};

// The desktop's mail program, reached through xdg-email.
class MailProgram {
public:
    // Whether the desktop has a program for mail links and the means to hand it a mail.
    static bool isAvailable();
    // Starts the mail program with the mail; false when it could not be started.
    static bool send(const MailMessage& message);
    // The arguments xdg-email gets for the mail. Each value is an argument of its own and
    // recipients go in as one mail link, so nothing in a mail can pass for an option.
    static QStringList arguments(const MailMessage& message);

    // Replace the outside world (tests); empty functions restore it.
    using AvailabilityCheck = std::function<bool()>;
    using Sender = std::function<bool(const MailMessage&)>;
    static void setAvailabilityCheck(AvailabilityCheck check);
    static void setSender(Sender sender);
};

}  // namespace ui
