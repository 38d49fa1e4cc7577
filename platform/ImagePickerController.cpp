#include "platform/ImagePickerController.h"

#include "platform/picker/CameraSource.h"
#include "platform/picker/CameraStep.h"
#include "platform/picker/ChosenFile.h"
#include "platform/picker/EditStep.h"
#include "platform/picker/LibraryStep.h"
#include "platform/picker/PickerStyle.h"

#include <QDir>
#include <QFileDialog>
#include <QImageReader>
#include <QMetaObject>
#include <QPointer>
#include <QStackedLayout>
#include <QStandardPaths>

#include <algorithm>

namespace ui {
namespace {

ImagePickerController::FileDialog& fileDialog()
{
    static ImagePickerController::FileDialog dialog;
    return dialog;
}

std::optional<bool>& cameraOverride()
{
    static std::optional<bool> available;
    return available;
}

ImagePickerController::CameraSourceFactory& cameraFactory()
{
    static ImagePickerController::CameraSourceFactory factory;
    return factory;
}

ImagePickerController::FileReader& fileReader()
{
    static ImagePickerController::FileReader reader;
    return reader;
}

bool allows(const std::vector<std::string>& mediaTypes, const char* type)
{
    return std::find(mediaTypes.begin(), mediaTypes.end(), type) != mediaTypes.end();
}

// The user's Pictures folder, or the home folder when there is none.
QString picturesFolder()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty() && QDir(pictures).exists()) return pictures;
    return QDir::homePath();
}

QString patterns(const QStringList& extensions)
{
    QStringList out;
    for (const QString& extension : extensions) out << QStringLiteral("*.") + extension;
    return out.join(QLatin1Char(' '));
}

// The file dialog's name filters (separated by ";;", the first one in force): what the
// picker may hand over, pictures in every format this build reads, movies in the common
// containers. A picker allowed neither offers pictures.
QString nameFilter(const std::vector<std::string>& mediaTypes)
{
    const bool movies = allows(mediaTypes, kMediaTypeMovie);
    const bool pictures = allows(mediaTypes, kMediaTypeImage) || !movies;
    QStringList imageExtensions;
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        imageExtensions << QString::fromLatin1(format).toLower();
    }
    imageExtensions.removeDuplicates();
    const QStringList movieExtensions{QStringLiteral("mp4"), QStringLiteral("m4v"), QStringLiteral("mov"),
                                      QStringLiteral("avi"), QStringLiteral("mkv"), QStringLiteral("webm"),
                                      QStringLiteral("3gp"), QStringLiteral("mpg"), QStringLiteral("mpeg"),
                                      QStringLiteral("wmv"), QStringLiteral("ogv")};
    const QString picturesFilter = QStringLiteral("Pictures (%1)").arg(patterns(imageExtensions));
    const QString moviesFilter = QStringLiteral("Movies (%1)").arg(patterns(movieExtensions));
    if (pictures && movies) {
        return QStringLiteral("Pictures and Movies (%1 %2);;%3;;%4")
            .arg(patterns(imageExtensions), patterns(movieExtensions), picturesFilter, moviesFilter);
    }
    return pictures ? picturesFilter : moviesFilter;
}

