// The photo picker behind every photo button of the chart, driven through the picker's own
// screens with the file dialog and the camera stubbed.
#include "ScreenFixture.h"

#include <algorithm>

namespace chartscreen {
namespace {

// Buttons that show a photo.
std::vector<chart::ElementId> buttonsWithPhotos(const ChartContentView* content)
{
    // Walks the buttons in the order photoButtons gives and keeps those whose photo is non-null,
    // so comparing the result against a one-element vector also catches a photo that landed in
    // some other button.
    std::vector<chart::ElementId> with;
    for (chart::ElementId id : content->photoButtons())
        if (content->photo(id)) with.push_back(id);
    return with;
}

// Samples the centre pixel: for a 400x300 photo that is (200, 150). A button without a photo gives
// an invalid QColor, so a colour comparison fails instead of dereferencing null.
QColor photoColour(const ChartContentView* content, chart::ElementId button)
{
    const QImage* photo = content->photo(button);
    return photo ? photo->pixelColor(photo->width() / 2, photo->height() / 2) : QColor();
}

// Only the tag drives the test; `who` serves solely to name each instance.
struct ButtonCase {
    const char* who;
    std::int64_t tag;
};

class PhotoForButton : public ChartScreenTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(PhotoForButton, GalleryPutsTheEditedPhotoIntoTheTappedButton)
{
    open(fullFamily());
    const chart::ElementId button = buttonTagged(GetParam().tag);
    ASSERT_NE(button, chart::kNoElement);
    tapButton(button);

    ui::AlertController* alert = ui::AlertController::visibleAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "Choose Media Type");
    EXPECT_EQ(alert->message(), "Import Picture");
    EXPECT_EQ(alert->preferredStyle(), ui::AlertControllerStyle::Alert);
    ASSERT_EQ(alert->actions().size(), 3u);
    EXPECT_EQ(alert->actions()[0].title(), "Gallery");
    EXPECT_EQ(alert->actions()[1].title(), "Camera");
    EXPECT_EQ(alert->actions()[2].title(), "Cancel");
    EXPECT_EQ(alert->actions()[2].style(), ui::AlertActionStyle::Cancel);
    // The stubbed file dialog returns dialogAnswer, so it must be set before "Gallery" is tapped.
    // The single dialog call checked after the crop shows the file was asked for once.
    dialogAnswer = pictureFile("photo.png", QColor(10, 120, 200), QSize(400, 300));
    alert->tapActionWithTitle("Gallery");

    ui::ImagePickerController* picker = screen->picker();
    EXPECT_EQ(screen->presentedViewController(), picker);
    // The tag of the tapped button is recorded when the picker opens, before any photo is chosen.
    EXPECT_EQ(screen->buttontag(), GetParam().tag);
    EXPECT_TRUE(picker->allowsEditing());
    EXPECT_EQ(picker->sourceType(), ui::ImagePickerControllerSourceType::PhotoLibrary);
    EXPECT_EQ(picker->mediaTypes(),
              ui::ImagePickerController::availableMediaTypesForSourceType(
                  ui::ImagePickerControllerSourceType::PhotoLibrary));
    EXPECT_EQ(picker->modalPresentationStyle(), ui::ModalPresentationStyle::Popover);
    EXPECT_EQ(picker->preferredContentSize(), QSizeF(100, 100));
    EXPECT_EQ(picker->delegate(), screen);

    // chooseCrop waits for the edit step's "chooseButton" and clicks it. The 400x300 picture then
    // arrives as a square, which the width-equals-height check below relies on.
    chooseCrop();
    EXPECT_EQ(dialogCalls, 1);
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_EQ(buttonsWithPhotos(content()), std::vector<chart::ElementId>{button});
    const QImage* photo = content()->photo(button);
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->width(), photo->height());  // the square crop
    EXPECT_EQ(photoColour(content(), button), QColor(10, 120, 200));
    EXPECT_EQ(screen->chosenImage().qimage(), *photo);

