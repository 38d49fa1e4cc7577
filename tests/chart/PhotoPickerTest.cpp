// The photo picker behind every photo button of the chart.
#include "ScreenFixture.h"

#include <algorithm>

namespace chartscreen {
namespace {

QImage solid(QColor colour)
{
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

// Buttons that show a photo.
std::vector<chart::ElementId> buttonsWithPhotos(const ChartContentView* content)
{
    std::vector<chart::ElementId> with;
    for (chart::ElementId id : content->photoButtons())
        if (content->photo(id)) with.push_back(id);
    return with;
}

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
    alert->tapActionWithTitle("Gallery");

    ui::ImagePickerController* picker = screen->picker();
    EXPECT_EQ(screen->presentedViewController(), picker);
    EXPECT_EQ(screen->buttontag(), GetParam().tag);
    EXPECT_TRUE(picker->allowsEditing());
    EXPECT_EQ(picker->sourceType(), ui::ImagePickerControllerSourceType::PhotoLibrary);
    EXPECT_EQ(picker->mediaTypes(),
              ui::ImagePickerController::availableMediaTypesForSourceType(
                  ui::ImagePickerControllerSourceType::PhotoLibrary));
    EXPECT_EQ(picker->modalPresentationStyle(), ui::ModalPresentationStyle::Popover);
    EXPECT_EQ(picker->preferredContentSize(), QSizeF(100, 100));
    EXPECT_EQ(picker->delegate(), screen);

    const QImage photo = solid(QColor(10, 120, 200));
    pickPhoto(photo);
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_EQ(buttonsWithPhotos(content()), std::vector<chart::ElementId>{button});
    EXPECT_EQ(*content()->photo(button), photo);
    EXPECT_EQ(screen->chosenImage().qimage(), photo);
}

INSTANTIATE_TEST_SUITE_P(Buttons, PhotoForButton,
                         ::testing::Values(ButtonCase{"grandfather", 4 + 25}, ButtonCase{"user", 71},
                                           ButtonCase{"left cousin", 2000}, ButtonCase{"right cousin", 3001}),
                         [](const auto& info) {
                             std::string name = info.param.who;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

TEST_F(ChartScreenTest, EachButtonKeepsItsOwnPhoto)
{
    open(fullFamily());
    const chart::ElementId first = buttonTagged(71);
    const chart::ElementId second = buttonTagged(2 + 50);
    openGalleryFor(first);
    pickPhoto(solid(Qt::red));
    openGalleryFor(second);
    pickPhoto(solid(Qt::blue));
    EXPECT_EQ(content()->photo(first)->pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(content()->photo(second)->pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(screen->chosenImage().qimage().pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(screen->buttontag(), 52);
}

TEST_F(ChartScreenTest, InALargeFamilyThePhotoGoesToTheTappedButtonEvenWhenABoxCarriesItsTag)
{
    open(familyOfRecords(35));
    // The grandfather's button carries tag 29, and so does the box of the 24th brother or
    // sister, which the tag look-up finds first.
    const chart::ElementId grandfather = buttonTagged(29);
    ASSERT_NE(grandfather, chart::kNoElement);
    const chart::ElementId found = canvas().viewWithTag(29);
    ASSERT_EQ(canvas().element(found).kind, chart::ElementKind::Box);
    EXPECT_EQ(content()->plateText(grandfather), "Grandfather");

    openGalleryFor(grandfather);
    EXPECT_EQ(screen->buttontag(), 29);
    pickPhoto(solid(Qt::yellow));
    EXPECT_EQ(buttonsWithPhotos(content()), std::vector<chart::ElementId>{grandfather});
}

TEST_F(ChartScreenTest, CancelInTheAlertOrThePickerChangesNothing)
{
    open(fullFamily());
    const chart::ElementId user = buttonTagged(71);
    openGalleryFor(user);
    pickPhoto(solid(Qt::red));

    // Cancel in the choice alert: no picker, the last pick's tag stays.
    tapButton(buttonTagged(2 + 50));
    ASSERT_TRUE(ui::AlertController::visibleAlert()->tapActionWithTitle("Cancel"));
    EXPECT_EQ(ui::AlertController::visibleAlert(), nullptr);
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_EQ(screen->buttontag(), 71);

    // Cancel in the picker: it closes; the tag of the tapped button is kept.
    openGalleryFor(buttonTagged(2 + 50));
    screen->imagePickerControllerDidCancel(screen->picker());
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_EQ(screen->buttontag(), 52);
    EXPECT_EQ(buttonsWithPhotos(content()), std::vector<chart::ElementId>{user});
}

TEST_F(ChartScreenTest, AMovieOrAFileThatIsNoPictureIsRefusedOnceThePickerHasGone)
{
    open(fullFamily());
    const chart::ElementId user = buttonTagged(71);
    openGalleryFor(user);
    pickPhoto(solid(Qt::red));

    struct Refused {
        const char* mediaType;
        const char* file;
    };
    for (const Refused r :
         {Refused{ui::kMediaTypeMovie, "/tmp/clip.mp4"}, Refused{ui::kMediaTypeImage, "/tmp/x.png"}}) {
        openGalleryFor(user);
        ui::ImagePickerInfo info;
        info.mediaType = r.mediaType;
        info.mediaURL = QUrl::fromLocalFile(r.file);
        screen->didFinishPickingMediaWithInfo(screen->picker(), info);
        ui::AlertController* alert = ui::AlertController::visibleAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(screen->presentedViewController(), alert);
        EXPECT_EQ(alert->title(), "Alert");
        EXPECT_EQ(alert->message(), "Choose photos Only");
        ASSERT_EQ(alert->actions().size(), 1u);
        EXPECT_EQ(alert->actions()[0].title(), "Ok");
        alert->tapActionWithTitle("Ok");
        EXPECT_EQ(content()->photo(user)->pixelColor(0, 0), QColor(Qt::red));
        EXPECT_EQ(screen->chosenImage().qimage().pixelColor(0, 0), QColor(Qt::red));
    }
}

TEST_F(ChartScreenTest, WithoutACameraNoPickerShowsAndTheUserIsTold)
{
    open(fullFamily());
    ui::ImagePickerController::setCameraAvailableOverride(false);
    ui::Device::currentDevice().setValue(3, "orientation");
    tapButton(buttonTagged(2 + 50));
    ASSERT_TRUE(ui::AlertController::visibleAlert()->tapActionWithTitle("Camera"));
    EXPECT_EQ(ui::Device::currentDevice().orientation(), 1);
    EXPECT_EQ(screen->buttontag(), 52);
    ui::AlertController* alert = ui::AlertController::visibleAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_NE(screen->presentedViewController(), screen->picker());
    EXPECT_EQ(alert->title(), "Alert");
    EXPECT_FALSE(alert->message().isEmpty());
    ASSERT_EQ(alert->actions().size(), 1u);
    EXPECT_EQ(alert->actions()[0].title(), "OK");
    alert->tapActionWithTitle("OK");
    EXPECT_TRUE(buttonsWithPhotos(content()).empty());
}

}  // namespace
}  // namespace chartscreen
