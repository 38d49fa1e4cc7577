#include "platform/ImagePickerController.h"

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

}  // namespace

// A first, plain version: the picking flows come with the picker's own work.

ImagePickerController::ImagePickerController(QObject* parent) : ViewController(parent) {}

ImagePickerController::~ImagePickerController() = default;

bool ImagePickerController::isSourceTypeAvailable(ImagePickerControllerSourceType sourceType)
{
    if (sourceType == ImagePickerControllerSourceType::Camera) return cameraOverride().value_or(false);
    return true;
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

}  // namespace ui