QString runSystemFileDialog(QWidget* parent, const QString& folder, const QString& filter)
{
    QFileDialog dialog(parent, QStringLiteral("Photos"), folder);
    dialog.setObjectName(QStringLiteral("imagePickerFileDialog"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilter(filter);
    if (dialog.exec() != QDialog::Accepted) return {};
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

}  // namespace

ImagePickerController::ImagePickerController(QObject* parent) : ViewController(parent) {}

ImagePickerController::~ImagePickerController() = default;

bool ImagePickerController::isSourceTypeAvailable(ImagePickerControllerSourceType sourceType)
{
    if (sourceType != ImagePickerControllerSourceType::Camera) return true;
    if (cameraOverride()) return *cameraOverride();
    return picker::systemHasCamera();
}

std::vector<std::string> ImagePickerController::availableMediaTypesForSourceType(
    ImagePickerControllerSourceType sourceType)
{
    if (!isSourceTypeAvailable(sourceType)) return {};
    return {kMediaTypeImage, kMediaTypeMovie};
}

void ImagePickerController::setFileDialog(FileDialog dialog)
{
    fileDialog() = std::move(dialog);
}

void ImagePickerController::setCameraAvailableOverride(std::optional<bool> available)
{
    cameraOverride() = available;
}

void ImagePickerController::setCameraSourceFactory(CameraSourceFactory factory)
{
    cameraFactory() = std::move(factory);
}

void ImagePickerController::setFileReader(FileReader reader)
{
    fileReader() = std::move(reader);
}

void ImagePickerController::loadView()
{
    // Each step paints its own page; the root paints nothing, so that the library step can
    // leave the screen below in sight.
    auto* root = new QWidget;
    root->setObjectName(QStringLiteral("imagePicker"));
    m_pages = new QStackedLayout(root);

    m_libraryStep = new picker::LibraryStep;
    m_cameraStep = new picker::CameraStep;
    m_editStep = new picker::EditStep;
    m_pages->addWidget(m_libraryStep);
    m_pages->addWidget(m_cameraStep);
    m_pages->addWidget(m_editStep);

    // A read still under way is dropped as the picker goes.
    connect(m_libraryStep, &picker::LibraryStep::cancelled, this, [this] {
        if (isAppeared()) cancel();
    });

    connect(m_editStep, &picker::EditStep::chosen, this, [this] {
        if (!isAppeared() || m_original.isNull()) return;
        finish(ImagePickerInfo{kMediaTypeImage, Image(m_original), Image(m_editStep->croppedImage()), m_url});
    });
    connect(m_editStep, &picker::EditStep::cancelled, this, [this] {
        if (isAppeared()) cancel();
    });
    connect(m_cameraStep, &picker::CameraStep::captured, this, [this](const QImage& picture) {
        if (!isAppeared()) return;
        m_cameraStep->stop();
        if (m_allowsEditing) {
            edit(picture, QUrl());
        } else {
            finish(ImagePickerInfo{kMediaTypeImage, Image(picture), Image(), QUrl()});
        }
    });
    connect(m_cameraStep, &picker::CameraStep::cancelled, this, [this] {
        if (isAppeared()) cancel();
    });
    setView(root);
}

void ImagePickerController::viewWillAppear(bool)
{
    // A presentation over the whole window fills the presented view; here the steps do.
    view()->setAutoFillBackground(false);
    ++m_session;
    m_original = QImage();
    m_url = QUrl();
    m_editStep->setImage(QImage());
    m_cameraStep->stop();
    const bool camera = m_sourceType == ImagePickerControllerSourceType::Camera;
    m_libraryStep->showChoosing();
    m_pages->setCurrentWidget(camera ? static_cast<QWidget*>(m_cameraStep) : m_libraryStep);
}

void ImagePickerController::viewDidAppear(bool)
{
    if (m_sourceType == ImagePickerControllerSourceType::Camera) {
        startCamera();
        return;
    }
    // The dialog runs its own event loop: start it once presenting has finished.
    const std::uint64_t session = m_session;
    QMetaObject::invokeMethod(
        this,
        [this, session] {
            if (session == m_session && isAppeared()) pickFromLibrary();
        },
        Qt::QueuedConnection);
}

void ImagePickerController::viewWillDisappear(bool)
{
    ++m_session;
    m_libraryStep->showChoosing();
    m_cameraStep->stop();
}

void ImagePickerController::viewDidDisappear(bool)
{
    // Nothing of the last pick is kept while the picker is out of sight.
    m_editStep->setImage(QImage());
    m_original = QImage();
    m_url = QUrl();
}

void ImagePickerController::pickFromLibrary()
{
    const std::uint64_t session = m_session;
    QPointer<ImagePickerController> self(this);
    const FileDialog dialog = fileDialog() ? fileDialog() : FileDialog(runSystemFileDialog);
    const QString path = dialog(view()->window(), picturesFolder(), nameFilter(m_mediaTypes));
    // The picker may have gone (or even been deleted) while the dialog was open.
    if (!self || session != m_session) return;
    if (path.isEmpty()) {
        cancel();
        return;
    }
    takeChosenFile(path);
}

void ImagePickerController::takeChosenFile(const QString& path)
{
    // Read and decoded off the main thread, so that a large picture or a slow disk never holds
    // the window; the result counts only while this appearance lasts (Cancel ends it).
    const std::uint64_t session = m_session;
    m_libraryStep->showReading();
    auto done = [this, session, url = QUrl::fromLocalFile(path)](const picker::ChosenFile& file) {
        if (session != m_session || !isAppeared()) return;
        m_libraryStep->showChoosing();
        switch (file.kind) {
        case picker::ChosenFile::Kind::Movie:
            finish(ImagePickerInfo{kMediaTypeMovie, Image(), Image(), url});
            return;
        case picker::ChosenFile::Kind::NoPicture:
            // Whatever else it is (not even a file, or a file that is no picture), it was
            // offered as a picture; it arrives without any.
            finish(ImagePickerInfo{kMediaTypeImage, Image(), Image(), url});
            return;
        case picker::ChosenFile::Kind::Picture:
            break;
        }
        if (m_allowsEditing) {
            edit(file.picture, url);
        } else {
            finish(ImagePickerInfo{kMediaTypeImage, Image(file.picture), Image(), url});
        }
    };
    picker::readChosenFileLater(path, this, std::move(done),
                                fileReader() ? fileReader() : FileReader(picker::readChosenFile));
}

void ImagePickerController::startCamera()
{
    if (!isSourceTypeAvailable(ImagePickerControllerSourceType::Camera)) {
        m_cameraStep->showUnavailable(QStringLiteral("No camera is available."));
        return;
    }
    std::unique_ptr<picker::CameraSource> source =
        cameraFactory() ? cameraFactory()() : picker::makeSystemCameraSource();
    if (!source) {
        m_cameraStep->showUnavailable(QStringLiteral("No camera is available."));
        return;
    }
    m_cameraStep->start(std::move(source));
}

void ImagePickerController::edit(const QImage& picture, const QUrl& url)
{
    m_original = picture;
    m_url = url;
    m_editStep->setImage(picture);
    m_pages->setCurrentWidget(m_editStep);
}

void ImagePickerController::finish(const ImagePickerInfo& info)
{
    if (m_delegate) {
        m_delegate->didFinishPickingMediaWithInfo(this, info);
    } else {
        dismissViewControllerAnimated(true);
    }
}

void ImagePickerController::cancel()
{
    if (m_delegate) {
        m_delegate->imagePickerControllerDidCancel(this);
    } else {
        dismissViewControllerAnimated(true);
    }
}

}  // namespace ui
