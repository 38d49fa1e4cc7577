#pragma once
#include "platform/ViewController.h"

#include <QString>
#include <QStringList>

#include <optional>

class QLineEdit;
class QPlainTextEdit;

namespace ui {

enum class MailComposeResult : int {
    Cancelled = 0,
    Saved = 1,
    Sent = 2,
    Failed = 3
};

class MailComposeViewController;

class MailComposeViewControllerDelegate {
public:
    virtual ~MailComposeViewControllerDelegate() = default;
    // The user sent or cancelled the mail, or it could not be handed on; the delegate
    // usually dismisses the composer.
    virtual void didFinishWithResult(MailComposeViewController* controller, MailComposeResult result,
                                     const std::optional<QString>& error) = 0;
};

// A mail the user can look over and edit: recipients, subject and body. "Send" hands it to
// the desktop's mail program (see MailProgram), "Cancel" drops it.
class MailComposeViewController : public ViewController {
    Q_OBJECT
public:
    MailComposeViewController();
    ~MailComposeViewController() override;

    // Whether there is a mail program to hand mails to.
    static bool canSendMail();

    void setMailComposeDelegate(MailComposeViewControllerDelegate* delegate) { m_delegate = delegate; }
    MailComposeViewControllerDelegate* mailComposeDelegate() const { return m_delegate; }

    void setToRecipients(const QStringList& recipients);
    void setSubject(const QString& subject);
    // Only plain text is shown and sent as it stands; an HTML body is sent as its text.
    void setMessageBody(const QString& body, bool isHTML);

    // The mail as it stands now, the user's edits included.
    QStringList toRecipients() const;
    QString subject() const;
    QString messageBody() const;
    bool isHTML() const { return m_isHTML; }

    // Hands the mail to the mail program; the delegate hears how it went once it is known.
    void send();
    void cancel();

protected:
    void loadView() override;
    // The keyboard starts in the message, after its text, ready to write.
    void viewDidAppear(bool animated) override;

private:
    void finish(MailComposeResult result, const std::optional<QString>& error);

    MailComposeViewControllerDelegate* m_delegate = nullptr;
    QStringList m_to;
    QString m_subject;
    QString m_body;
    bool m_isHTML = false;
    bool m_sending = false;  // handed to the mail program, which has not answered yet
    QLineEdit* m_toField = nullptr;
    QLineEdit* m_subjectField = nullptr;
    QPlainTextEdit* m_bodyField = nullptr;
};

}  // namespace ui
