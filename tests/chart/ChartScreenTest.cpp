// The chart screen: its scene after the view load, its lifecycle, the options menu and the
// background picker, keyboard and accessibility.
#include "ScreenFixture.h"

#include "chart/CollectionviewCell.h"
#include "chart/Custom.h"
#include "chart/model/ChartBuilder.h"
#include "platform/Button.h"
#include "platform/ImageView.h"

#include <QAccessible>
#include <QLabel>
#include <QScrollBar>

namespace chartscreen {
namespace {

QColor windowColor(const QWidget* w)
{
    return w->palette().color(QPalette::Window);
}

// ---- the scene after the view load ---------------------------------------------------------

TEST_F(ChartScreenTest, BuildsTheFamilysChartAndShowsItFittedInAScrollViewThatFillsTheScreen)
{
    const Family family = fullFamily();
    open(family);
    // The chart is the one the model builds for this family on a portrait screen.
    const chart::ChartModel model = chart::buildChart(family.input());
    const chart::Canvas& expected = model.scene.scrollSubview;
    ASSERT_EQ(canvas().elements().size(), expected.elements().size());
    const auto order = canvas().drawingOrder();
    ASSERT_EQ(order, expected.drawingOrder());
    for (chart::ElementId id : order) {
        EXPECT_EQ(canvas().element(id).tag, expected.element(id).tag);
        EXPECT_EQ(canvas().element(id).frame, expected.element(id).frame);
    }
    EXPECT_EQ(screen->scene().scrollViewFrame, model.scene.scrollViewFrame);
    EXPECT_EQ(canvas().bounds, expected.bounds);
    EXPECT_EQ(screen->scene().scrollviewwidth, model.scene.scrollviewwidth);
    EXPECT_EQ(screen->scene().scrollviewHeight, model.scene.scrollviewHeight);

    // The scroll view fills the screen; the content is as large as the two constants, with the
    // chart's top-left corner at the content view's top-left corner.
    EXPECT_EQ(screen->ScrollView()->geometry(), QRect(0, 0, 414, 896));
    EXPECT_EQ(screen->scrollviewwidth()->constant(), model.scene.scrollviewwidth);
    EXPECT_EQ(screen->scrollviewHeight()->constant(), model.scene.scrollviewHeight);
    EXPECT_EQ(content()->geometry(),
              QRect(0, 0, int(model.scene.scrollviewwidth), int(model.scene.scrollviewHeight)));
    EXPECT_EQ(screen->ScrollView()->contentSize(), QSizeF(content()->size()));
    EXPECT_EQ(content()->contentPoint(QPointF(0, 0)), QPointF(expected.bounds.x, expected.bounds.y));
    EXPECT_GT(screen->ScrollView()->horizontalScrollBar()->maximum(), 0);

    // The background: no picture for the default choice, the paper behind the chart, covering
    // the visible area (the screen) and staying there while the chart scrolls, and the root
    // view in the default colour.
    ui::ImageView* paper = screen->paperImageView();
    ASSERT_NE(paper, nullptr);
    EXPECT_TRUE(paper->image().isNull());
    EXPECT_EQ(paper->parentWidget(), screen->ScrollView()->contentContainer());
    EXPECT_EQ(paper->parentWidget()->children().indexOf(paper), 0);
    EXPECT_EQ(screen->ScrollView()->backgroundView(), paper);
    EXPECT_EQ(paper->geometry(), QRect(0, 0, 414, 896));
    EXPECT_EQ(paper->contentMode(), ui::ContentMode::ScaleToFillKeepingRatio);
    EXPECT_EQ(windowColor(screen->view()), QColor(0x90, 0xA4, 0xAE));

    // Set-up: menu and picker hidden, the screen's own bar buttons, the stack's bar tint.
    EXPECT_TRUE(screen->Hidetable()->isHidden());
    EXPECT_TRUE(screen->collectionView()->isHidden());
    ASSERT_NE(screen->navigationItem().leftBarButtonItem(), nullptr);
    ASSERT_NE(screen->navigationItem().rightBarButtonItem(), nullptr);
    EXPECT_EQ(nav()->navigationBar()->barTintColor(), ui::Color::whiteColor());
    EXPECT_TRUE(nav()->isNavigationBarHidden());
}

TEST_F(ChartScreenTest, TheDefaultColourShowsThroughAroundTheChart)
{
    open(Family{});
    const QImage shot = window()->grab().toImage();
    // Well away from the one box in the lower right, below the control bar.
    EXPECT_EQ(shot.pixelColor(30, 300), QColor(0x90, 0xA4, 0xAE));
    EXPECT_EQ(shot.pixelColor(200, 600), QColor(0x90, 0xA4, 0xAE));
}

TEST_F(ChartScreenTest, ControlsCarryTheirPicturesAndNamesAndAreReachedWithTheKeyboard)
{
    open(Family{});
    auto* back = screen->view()->findChild<ui::Button*>("backBtn");
    auto* option = screen->captureviewBtn();
    ASSERT_NE(back, nullptr);
    ASSERT_NE(option, nullptr);
    EXPECT_TRUE(back->isVisible());
    EXPECT_TRUE(option->isVisible());
    EXPECT_FALSE(back->currentImage().isNull());
    EXPECT_FALSE(option->currentImage().isNull());
    EXPECT_EQ(back->accessibleName(), "Back");
    EXPECT_EQ(option->accessibleName(), "Options");
    EXPECT_EQ(back->geometry().topLeft(), QPoint(8, 44));
    EXPECT_EQ(option->mapTo(screen->view(), QPoint(0, 0)), QPoint(414 - 8 - 44, 44));

    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    QTest::keyClick(window(), Qt::Key_Tab);
    EXPECT_TRUE(back->hasFocus());
    QTest::keyClick(window(), Qt::Key_Tab);
    EXPECT_TRUE(option->hasFocus());
    // Then the chart, with the keyboard on the user's box (the only one).
    QTest::keyClick(window(), Qt::Key_Tab);
    EXPECT_TRUE(screen->scrollSubview()->hasFocus());
    EXPECT_NE(screen->scrollSubview()->focusedPhotoButton(), chart::kNoElement);
    QTest::keyClick(window(), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(option->hasFocus());
    QTest::keyClick(option, Qt::Key_Space);
    EXPECT_FALSE(screen->Hidetable()->isHidden());

    // Back leaves the chart for the form below.
    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_EQ(nav()->viewControllers().size(), 1u);
}

// Shift+Tab from a box at the right end of a wide chart to the options control leaves the chart
// where it is: the keyboard leaving the chart must not scroll it.
TEST_F(ChartScreenTest, TheKeyboardLeavingTheChartLeavesItWhereItIs)
{
    open(familyOfRecords(13));
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    ChartContentView* content = screen->scrollSubview();
    content->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(content->hasFocus());
    for (int i = 0; i < 12; ++i) QTest::keyClick(content, Qt::Key_Right);
    settle();
    const QPointF left = screen->ScrollView()->contentOffset();
    ASSERT_GT(left.x(), 0);
    QTest::keyClick(content, Qt::Key_Backtab, Qt::ShiftModifier);
    settle();
    EXPECT_TRUE(screen->captureviewBtn()->hasFocus());
    EXPECT_EQ(screen->ScrollView()->contentOffset(), left);
    // A drag on the chart gives it the keyboard again, without the ring the keyboard had shown.
    QTest::mousePress(content, Qt::LeftButton, {}, content->mapFrom(window(), QPoint(300, 600)));
    QTest::mouseRelease(content, Qt::LeftButton, {}, content->mapFrom(window(), QPoint(300, 600)));
    EXPECT_TRUE(content->hasFocus());
    EXPECT_FALSE(content->showsFocusRing());
}

// ---- lifecycle ----------------------------------------------------------------------------------

TEST_F(ChartScreenTest, DisappearingResetsTheWorkingFieldsAndKeepsTheChartAndTheChoices)
{
    open(fullFamily());
    chooseMenuRow(1);
    chooseBackground(4);
    const std::size_t elements = canvas().elements().size();
    const auto order = canvas().drawingOrder();
    ASSERT_FALSE(screen->state().davevuveZezoLevel3.empty());

    ASSERT_NE(preview(), nullptr);
    const chart::ChartState& s = screen->state();
    EXPECT_TRUE(s.kinvorraArr.empty());
    EXPECT_TRUE(s.fatherSibling.empty());
    EXPECT_EQ(s.sibling, 0);
    EXPECT_EQ(s.child, 0);
    EXPECT_TRUE(s.kinvorraLevel.empty());
    EXPECT_TRUE(s.davevuveZezoLevel1.empty());
    EXPECT_TRUE(s.davevuveZezoLevel3.empty());
    EXPECT_TRUE(s.finalDictArray.empty());
    EXPECT_EQ(s.fatherSib, 0);
    EXPECT_EQ(s.wife, 0);
    EXPECT_EQ(s.level2, 0);
    // Kept: the chart, the choices, the fixed lists.
    EXPECT_EQ(canvas().elements().size(), elements);
    EXPECT_EQ(canvas().drawingOrder(), order);
    EXPECT_EQ(s.selectimageName, "#F06292");
    EXPECT_EQ(s.selectIndex, 1);
    EXPECT_EQ(s.OptionArr.size(), 3u);
    EXPECT_EQ(s.colorArray.size(), 40u);
}

TEST_F(ChartScreenTest, ComingBackForcesPortraitAndSetsThePaperFromTheChoiceAgain)
{
    open(Family{});
    chooseMenuRow(0);
    chooseBackground(2);
    ASSERT_NE(preview(), nullptr);
    // The export screen turns the device; something else left a picture on the paper.
    ui::Device::currentDevice().setValue(4, "orientation");
    screen->paperImageView()->setImage(ui::Image::imageNamed("add2.png"));
    back();
    EXPECT_EQ(ui::Device::currentDevice().orientation(), 1);
    EXPECT_EQ(window()->size(), QSize(414, 896));
    EXPECT_EQ(screen->paperImageView()->image().qimage(),
              ui::Image::imageNamed("background_three.png").qimage());

    // With a colour, each appearance empties the paper and the root keeps the colour.
    chooseMenuRow(1);
    chooseBackground(0);
    ASSERT_NE(preview(), nullptr);
    screen->paperImageView()->setImage(ui::Image::imageNamed("add2.png"));
    back();
    EXPECT_TRUE(screen->paperImageView()->image().isNull());
    EXPECT_EQ(windowColor(screen->view()), QColor(0x90, 0xA4, 0xAE));
    EXPECT_TRUE(screen->shouldAutorotate());
}

// ---- options menu and background picker -------------------------------------------------------

TEST_F(ChartScreenTest, OptionsToggleShowsTheMenuAndHidesItWithThePicker)
{
    open(Family{});
    ui::TableView* menu = screen->Hidetable();
    ui::CollectionView* picker = screen->collectionView();
    ui::Button* option = screen->captureviewBtn();

    QTest::mouseClick(option, Qt::LeftButton);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(picker->isHidden());
    QTest::mouseClick(option, Qt::LeftButton);
    EXPECT_TRUE(menu->isHidden());

    // With the picker up, closing the menu closes both; the right bar button does the same.
    chooseMenuRow(0);
    EXPECT_TRUE(picker->isVisible());
    static_cast<ui::Button*>(screen->navigationItem().rightBarButtonItem()->customView())
        ->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_TRUE(menu->isHidden());
    EXPECT_TRUE(picker->isHidden());
    screen->didTapCapture(nullptr);
    EXPECT_TRUE(menu->isVisible());
}

// Closing the menu hands the keyboard back to the options control, looking as it did: with the
// mouse alone no ring shows anywhere, with the keyboard it shows on the control.
TEST_F(ChartScreenTest, ClosingTheMenuGivesTheOptionsControlARingOnlyAfterTheKeyboard)
{
    open(Family{});
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    ui::Button* option = screen->captureviewBtn();
    chooseMenuRow(0);
    chooseBackground(2);
    QTest::mouseClick(option, Qt::LeftButton);
    ASSERT_TRUE(screen->Hidetable()->isHidden());
    EXPECT_FALSE(option->showsFocusRing());

    // The person goes on with the keys: the arrow moves to the next row, Escape closes.
    chooseMenuRow(0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    ASSERT_EQ(QApplication::focusWidget(), screen->Hidetable()->cellForRowAtIndexPath({0, 1}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(screen->Hidetable()->isHidden());
    EXPECT_EQ(QApplication::focusWidget(), option);
    EXPECT_TRUE(option->showsFocusRing());
}

TEST_F(ChartScreenTest, MenuRowsOpenThePickerOnPicturesOrColours)
{
    open(Family{});
    QTest::mouseClick(screen->captureviewBtn(), Qt::LeftButton);
    ui::TableView* menu = screen->Hidetable();
    ASSERT_EQ(menu->numberOfRowsInSection(0), 3);
    const char* titles[] = {"Background", "BG Color", "Preview"};
    for (int row = 0; row < 3; ++row) {
        auto* cell = dynamic_cast<custom*>(menu->cellForRowAtIndexPath({0, row}));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->reuseIdentifier(), "cell2");
        EXPECT_EQ(cell->textLabel()->text(), titles[row]);
        EXPECT_EQ(cell->textLabel()->palette().color(QPalette::WindowText), QColor(Qt::white));
        EXPECT_EQ(cell->selectionStyle(), ui::TableViewCellSelectionStyle::None);
        EXPECT_EQ(cell->height(), 44);
    }

    ui::CollectionView* picker = screen->collectionView();
    struct Step {
        int row;
        std::int64_t items;
    };
    // "Background" while the colours show switches back to the pictures.
    for (const Step step : {Step{0, 15}, Step{1, 40}, Step{0, 15}}) {
        chooseMenuRow(step.row);
        EXPECT_TRUE(picker->isVisible());
        EXPECT_TRUE(menu->isVisible());
        EXPECT_EQ(screen->selectIndex(), step.row);
        EXPECT_EQ(picker->numberOfItemsInSection(0), step.items);
        // Cells only for what is in view, and a little more.
        EXPECT_LT(picker->visibleCells().size(), 10u);
        auto* cell = dynamic_cast<collectionviewCell*>(picker->cellForItemAtIndexPath({0, 3}));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->reuseIdentifier(), "collectioncell");
        EXPECT_TRUE(cell->imageBackground()->image().isNull());
        if (step.row == 0) {
            EXPECT_EQ(cell->imageCell()->image().qimage(),
                      ui::Image::imageNamed("background_four_thumb.png").qimage());
            EXPECT_EQ(windowColor(cell->imageCell()).alpha(), 0);
        } else {
            EXPECT_TRUE(cell->imageCell()->image().isNull());
            EXPECT_EQ(windowColor(cell->imageCell()), QColor(0xE9, 0x1E, 0x63));
        }
    }
    // The last colour is reached by scrolling and is white.
    chooseMenuRow(1);
    picker->setContentOffset(QPointF(picker->contentSize().width(), 0));
    auto* last = dynamic_cast<collectionviewCell*>(picker->cellForItemAtIndexPath({0, 39}));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(windowColor(last->imageCell()), QColor(Qt::white));
}

TEST_F(ChartScreenTest, ChoosingAColourOrAPictureShowsItBehindTheChartAtOnce)
{
    open(Family{});
    ui::ImageView* paper = screen->paperImageView();

    chooseMenuRow(0);
    chooseBackground(1);
    EXPECT_EQ(screen->selectimageName(), "background_two.png");
    EXPECT_EQ(paper->image().qimage(), ui::Image::imageNamed("background_two.png").qimage());
    EXPECT_EQ(windowColor(screen->view()), QColor(Qt::white));
    // The paper covers the whole screen behind the chart.
    EXPECT_TRUE(paper->geometry().contains(QRect(QPoint(0, 0), screen->ScrollView()->viewport()->size())));
    ASSERT_FALSE(paper->image().isNull());
    // With the menu closed, the picture shows out to the screen's corners (above the scroll
    // indicator), behind the chart.
    QTest::mouseClick(screen->captureviewBtn(), Qt::LeftButton);
    const QImage shot = window()->grab().toImage();
    const QImage behind = paper->grab().toImage();
    for (const QPoint p : {QPoint(2, 2), QPoint(411, 2), QPoint(2, 885), QPoint(411, 885), QPoint(30, 300)}) {
        SCOPED_TRACE(p.x() * 1000 + p.y());
        EXPECT_NE(shot.pixelColor(p), QColor(Qt::white));
        EXPECT_EQ(shot.pixelColor(p), behind.pixelColor(paper->mapFrom(window(), p)));
    }
    QTest::mouseClick(screen->captureviewBtn(), Qt::LeftButton);
    chooseMenuRow(0);

    // A colour after a picture: the paper empties and the colour shows through.
    chooseMenuRow(1);
    chooseBackground(11);
    EXPECT_EQ(screen->selectimageName(), "#2196F3");
    EXPECT_TRUE(paper->image().isNull());
    EXPECT_EQ(windowColor(screen->view()), QColor(0x21, 0x96, 0xF3));
    EXPECT_EQ(window()->grab().toImage().pixelColor(30, 300), QColor(0x21, 0x96, 0xF3));
    // Menu and picker stay up.
    EXPECT_TRUE(screen->Hidetable()->isVisible());
    EXPECT_TRUE(screen->collectionView()->isVisible());
}

// A picture chosen as background shows behind the chart at every scroll position: the root
// view (white behind a picture) never shows, whatever the size of the family.
struct CoverCase {
    const char* name;
    Family family;
};

void PrintTo(const CoverCase& c, std::ostream* os)
{
    *os << c.name;
}

class BackgroundCover : public ChartScreenTest, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(BackgroundCover, ThePictureFillsTheViewAtEveryScrollCorner)
{
    open(GetParam().family);
    chooseMenuRow(0);
    chooseBackground(2);
    QTest::mouseClick(screen->captureviewBtn(), Qt::LeftButton);
    ASSERT_TRUE(screen->collectionView()->isHidden());
    // A colour that neither the pictures nor the chart have stands for the root view's white.
    const QColor root(255, 0, 255);
    ui::setBackgroundColor(screen->view(), ui::Color::initWithHexString("#FF00FF"));
    ui::ScrollView* scroll = screen->ScrollView();
    const QImage behind = screen->paperImageView()->grab().toImage();
    for (const QPointF corner : {QPointF(0, 0), QPointF(1e6, 0), QPointF(0, 1e6), QPointF(1e6, 1e6)}) {
        scroll->setContentOffset(corner);
        settle();
        SCOPED_TRACE(scroll->contentOffset().x() * 100000 + scroll->contentOffset().y());
        render(QStringLiteral("cover-%1-%2-%3")
                   .arg(GetParam().name)
                   .arg(scroll->contentOffset().x())
                   .arg(scroll->contentOffset().y()));
        const QImage shot = window()->grab().toImage();
        int rootPixels = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) rootPixels += shot.pixelColor(x, y) == root;
        }
        EXPECT_EQ(rootPixels, 0);
        // The picture stays put: the view shows the same area of it at every corner.
        EXPECT_EQ(screen->paperImageView()->grab().toImage(), behind);
        EXPECT_EQ(screen->paperImageView()->mapTo(window(), QPoint(0, 0)), QPoint(0, 0));
    }
}

Family parentsOnly()
{
    Family f;
    f.user = "Anna";
    f.father = "Peter";
    f.mother = "Maria";
    return f;
}

Family tallFamily()
{
    Family f = familyOfRecords(8);
    f.married = true;
    f.spouse = "Spouse";
    f.children = {"Child"};
    f.fatherSiblings = {marriedRecord("Uncle", "Aunt", {"Cousin"})};
    return f;
}

INSTANTIATE_TEST_SUITE_P(Families, BackgroundCover,
                         ::testing::Values(CoverCase{"ParentsOnly", parentsOnly()},
                                           CoverCase{"Wide", familyOfRecords(13)},
                                           CoverCase{"Tall", tallFamily()}),
                         [](const ::testing::TestParamInfo<CoverCase>& info) {
                             return std::string(info.param.name);
                         });

// ---- taps and accessibility ------------------------------------------------------------------

// What a screen reader or voice control finds in the open menu and picker: named list items
// that a press chooses.
TEST_F(ChartScreenTest, MenuRowsAndPickerItemsAreNamedItemsWithAPressAction)
{
    open(Family{});
    QTest::mouseClick(screen->captureviewBtn(), Qt::LeftButton);
    const auto press = [](QWidget* w, const QString& name) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->role(), QAccessible::ListItem);
        EXPECT_EQ(a->text(QAccessible::Name), name);
        ASSERT_NE(a->actionInterface(), nullptr);
        ASSERT_TRUE(a->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    };
    press(screen->Hidetable()->cellForRowAtIndexPath({0, 1}), "BG Color");
    EXPECT_TRUE(screen->collectionView()->isVisible());
    EXPECT_EQ(screen->selectIndex(), 1);
    press(screen->collectionView()->cellForItemAtIndexPath({0, 2}), "Background colour #E57373");
    EXPECT_EQ(screen->selectimageName(), "#E57373");
    press(screen->Hidetable()->cellForRowAtIndexPath({0, 0}), "Background");
    press(screen->collectionView()->cellForItemAtIndexPath({0, 2}), "Background picture 3");
    EXPECT_EQ(screen->selectimageName(), "background_three.png");
}

TEST_F(ChartScreenTest, OnlyATapOnAPhotoButtonAsksForAPhoto)
{
    open(fullFamily());
    // Between two boxes of the user's row nothing answers.
    const chart::ElementId user = screen->scene().scrollSubview.viewWithTag(1);
    const QPoint onUser = bringIntoView(user);
    tapContent(onUser + QPoint(100, 0));
    EXPECT_EQ(ui::AlertController::visibleAlert(), nullptr);
    // A drag that starts on a button pans the chart instead.
    const QPointF before = screen->ScrollView()->contentOffset();
    QTest::mousePress(content(), Qt::LeftButton, {}, onUser);
    const QPoint start = content()->mapToGlobal(onUser);
    for (int i = 1; i <= 3; ++i) {
        const QPointF global = start + QPoint(40 * i, 0);
        QMouseEvent move(QEvent::MouseMove, content()->mapFromGlobal(global), global, Qt::NoButton,
                         Qt::LeftButton, {});
        QApplication::sendEvent(content(), &move);
    }
    QTest::mouseRelease(content(), Qt::LeftButton, {}, content()->mapFromGlobal(start + QPoint(120, 0)));
    EXPECT_EQ(screen->ScrollView()->contentOffset(), before - QPointF(120, 0));
    EXPECT_EQ(ui::AlertController::visibleAlert(), nullptr);
    // A still tap on it does.
    tapButton(buttonTagged(71));
    ASSERT_NE(ui::AlertController::visibleAlert(), nullptr);
    ui::AlertController::visibleAlert()->tapActionWithTitle("Cancel");
}

TEST_F(ChartScreenTest, PhotoButtonsAreAccessibleButtonsNamedAfterTheirPlates)
{
    open(fullFamily());
    QAccessibleInterface* chart = QAccessible::queryAccessibleInterface(content());
    ASSERT_NE(chart, nullptr);

    // One child per photo button, in reading order, named after the plate under it.
    std::vector<chart::ElementId> buttons;
    for (chart::ElementId id : canvas().drawingOrder())
        if (canvas().element(id).kind == chart::ElementKind::PhotoButton) buttons.push_back(id);
    ASSERT_EQ(chart->childCount(), static_cast<int>(buttons.size()));
    std::vector<std::string> names;
    for (int i = 0; i < chart->childCount(); ++i) {
        QAccessibleInterface* child = chart->child(i);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->role(), QAccessible::Button);
        EXPECT_EQ(chart->indexOfChild(child), i);
        EXPECT_EQ(child->parent(), chart);
        names.push_back(child->text(QAccessible::Name).toStdString());
    }
    const std::vector<std::string> topRows = {"Dan", "Eve"};
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 2), topRows);
    for (const char* person :
         {"Ada", "Ben", "Cleo", "Finn", "Hugo", "Ivy", "Lea", "Max", "Pia", "Ned", "Uma"})
        EXPECT_EQ(std::count(names.begin(), names.end(), person), 1) << person;

    // The user's button stands at the left end of the row; plates follow places, so it is
    // named after whoever's plate is under it. Its rectangle is the button's on the screen;
    // pressing it asks for a photo.
    const chart::ElementId user = buttonTagged(71);
    const chart::Rect frame = canvas().frameOf(user);
    std::string plateUnder;
    for (const chart::Element& e : canvas().elements()) {
        if (e.kind == chart::ElementKind::NamePlate && e.frame.x == frame.x &&
            e.frame.y == frame.y + frame.height)
            plateUnder = std::string(e.text);
    }
    EXPECT_EQ(plateUnder, "Finn");
    bringIntoView(user);
    QAccessibleInterface* child = chart->child(content()->indexOfPhotoButton(user));
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->text(QAccessible::Name).toStdString(), plateUnder);
    const QRect onScreen = child->rect();
    EXPECT_EQ(onScreen.size(), QSize(100, 100));
    EXPECT_EQ(onScreen.topLeft(),
              content()->mapToGlobal(content()->widgetRect(canvas().frameOf(user)).toRect().topLeft()));
    EXPECT_FALSE(child->state().offscreen);
    EXPECT_EQ(chart->childAt(onScreen.center().x(), onScreen.center().y()), child);
    ASSERT_NE(child->actionInterface(), nullptr);
    child->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ui::AlertController* alert = ui::AlertController::visibleAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "Choose Media Type");
    alert->tapActionWithTitle("Cancel");
}

}  // namespace
}  // namespace chartscreen
