#include "platform/ActivityViewController.h"

#include "platform/FocusRing.h"
#include "platform/ImageView.h"
#include "platform/MailProgram.h"
#include "platform/View.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QImageWriter>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QVBoxLayout>

namespace ui {
namespace {

ActivityViewController::ClipboardWriter& clipboardWriter()
{
    static ActivityViewController::ClipboardWriter writer;
    return writer;
}

ActivityViewController::SaveFileDialog& saveFileDialog()
{
    static ActivityViewController::SaveFileDialog dialog;
    return dialog;
}

void copyToDesktopClipboard(const QString& text, const QImage& image)
{
    auto* data = new QMimeData;
    if (!text.isEmpty()) data->setText(text);
    if (!image.isNull()) data->setImageData(image);
    QGuiApplication::clipboard()->setMimeData(data);
}

QString askForFile(QWidget* parent, const QString& suggested)
{
    return QFileDialog::getSaveFileName(parent, QObject::tr("Save Picture"), suggested,
                                        QObject::tr("PNG picture (*.png)"));
}

bool writePng(const QImage& image, const QString& file, QString* error)
{
    // The whole picture or nothing: the file appears only once it is written in full.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) {
        *error = out.errorString();
        return false;
    }
    QImageWriter writer(&out, "png");
    if (!writer.write(image)) {
        *error = writer.errorString();
        out.cancelWriting();
        return false;
    }
    if (!out.commit()) {
        *error = out.errorString();
        return false;
    }
    return true;
}

QPushButton* activityButton(const QString& title, const QString& name, QWidget* parent)
{
    auto* b = new QPushButton(title, parent);
    b->setObjectName(name);
    b->setMinimumHeight(44);
    // Return presses the button that has the keyboard, as Space does.
    b->setAutoDefault(true);
    FocusRing::attach(b);
    return b;
}

}  // namespace

std::unique_ptr<ActivityViewController> ActivityViewController::initWithActivityItems(
    std::vector<ActivityItem> activityItems, std::vector<QString> /*applicationActivities*/)
{
    std::unique_ptr<ActivityViewController> vc(new ActivityViewController);
    vc->m_items = std::move(activityItems);
    return vc;
}

ActivityViewController::~ActivityViewController() = default;

void ActivityViewController::setClipboardWriter(ClipboardWriter writer)
{
    clipboardWriter() = std::move(writer);
}

void ActivityViewController::setSaveFileDialog(SaveFileDialog dialog)
{
    saveFileDialog() = std::move(dialog);
}

QString ActivityViewController::text() const
{
    QStringList texts;
    for (const ActivityItem& item : m_items) {
        if (const auto* t = std::get_if<QString>(&item)) texts << *t;
    }
    return texts.join(QLatin1Char('\n'));
}

Image ActivityViewController::image() const
{
    for (const ActivityItem& item : m_items) {
        if (const auto* i = std::get_if<Image>(&item); i && !i->isNull()) return *i;
    }
    return {};
}

void ActivityViewController::loadView()
{
    auto* root = new QWidget;
    root->setObjectName(QStringLiteral("activitySheet"));
    root->setAutoFillBackground(true);
    QPalette pal = root->palette();
    pal.setColor(QPalette::Window, QColor(242, 242, 247));
    root->setPalette(pal);

    auto* layout = new QVBoxLayout(root);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(12);

    auto* title = new QLabel(tr("Share"), root);
    QFont titleFont = title->font();
    titleFont.setPixelSize(20);
    titleFont.setBold(true);
    title->setFont(titleFont);
    layout->addWidget(title);

    auto* preview = new ImageView(root);
    preview->setObjectName(QStringLiteral("preview"));
    preview->setContentMode(ContentMode::ScaleToFitKeepingRatio);
    preview->setMinimumHeight(80);
    preview->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    preview->setImage(image());
    preview->setAccessibleName(tr("Picture to share"));
    layout->addWidget(preview, 1);

    auto* text = new QLabel(this->text().trimmed(), root);
    text->setObjectName(QStringLiteral("textLabel"));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);

    m_status = new QLabel(root);
    m_status->setObjectName(QStringLiteral("statusLabel"));
    m_status->setWordWrap(true);
    m_status->setAlignment(Qt::AlignCenter);
    pal = m_status->palette();
    pal.setColor(QPalette::WindowText, QColor(196, 40, 40));
    m_status->setPalette(pal);
    m_status->hide();
    layout->addWidget(m_status);

    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    auto* copy = activityButton(tr("Copy"), QStringLiteral("copyButton"), root);
    auto* save = activityButton(tr("Save to File…"), QStringLiteral("saveButton"), root);
    copy->setEnabled(!image().isNull() || !this->text().isEmpty());
    save->setEnabled(!image().isNull());
    row->addWidget(copy);
    row->addWidget(save);
    connect(copy, &QPushButton::clicked, this, &ActivityViewController::copyToClipboard);
    connect(save, &QPushButton::clicked, this, &ActivityViewController::saveToFile);
    if (MailProgram::isAvailable()) {
        auto* mail = activityButton(tr("Mail…"), QStringLiteral("mailButton"), root);
        row->addWidget(mail);
        connect(mail, &QPushButton::clicked, this, &ActivityViewController::mail);
    }
    auto* cancel = activityButton(tr("Cancel"), QStringLiteral("cancelButton"), root);
    row->addWidget(cancel);
    connect(cancel, &QPushButton::clicked, this, &ActivityViewController::cancel);
    onEscape(root, [this] { this->cancel(); });
    layout->addLayout(row);
    setView(root);
}

