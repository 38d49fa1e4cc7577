#include "app/AppDelegate.h"
#include "app/MainStoryboard.h"
#include "export/model/CustomPhotoAlbum.h"
#include "platform/photos/FolderPhotoLibrary.h"
#include "resources/Resources.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    initApplicationResources();
    // The one place of the application's name: the platform reads it wherever it shows or files
    // something under the application's name.
    QCoreApplication::setApplicationName(QStringLiteral("DavevuveZezo"));
    // Saved pictures go into the album's folder; the question for access says so.
    ui::FolderPhotoLibrary::setSavedPicturesAlbum(
        QString::fromStdString(capture::CustomPhotoAlbum::albumName()));
    return ui::ApplicationMain(
        argc, argv, [] { return std::make_unique<AppDelegate>(); }, makeMainStoryboard);
}
