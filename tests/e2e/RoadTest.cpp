// The road of one request, walked through the real application: a family typed into the form,
// uncles and aunts in the father's-siblings form, the chart with a background and photos,
// "Preview", "Save" with the consent prompt answered, and the picture in the album folder.
#include "tests/e2e/Road.h"

#include "platform/ImageView.h"

#include <QImage>

namespace road {
namespace {

// The faces of the two portraits put into photo boxes: colours no background has.
const QColor kUserPhoto(224, 160, 112);
const QColor kCousinPhoto(170, 110, 80);

// Whether two colours are the same within a little rounding.
bool near(QColor a, QColor b, int tolerance = 6)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
        std::abs(a.blue() - b.blue()) <= tolerance;
}

TEST_F(Road, FamilyToSavedPictureThenABrokenRule)
{
    screenshot("01-family-form-empty");
    // The user, parents and grandparents.
    typeRow(0, "ada lovelace");
    typeRow(1, "ben");
    typeRow(3, "cleo");
    typeRow(4, "dan");
    typeRow(5, "eve");
    // Three brothers and sisters: the first row, and two added with its + button.
    typeRow(6, "finn");
    tapRow(6);
    typeRow(7, "gail");
    tapRow(6);
    typeRow(8, "hal");
    // Married (the toggle on the row after the brothers and sisters), a spouse, two children.
    tapRow(9);
    typeRow(10, "iris");
    typeRow(11, "jon");
    tapRow(11);
    typeRow(12, "kai");
    EXPECT_EQ(field(formTable(), 0, 0)->text(), "Ada Lovelace");
    screenshot("02-family-form-filled");

    // Two of the father's brothers and sisters: one married with three children.
    FatherSiblingViewController* siblings = openFathersSiblings();
    ASSERT_NE(siblings, nullptr);
    ui::TableView* st = siblings->SiblingTable();
    typeMarriedRecord(st, "lea", "max", "ned");
    tap(rowButton(st, 0, 3));  // another child
    type(field(st, 0, 4), "ola");
    tap(rowButton(st, 0, 3));
    type(field(st, 0, 5), "pia");
    tap(rowButton(st, 0, 0));  // another uncle or aunt
    type(field(st, 1, 0), "quin");
    screenshot("03-fathers-siblings-form");
    tap(siblings->doneButton());
    EXPECT_EQ(nav()->presentedViewController(), nullptr);
    EXPECT_EQ(field(formTable(), 0, 2)->text(), "2 Father's Sibling Added");

    // The chart.
    const std::vector<std::string> typed = form()->kinvorraVal();
    const entry::FatherSiblingList uncles = form()->finalArraySibling();
    buildTree();
    ASSERT_NE(chart(), nullptr);
    EXPECT_EQ(chart()->state().kinvorraSibling.front(), "Ada Lovelace");
    screenshot("04-chart");
    chooseMenuRow(0);  // "Background"
    chooseBackground(2);
    EXPECT_EQ(chart()->state().selectimageName, "background_three.png");
    screenshot("04-chart-background-picture");
    chooseMenuRow(1);  // "BG Color"
    chooseBackground(11);
    EXPECT_EQ(chart()->state().selectimageName, "#2196F3");
    screenshot("04-chart-background-colour");
    tap(chart()->captureviewBtn());  // close the menu and the picker

    // The row lists are working fields of the chart screen, cleared when it leaves the screen:
    // note the user's button while it shows.
    const chart::ElementId users = usersButton();
    putPhoto(users, kUserPhoto);
    putPhoto(photoButton(2000), kCousinPhoto);
    screenshot("06-chart-with-photos");

    // "Preview": the export screen, in landscape.
    chooseMenuRow(2);
    CaptureViewController* exporting = exportScreen();
    ASSERT_NE(exporting, nullptr);
    EXPECT_EQ(exporting->imageName(), "#2196F3");
    EXPECT_EQ(window()->size(), QSize(896, 414));
    screenshot("07-export");

    // "Save": the consent prompt, then the truthful outcome.
    chooseExportRow(0);
    screenshot("08-consent-prompt");
    EXPECT_EQ(answer({}, "OK"),
              QString::fromUtf8("Allow \u201cDavevuveZezo\u201d to add pictures to your Pictures folder?"));
    EXPECT_EQ(answer("Image saved successfully", "Ok"), "");

    const QStringList saved = savedPictures();
    ASSERT_EQ(saved.size(), 1);
    const QImage picture(album().filePath(saved.front()));
    ASSERT_EQ(picture.size(), QSize(1792, 828));
    for (const QPoint corner : {QPoint(0, 0), QPoint(1791, 0), QPoint(0, 827), QPoint(1791, 827)})
        EXPECT_TRUE(near(picture.pixelColor(corner), QColor("#2196F3"))) << corner.x() << "," << corner.y();

    // Where the user's box lands in the saved picture: the chart picture is shown fitted into
    // the picture view, and the screen is saved at two pixels per point.
    auto* chartScreen = dynamic_cast<TreeFrameViewController*>(nav()->viewControllers()[1]);
    ASSERT_NE(chartScreen, nullptr);
    const chart::Canvas& canvas = chartScreen->scene().scrollSubview;
    const ui::ImageView* shown = exporting->captureImage();
    const QSizeF pictureSize = shown->image().size();
    const QRectF fitted = ui::contentRect(
        pictureSize, QRectF(QPointF(shown->mapTo(exporting->view(), QPoint(0, 0))), QSizeF(shown->size())),
        ui::ContentMode::ScaleToFitKeepingRatio);
    const double shownScale = fitted.width() / pictureSize.width();
    const double pictureScale = pictureSize.width() / chartScreen->scene().scrollviewwidth;
    const chart::Rect box = canvas.frameOf(users);
    const QPointF inPicture((box.x + box.width / 2 - canvas.bounds.x) * pictureScale,
                            (box.y + box.height / 2 - canvas.bounds.y) * pictureScale);
    const QPoint at = ((fitted.topLeft() + inPicture * shownScale) * 2).toPoint();
    EXPECT_TRUE(near(picture.pixelColor(at), kUserPhoto, 12)) << picture.pixelColor(at).name().toStdString();

    // Back to the form; a cleared name breaks the first rule.
    tap(exporting->backButton());
    ASSERT_NE(chart(), nullptr);
    EXPECT_EQ(window()->size(), QSize(414, 896));
    // Coming back keeps what was chosen: the background and the photos.
    EXPECT_EQ(chart()->state().selectimageName, "#2196F3");
    EXPECT_NE(chart()->scrollSubview()->photoLookup()(users), nullptr);
    tap(chart()->view()->findChild<ui::Button*>("backBtn"));
    ASSERT_EQ(nav()->topViewController(), form());
    // ... and the form keeps everything typed into it.
    EXPECT_EQ(form()->kinvorraVal(), typed);
    EXPECT_EQ(form()->finalArraySibling(), uncles);
    EXPECT_EQ(field(formTable(), 0, 0)->text(), "Ada Lovelace");
    typeRow(0, "");
    buildTree();
    screenshot("09-rule-alert");
    EXPECT_EQ(answer("Name is Required", "ok"), "Alert");
    EXPECT_EQ(nav()->viewControllers().size(), 1u);
}

TEST_F(Road, RefusedConsentIsReportedAndNothingIsWritten)
{
    typeRow(0, "ada");
    buildTree();
    ASSERT_NE(chart(), nullptr);
    chooseMenuRow(2);
    ASSERT_NE(exportScreen(), nullptr);
    chooseExportRow(0);
    EXPECT_EQ(answer({}, "Don't Allow"),
              QString::fromUtf8("Allow \u201cDavevuveZezo\u201d to add pictures to your Pictures folder?"));
    EXPECT_EQ(
        answer("The image could not be saved: access to the Pictures folder was refused. You will be asked "
               "again the next time the application starts.",
               "Ok"),
        "Alert");
    EXPECT_TRUE(savedPictures().isEmpty());
    EXPECT_FALSE(album().exists());
}

}  // namespace
}  // namespace road