void ActivityViewController::viewWillAppear(bool /*animated*/)
{
    // The sheet carries its own title and buttons; an empty bar above them would only take room.
    if (NavigationController* nav = navigationController()) nav->setNavigationBarHidden(true);
}

void ActivityViewController::viewDidAppear(bool /*animated*/)
{
    // However the sheet was opened, the keyboard starts on its first button that can act, so
    // that Return, Space and Escape answer it at once.
    for (QPushButton* button : view()->findChildren<QPushButton*>()) {
        if (!button->isEnabled()) continue;
        button->setFocus(Qt::OtherFocusReason);
        break;
    }
}

void ActivityViewController::viewDidDisappear(bool /*animated*/)
{
    // Dismissed by someone else (a click around the popover): that is a cancel.
    const ViewController* presented = navigationController();
    if (!presented) presented = this;
    if (!m_finished && presented->isBeingDismissed()) {
        m_finished = true;
        if (m_completion) m_completion(QString(), false);
    }
}

void ActivityViewController::copyToClipboard()
{
    const QImage picture = image().qimage();
    if (clipboardWriter()) {
        clipboardWriter()(text(), picture);
    } else {
        copyToDesktopClipboard(text(), picture);
    }
    finish(QString::fromLatin1(kActivityCopy), true);
}

void ActivityViewController::saveToFile()
{
    const Image picture = image();
    if (!picture) return;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    const QString suggested =
        QDir(folder.isEmpty() ? QDir::homePath() : folder).filePath(QStringLiteral("DavevuveZezo.png"));
    QString file = saveFileDialog() ? saveFileDialog()(view(), suggested) : askForFile(view(), suggested);
    if (file.isEmpty()) return;  // the user changed their mind; the sheet stays
    if (QFileInfo(file).suffix().isEmpty()) file += QStringLiteral(".png");
    QString error;
    if (!writePng(picture.qimage(), file, &error)) {
        showProblem(tr("The picture could not be saved to %1: %2").arg(QFileInfo(file).fileName(), error));
        return;
    }
    finish(QString::fromLatin1(kActivitySaveToFile), true);
}

void ActivityViewController::mail()
{
    MailMessage message;
    message.body = text();
    if (const Image picture = image()) {
        // The mail program reads the attachment after we hand the mail over, maybe after we
        // quit, so the file stays in the temporary folder.
        QTemporaryFile file(QDir::temp().filePath(QStringLiteral("DavevuveZezo-XXXXXX.png")));
        file.setAutoRemove(false);
        QString error;
        if (!file.open() || !QImageWriter(&file, "png").write(picture.qimage()) || !file.flush()) {
            file.remove();
            showProblem(tr("The picture could not be prepared for the mail."));
            return;
        }
        message.attachments << file.fileName();
    }
    if (!MailProgram::send(message)) {
        for (const QString& f : message.attachments) QFile::remove(f);
        showProblem(tr("The mail program could not be started."));
        return;
    }
    finish(QString::fromLatin1(kActivityMail), true);
}

void ActivityViewController::cancel()
{
    finish(QString(), false);
}

void ActivityViewController::showProblem(const QString& text)
{
    if (!m_status) return;
    m_status->setText(text);
    m_status->show();
}

void ActivityViewController::finish(const QString& activityType, bool completed)
{
    if (m_finished) return;
    m_finished = true;
    CompletionHandler completion = m_completion;
    dismissViewControllerAnimated(true);
    if (completion) completion(activityType, completed);
}

}  // namespace ui
