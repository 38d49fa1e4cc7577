/*
 * A mail composer screen that holds recipients, subject and body set before its view exists,
 * builds the fields from them in loadView, and from then on reads the fields instead. The getters
 * return the stored values until loadView has run, and the field contents after. Send hands the
 * message to MailProgram, which answers later through a callback. m_sending both blocks a second
 * send and lets cancel make a late answer do nothing. Every outcome ends in finish, which tells
 * the delegate or dismisses the screen.
 */
#include "platform/MailComposeViewController.h"

#include "platform/MailProgram.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

namespace ui {

MailComposeViewController::MailComposeViewController() = default;
MailComposeViewController::~MailComposeViewController() = default;

bool MailComposeViewController::canSendMail()
{
    return MailProgram::isAvailable();
}

void MailComposeViewController::setToRecipients(const QStringList& recipients)
{
    m_to = recipients;
    // Joined with ", " so that toRecipients can split the field text back into the same list.
    if (m_toField) m_toField->setText(recipients.join(QStringLiteral(", ")));
}

void MailComposeViewController::setSubject(const QString& subject)
{
    m_subject = subject;
    if (m_subjectField) m_subjectField->setText(subject);
}

void MailComposeViewController::setMessageBody(const QString& body, bool isHTML)
{
    m_isHTML = isHTML;
    // An HTML body is stored and shown as plain text only, so its markup is gone from then on.
    m_body = isHTML ? QTextDocumentFragment::fromHtml(body).toPlainText() : body;
    if (m_bodyField) m_bodyField->setPlainText(m_body);
}

QStringList MailComposeViewController::toRecipients() const
{
    // Until the view is built, the list as set is returned unchanged.
    if (!m_toField) return m_to;
    QStringList out;
    // The field text is split back into addresses. For example, "a@x, , b@y" gives a@x and b@y:
    // the empty and whitespace-only parts are dropped.
    for (const QString& part : m_toField->text().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (!part.trimmed().isEmpty()) out << part.trimmed();
    }
    return out;
}

QString MailComposeViewController::subject() const
{
    return m_subjectField ? m_subjectField->text() : m_subject;
}

QString MailComposeViewController::messageBody() const
{
    return m_bodyField ? m_bodyField->toPlainText() : m_body;
}

void MailComposeViewController::loadView()
{
    auto* root = new QWidget;
    root->setObjectName(QStringLiteral("mailComposer"));
    root->setAutoFillBackground(true);
    QPalette pal = root->palette();
    pal.setColor(QPalette::Window, Qt::white);
    root->setPalette(pal);

    auto* layout = new QVBoxLayout(root);
    layout->setContentsMargins(16, 12, 16, 16);
    layout->setSpacing(10);

    auto* bar = new QHBoxLayout;
    auto* cancel = new QPushButton(tr("Cancel"), root);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    auto* title = new QLabel(tr("New Message"), root);
    title->setAlignment(Qt::AlignCenter);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPixelSize(17);
    title->setFont(titleFont);
    auto* send = new QPushButton(tr("Send"), root);
    send->setObjectName(QStringLiteral("sendButton"));
    for (QPushButton* b : {cancel, send}) {
        b->setMinimumHeight(36);
        // Return presses the button that has the keyboard, as Space does (outside a dialog no
        // field hands its Return on to a button).
        b->setAutoDefault(true);
    }
    bar->addWidget(cancel);
    bar->addWidget(title, 1);
    bar->addWidget(send);
    layout->addLayout(bar);

    auto* form = new QFormLayout;
    // Values set before loadView seed the fields, and the fields are what the getters read from
    // here on.
    m_toField = new QLineEdit(m_to.join(QStringLiteral(", ")), root);
    m_toField->setObjectName(QStringLiteral("toField"));
    m_toField->setAccessibleName(tr("To"));
    m_subjectField = new QLineEdit(m_subject, root);
    m_subjectField->setObjectName(QStringLiteral("subjectField"));
    m_subjectField->setAccessibleName(tr("Subject"));
    form->addRow(tr("To:"), m_toField);
    form->addRow(tr("Subject:"), m_subjectField);
    layout->addLayout(form);

    m_bodyField = new QPlainTextEdit(m_body, root);
    m_bodyField->setObjectName(QStringLiteral("bodyField"));
    m_bodyField->setAccessibleName(tr("Message"));
    // Tab leaves the body for the next control instead of typing a tab character.
    m_bodyField->setTabChangesFocus(true);
    m_bodyField->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(m_bodyField, 1);

    connect(cancel, &QPushButton::clicked, this, &MailComposeViewController::cancel);
    connect(send, &QPushButton::clicked, this, &MailComposeViewController::send);
    setView(root);
}

void MailComposeViewController::viewDidAppear(bool /*animated*/)
{
    // The cursor goes after any preset body text, so that typing continues it.
    m_bodyField->moveCursor(QTextCursor::End);
    m_bodyField->setFocus(Qt::OtherFocusReason);
}

void MailComposeViewController::send()
{
    // One hand-over at a time: a second Send meanwhile would make a second mail.
    if (m_sending) return;
    m_sending = true;
    MailMessage message;
    message.toRecipients = toRecipients();
    message.subject = subject();
    message.body = messageBody();
    // The guarded pointer lets the callback tell that the controller was destroyed before the mail
    // program answered.
    QPointer<MailComposeViewController> self(this);
    MailProgram::send(message, [self](bool handedOver, const QString& why) {
        // Cancelled meanwhile: the person has moved on.
        if (!self || !self->m_sending) return;
        self->m_sending = false;
        if (handedOver) {
            self->finish(MailComposeResult::Sent, std::nullopt);
        } else {
            self->finish(MailComposeResult::Failed, why);
        }
    });
}

void MailComposeViewController::cancel()
{
    // Clearing the flag makes a pending send's callback return early, so finish is not called a
    // second time, and lets Send work again.
    m_sending = false;
    finish(MailComposeResult::Cancelled, std::nullopt);
}

void MailComposeViewController::finish(MailComposeResult result, const std::optional<QString>& error)
{
    // With a delegate, the result goes to it and the controller does not dismiss itself.
    if (m_delegate) {
        m_delegate->didFinishWithResult(this, result, error);
    } else {
        dismissViewControllerAnimated(true);
    }
}

}  // namespace ui