    // The photo shows in the button on screen, inside its white border.
    const QPoint at = bringIntoView(button);
    // Without settling, the grab below could show the chart before the new photo is laid out and
    // painted.
    settle();
    // bringIntoView returned the centre in content-view coordinates, the same ones grab() of the
    // content view uses.
    EXPECT_EQ(content()->grab().toImage().pixelColor(at), QColor(10, 120, 200));
}

INSTANTIATE_TEST_SUITE_P(Buttons, PhotoForButton,
                         ::testing::Values(ButtonCase{"grandfather", 4 + 25}, ButtonCase{"user", 71},
                                           ButtonCase{"left cousin", 2000}, ButtonCase{"right cousin", 3001}),
                         [](const auto& info) {
                             // Test parameter names may hold only letters, digits and underscores,
                             // so "left cousin" becomes "left_cousin".
                             std::string name = info.param.who;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

TEST_F(ChartScreenTest, EachButtonKeepsItsOwnPhoto)
{
    open(fullFamily());
    const chart::ElementId first = buttonTagged(71);
    // 2 + 50 is tag 52. Because this pick comes last, both chosenImage and buttontag below reflect
    // it and not the first one.
    const chart::ElementId second = buttonTagged(2 + 50);
    putPhoto(first, Qt::red);
    putPhoto(second, Qt::blue);
    EXPECT_EQ(photoColour(content(), first), QColor(Qt::red));
    EXPECT_EQ(photoColour(content(), second), QColor(Qt::blue));
    EXPECT_EQ(screen->chosenImage().qimage().pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(screen->buttontag(), 52);
}

TEST_F(ChartScreenTest, InALargeFamilyThePhotoGoesToTheTappedButtonEvenWhenABoxCarriesItsTag)
{
    open(familyOfRecords(35));
    // The grandfather's button carries tag 29, and so does the box of the 23rd brother or
    // sister, which the tag look-up finds first.
    const chart::ElementId grandfather = buttonTagged(29);
    ASSERT_NE(grandfather, chart::kNoElement);
    // viewWithTag returns the box, not the button, so this checks that a photo lookup by tag alone
    // would have chosen the wrong element.
    const chart::ElementId found = canvas().viewWithTag(29);
    ASSERT_EQ(canvas().element(found).kind, chart::ElementKind::Box);
    EXPECT_EQ(content()->plateText(grandfather), "Grandfather");

    putPhoto(grandfather, Qt::yellow);
    EXPECT_EQ(screen->buttontag(), 29);
    EXPECT_EQ(buttonsWithPhotos(content()), std::vector<chart::ElementId>{grandfather});
    EXPECT_EQ(photoColour(content(), grandfather), QColor(Qt::yellow));
}

TEST_F(ChartScreenTest, CancelInTheAlertOrThePickerChangesNothing)
{
    open(fullFamily());
    const chart::ElementId user = buttonTagged(71);
    putPhoto(user, Qt::red);

    // Cancel in the choice alert: no picker, the last pick's tag stays.
    tapButton(buttonTagged(2 + 50));
    // Cancel closes the alert before any picker is made, so buttontag still holds 71 from
    // putPhoto.
    ASSERT_TRUE(ui::AlertController::visibleAlert()->tapActionWithTitle("Cancel"));
    EXPECT_EQ(ui::AlertController::visibleAlert(), nullptr);
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_EQ(screen->buttontag(), 71);

    // Cancel in the file dialog, and cancel in the crop step: the picker closes; the tag of
    // the tapped button is kept.
    dialogAnswer.clear();
    openGalleryFor(buttonTagged(2 + 50));
    QTRY_COMPARE(screen->presentedViewController(), nullptr);
    // The tap alone has already recorded tag 52, even though no photo follows.
    EXPECT_EQ(screen->buttontag(), 52);

    dialogAnswer = pictureFile("blue.png", Qt::blue);
    openGalleryFor(user);
    // The cancel button exists only once the picker's view has loaded and the edit step shows.
    // pickerButton returns null until then, hence the repeated check.
    QTRY_VERIFY(pickerButton("cancelButton") && pickerButton("cancelButton")->isVisible());
    QTest::mouseClick(pickerButton("cancelButton"), Qt::LeftButton);
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_EQ(buttonsWithPhotos(content()), std::vector<chart::ElementId>{user});
    EXPECT_EQ(photoColour(content(), user), QColor(Qt::red));
}

TEST_F(ChartScreenTest, AMovieOrAFileThatIsNoPictureIsRefusedOnceThePickerHasGone)
{
    open(fullFamily());
    const chart::ElementId user = buttonTagged(71);
    putPhoto(user, Qt::red);

    // Both files hold plain text: one is named like a movie, the other like a picture. Each must
    // be refused by its content.
    for (const QString& file : {bogusFile("clip.mp4"), bogusFile("notes.png")}) {
        SCOPED_TRACE(file.toStdString());
        dialogAnswer = file;
        openGalleryFor(user);
        QTRY_VERIFY(ui::AlertController::visibleAlert() != nullptr);
        ui::AlertController* alert = ui::AlertController::visibleAlert();
        // The alert is presented by the chart screen itself, which shows the picker was dismissed
        // before the refusal.
        EXPECT_EQ(screen->presentedViewController(), alert);
        EXPECT_EQ(alert->title(), "Alert");
        EXPECT_EQ(alert->message(), "Choose photos Only");
        ASSERT_EQ(alert->actions().size(), 1u);
        EXPECT_EQ(alert->actions()[0].title(), "Ok");
        alert->tapActionWithTitle("Ok");
        EXPECT_EQ(photoColour(content(), user), QColor(Qt::red));
        // The last successful pick, red, stays the chosen image.
        EXPECT_EQ(screen->chosenImage().qimage().pixelColor(0, 0), QColor(Qt::red));
    }
}

TEST_F(ChartScreenTest, CameraTakesThePhotoWhenThereIsOneAndIsNeverShownWithoutOne)
{
    open(fullFamily());
    const chart::ElementId parent = buttonTagged(2 + 50);

    // No camera: no picker; the user is told. Portrait is forced and the tag recorded first.
    ui::Device::currentDevice().setValue(3, "orientation");
    tapButton(parent);
    ASSERT_TRUE(ui::AlertController::visibleAlert()->tapActionWithTitle("Camera"));
    EXPECT_EQ(ui::Device::currentDevice().orientation(), 1);
    EXPECT_EQ(screen->buttontag(), 52);
    ui::AlertController* alert = ui::AlertController::visibleAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "Alert");
    EXPECT_TRUE(alert->message().contains("camera", Qt::CaseInsensitive));
    ASSERT_EQ(alert->actions().size(), 1u);
    EXPECT_EQ(alert->actions()[0].title(), "OK");
    alert->tapActionWithTitle("OK");
    // With no camera, the picker never gets presented.
    EXPECT_FALSE(screen->picker()->presentingViewController());
    EXPECT_TRUE(buttonsWithPhotos(content()).empty());

    // With a camera: its picture, cropped, goes into the button.
    ui::ImagePickerController::setCameraAvailableOverride(true);
    QImage still(640, 480, QImage::Format_RGB32);
    still.fill(QColor(0, 160, 80));
    // The factory captures the still by value, so every camera it builds emits the same frame and
    // picture.
    ui::ImagePickerController::setCameraSourceFactory(
        [still] { return std::make_unique<StillCamera>(still); });
    tapButton(parent);
    ASSERT_TRUE(ui::AlertController::visibleAlert()->tapActionWithTitle("Camera"));
    EXPECT_EQ(screen->picker()->sourceType(), ui::ImagePickerControllerSourceType::Camera);
    EXPECT_EQ(screen->presentedViewController(), screen->picker());
    // The shutter is clicked only after it becomes enabled, not as soon as the button exists.
    QTRY_VERIFY(pickerButton("takePictureButton") && pickerButton("takePictureButton")->isEnabled());
    QTest::mouseClick(pickerButton("takePictureButton"), Qt::LeftButton);
    // The captured 640x480 still goes through the same square-crop step as a gallery pick.
    chooseCrop();
    EXPECT_EQ(buttonsWithPhotos(content()), std::vector<chart::ElementId>{parent});
    EXPECT_EQ(photoColour(content(), parent), QColor(0, 160, 80));
}

}  // namespace
}  // namespace chartscreen
