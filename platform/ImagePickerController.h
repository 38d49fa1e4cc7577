#pragma once
#include "platform/Image.h"
#include "platform/ViewController.h"

#include <QString>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QStackedLayout;
class QWidget;

namespace ui {

namespace picker {
class CameraSource;
class CameraStep;
class EditStep;
class LibraryStep;
struct ChosenFile;
}  // namespace picker

enum class ImagePickerControllerSourceType : int {
    PhotoLibrary = 0,
    Camera = 1,
    SavedPhotosAlbum = 2
};

// Media types as the picker names them.
inline constexpr const char* kMediaTypeImage = "public.image";
inline constexpr const char* kMediaTypeMovie = "public.movie";

// What a finished pick hands over (the picker's info dictionary). A field the pick did not
// produce stays empty: a movie has no pictures, and only an edited pick has an edited image.
struct ImagePickerInfo {
    std::string mediaType;  // kMediaTypeImage or kMediaTypeMovie
    Image originalImage;  // the picture as chosen
    Image editedImage;  // the picture after the edit step (a square crop)
    QUrl mediaURL;  // the chosen file
};

class ImagePickerController;

class ImagePickerControllerDelegate {
public:
    virtual ~ImagePickerControllerDelegate() = default;
    virtual void didFinishPickingMediaWithInfo(ImagePickerController* picker,
                                               const ImagePickerInfo& info) = 0;
    virtual void imagePickerControllerDidCancel(ImagePickerController* picker) = 0;
};

// The picker for the photo library (the desktop's file dialog on the user's Pictures folder,
// offering pictures and movies) or the camera (a live viewfinder with take and cancel). With
// editing allowed, a picture goes through an edit step where the user moves and zooms a square
// crop before it is handed over. The owner keeps one picker and presents it (usually as a
// popover, which covers a phone-sized window) with presentViewController(ViewController*); the
// delegate hears of the pick or the cancel and dismisses the picker. Without a delegate the
// picker dismisses itself.
//
// Each appearance starts afresh: the file dialog opens from the event loop right after the
// picker appeared (presenting never waits for it), the camera starts as the picker appears,
// and both stop when it goes. Behind the file dialog the screen the picker was presented from
// stays in sight, dimmed; the chosen file is read off the main thread, and while it is read
// the picker can be cancelled ("Cancel", Escape): a read that ends after that is dropped.
class ImagePickerController : public ViewController {
    Q_OBJECT
public:
    explicit ImagePickerController(QObject* parent = nullptr);
    ~ImagePickerController() override;

    static bool isSourceTypeAvailable(ImagePickerControllerSourceType sourceType);
    static std::vector<std::string> availableMediaTypesForSourceType(
        ImagePickerControllerSourceType sourceType);

    void setDelegate(ImagePickerControllerDelegate* delegate) { m_delegate = delegate; }
    ImagePickerControllerDelegate* delegate() const { return m_delegate; }
    void setAllowsEditing(bool allows) { m_allowsEditing = allows; }
    bool allowsEditing() const { return m_allowsEditing; }
    void setSourceType(ImagePickerControllerSourceType sourceType) { m_sourceType = sourceType; }
    ImagePickerControllerSourceType sourceType() const { return m_sourceType; }
    void setMediaTypes(std::vector<std::string> types) { m_mediaTypes = std::move(types); }
    const std::vector<std::string>& mediaTypes() const { return m_mediaTypes; }

    // The outside world, replaceable for tests. The file dialog gets the parent widget, the
    // folder to start in and the name filter, and returns the chosen file or an empty text.
    using FileDialog = std::function<QString(QWidget* parent, const QString& folder, const QString& filter)>;
    static void setFileDialog(FileDialog dialog);
    // Whether the computer has a camera; a set value replaces the real answer (nullopt: ask the
    // system again).
    static void setCameraAvailableOverride(std::optional<bool> available);
    // Makes the camera the picker shows; an empty factory means the system's default camera.
    using CameraSourceFactory = std::function<std::unique_ptr<picker::CameraSource>()>;
    static void setCameraSourceFactory(CameraSourceFactory factory);
    // Reads the chosen file, on a worker thread (a slow disk stands in for it here); an empty
    // reader means picker::readChosenFile.
    using FileReader = std::function<picker::ChosenFile(const QString& path)>;
    static void setFileReader(FileReader reader);

    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

protected:
    void loadView() override;

private:
    void pickFromLibrary();
    void takeChosenFile(const QString& path);
    void startCamera();
    void edit(const QImage& picture, const QUrl& url);
    void finish(const ImagePickerInfo& info);
    void cancel();

    QStackedLayout* m_pages = nullptr;
    picker::LibraryStep* m_libraryStep = nullptr;
    picker::CameraStep* m_cameraStep = nullptr;
    picker::EditStep* m_editStep = nullptr;
    // Counts appearances and disappearances, so that work started for one appearance is
    // dropped when the picker has gone meanwhile.
    std::uint64_t m_session = 0;
    QImage m_original;
    QUrl m_url;

    ImagePickerControllerDelegate* m_delegate = nullptr;
    bool m_allowsEditing = false;
    ImagePickerControllerSourceType m_sourceType = ImagePickerControllerSourceType::PhotoLibrary;
    std::vector<std::string> m_mediaTypes{kMediaTypeImage};
};

}  // namespace ui
