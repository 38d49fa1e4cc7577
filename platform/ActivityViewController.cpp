#include "platform/ActivityViewController.h"

#include "outputfile/OutputFile.h"
#include "platform/AlertController.h"
#include "platform/FocusRing.h"
#include "platform/ImageView.h"
#include "platform/MailProgram.h"
#include "platform/View.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QImageWriter>
#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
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
    // The sheet asks before it replaces a file, about the name it writes: the dialog's own
    // question would be about the name as typed, before ".png" is added.
    return QFileDialog::getSaveFileName(parent, QObject::tr("Save Picture"), suggested,
                                        QObject::tr("PNG picture (*.png)"), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

// The whole picture or nothing, as chartpng writes its picture: a file is replaced only once
// the picture is complete; a pipe or a device is written through.
bool writePng(const QImage& image, const QString& file, QString* error)
{
    QByteArray png;
    QBuffer buffer(&png);
    QImageWriter writer(&buffer, "png");
    if (!buffer.open(QIODevice::WriteOnly) || !writer.write(image)) {
        *error = writer.errorString();
        return false;
    }
    outputfile::OutputFile out(QCoreApplication::applicationName().toStdString());
    std::string why;
    // A pipe that nobody reads would hold the whole window waiting.
    if (!out.open(QFile::encodeName(file).toStdString(), why,
                  outputfile::OutputFile::Pipe::RefuseWithoutReader) ||
        !out.write(std::string_view(png.constData(), std::size_t(png.size())), why) || !out.commit(why)) {
        *error = QString::fromLocal8Bit(why.c_str());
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
    const QString suggested = QDir(folder.isEmpty() ? QDir::homePath() : folder)
                                  .filePath(QCoreApplication::applicationName() + QStringLiteral(".png"));
    QString file = saveFileDialog() ? saveFileDialog()(view(), suggested) : askForFile(view(), suggested);
    if (file.isEmpty()) return;  // the user changed their mind; the sheet stays
    // A name typed without its ending gets it; a pipe or a device chosen by its name is written
    // through as it is.
    if (QFileInfo(file).suffix().isEmpty() &&
        !outputfile::writesThrough(QFile::encodeName(file).toStdString()))
        file += QStringLiteral(".png");
    if (!outputfile::replacesAFile(QFile::encodeName(file).toStdString())) {
        writeToFile(file);
        return;
    }
    // Asked about the file that would be replaced, however its name was typed. The keyboard
    // starts on Cancel: Return alone replaces nothing.
    const QString name = QFileInfo(file).fileName();
    auto question = AlertController::alertControllerWithTitle(tr("“%1” already exists.").arg(name),
                                                              tr("Do you want to replace it?"));
    question->addAction(AlertAction::actionWithTitle(tr("Cancel"), AlertActionStyle::Cancel));
    QPointer<ActivityViewController> self(this);
    question->addAction(AlertAction::actionWithTitle(tr("Replace"), AlertActionStyle::Destructive,
                                                     [self, file](const AlertAction&) {
                                                         if (self) self->writeToFile(file);
                                                     }));
    presentViewController(std::move(question), true);
}

void ActivityViewController::writeToFile(const QString& file)
{
    QString error;
    if (!writePng(image().qimage(), file, &error)) {
        showProblem(tr("The picture could not be saved to %1: %2").arg(QFileInfo(file).fileName(), error));
        return;
    }
    finish(QString::fromLatin1(kActivitySaveToFile), true);
}

void ActivityViewController::mail()
{
    // One hand-over at a time: a second press meanwhile would make a second mail.
    if (m_mailing) return;
    MailMessage message;
    message.body = text();
    if (const Image picture = image()) {
        // The mail program reads the attachment after we hand the mail over, maybe after we
        // quit: MailProgram::send removes it once nothing needs it any more.
        QTemporaryFile file(
            QDir::temp().filePath(QCoreApplication::applicationName() + QStringLiteral("-XXXXXX.png")));
        file.setAutoRemove(false);
        if (!file.open() || !QImageWriter(&file, "png").write(picture.qimage()) || !file.flush()) {
            file.remove();
            showProblem(tr("The picture could not be prepared for the mail."));
            return;
        }
        message.attachments << file.fileName();
        message.temporaryAttachments = true;
    }
    m_mailing = true;
    QPointer<ActivityViewController> self(this);
    MailProgram::send(message, [self](bool handedOver, const QString& why) {
        if (!self || self->m_finished) return;
        self->m_mailing = false;
        if (!handedOver) {
            // The sheet stays for another try, and says why.
            self->showProblem(why);
            return;
        }
        self->finish(QString::fromLatin1(kActivityMail), true);
    });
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
