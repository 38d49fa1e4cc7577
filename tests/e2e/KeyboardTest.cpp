// The application without a mouse: a screen presented over another, or an alert, keeps the
// keyboard and accessibility tools to itself; and the whole road, from the empty form to a
// saved picture, is walked with keys alone.
#include "tests/e2e/Keys.h"

#include <QAccessible>

#include <functional>
#include <set>

namespace road {
namespace {

// ---- a presented screen or alert keeps the keyboard ----------------------------------------

class Modal;
struct ModalCase {
    const char* name;
    // Brings the modal up; returns the view of the screen on top.
    std::function<QWidget*(Modal&)> open;
};
void PrintTo(const ModalCase& c, std::ostream* os)
{
    *os << c.name;
}

class Modal : public Keys, public ::testing::WithParamInterface<ModalCase> {
public:
    // Reached through the public fixture so that the cases can drive it.
    using Keys::press;
    using Keys::typeKeys;
    using Road::buildTree;
    using Road::chart;
    using Road::chooseExportRow;
    using Road::chooseMenuRow;
    using Road::field;
    using Road::form;
    using Road::formTable;
    using Road::nav;
    using Road::rowButton;
    using Road::tap;
    using Road::type;
    using Road::typeRow;
    using Road::usersButton;
};

QWidget* alertView()
{
    ui::AlertController* alert = ui::AlertController::visibleAlert();
    return alert ? alert->view() : nullptr;
}

QWidget* openFathersForm(Modal& t)
{
    t.typeRow(1, "ben");
    Modal::tap(Modal::rowButton(t.formTable(), 0, 2));
    ui::ViewController* presented = t.nav()->presentedViewController();
    return presented ? presented->view() : nullptr;
}

TEST_P(Modal, TabStaysOnTopAndTypingReachesNothingCovered)
{
    typeRow(0, "ada");
    QWidget* top = GetParam().open(*this);
    ASSERT_NE(top, nullptr);
    ASSERT_TRUE(top->isVisible());
    screenshot(("14-modal-" + std::string(GetParam().name)).c_str());
    // What lies under the top screen: the family form below everything, and the screen the
    // top one was opened from.
    const std::vector<std::string> family = form()->kinvorraVal();
    const entry::FatherSiblingList uncles = form()->finalArraySibling();
    QWidget* covered = nav()->topViewController()->view();
    ui::ViewController* presented = nav()->presentedViewController();
    QWidget* coveredForm = presented && presented->view() != top ? presented->view() : nullptr;

    // The keyboard is on the top screen, or nowhere (a field there gave it up with Return).
    EXPECT_TRUE(!focus() || top->isAncestorOf(focus()) || focus() == top);
    for (const Qt::KeyboardModifiers direction : {Qt::NoModifier, Qt::ShiftModifier}) {
        for (int i = 0; i < 25; ++i) {
            press(Qt::Key_Tab, direction);
            ASSERT_NE(focus(), nullptr) << "Tab " << i;
            EXPECT_TRUE(top->isAncestorOf(focus()) || focus() == top)
                << "Tab " << i << " reached " << focus()->metaObject()->className() << " "
                << focus()->objectName().toStdString();
            EXPECT_TRUE(focus()->isVisible());
        }
    }
    // Letters typed now change nothing below (an alert's buttons ignore them).
    typeKeys("xq");
    EXPECT_EQ(form()->kinvorraVal(), family);
    EXPECT_EQ(form()->finalArraySibling(), uncles);
    EXPECT_TRUE(top->isVisible());

    // Accessibility tools find the top screen and nothing of what it covers (an alert lies
    // inside the view of the screen it covers).
    const std::set<QObject*> reached = accessibleObjects();
    EXPECT_TRUE(reached.count(top));
    for (QObject* o : reached) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w == top || top->isAncestorOf(w)) continue;
        EXPECT_FALSE(covered->isAncestorOf(w)) << w->metaObject()->className();
        // The screen an alert was opened from holds the alert; its other views are covered.
        EXPECT_FALSE(coveredForm && w != coveredForm && coveredForm->isAncestorOf(w))
            << w->metaObject()->className();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Modals, Modal,
    ::testing::Values(ModalCase{"AlertOnFamilyForm",
                                [](Modal& t) {
                                    t.typeRow(0, "");
                                    t.buildTree();
                                    return alertView();
                                }},
                      ModalCase{"FathersFormJustOpened", [](Modal& t) { return openFathersForm(t); }},
                      ModalCase{"FathersFormAfterReturnInAField",
                                [](Modal& t) {
                                    QWidget* top = openFathersForm(t);
                                    auto* siblings = dynamic_cast<FatherSiblingViewController*>(
                                        t.nav()->presentedViewController());
                                    Modal::type(Modal::field(siblings->SiblingTable(), 0, 0), "lea");
                                    return top;
                                }},
                      ModalCase{"AlertOnFathersForm",
                                [](Modal& t) {
                                    openFathersForm(t);
                                    auto* siblings = dynamic_cast<FatherSiblingViewController*>(
                                        t.nav()->presentedViewController());
                                    // Married with a child but no spouse breaks a rule of the form.
                                    Modal::tap(Modal::rowButton(siblings->SiblingTable(), 0, 1));
                                    Modal::type(Modal::field(siblings->SiblingTable(), 0, 0), "lea");
                                    Modal::type(Modal::field(siblings->SiblingTable(), 0, 3), "ned");
                                    Modal::tap(siblings->doneButton());
                                    return alertView();
                                }},
                      ModalCase{"PhotoChoiceAlert",
                                [](Modal& t) {
                                    t.buildTree();
                                    ChartContentView* content = t.chart()->scrollSubview();
                                    const chart::ElementId button = t.usersButton();
                                    const QRectF r =
                                        content->widgetRect(t.chart()->scene().scrollSubview.frameOf(button));
                                    QTest::mouseClick(content, Qt::LeftButton, {}, r.center().toPoint());
                                    return alertView();
                                }},
                      ModalCase{"ConsentPrompt",
                                [](Modal& t) {
                                    t.buildTree();
                                    t.chooseMenuRow(2);
                                    t.chooseExportRow(0);
                                    return alertView();
                                }}),
    [](const ::testing::TestParamInfo<ModalCase>& info) { return std::string(info.param.name); });

TEST_F(Keys, AlertAnswersReturnAndEscapeAndGivesTheKeyboardBack)
{
    // Build with no name, from the button row reached with Tab.
    ASSERT_TRUE(tabTo(named("Build Family Tree")));
    QWidget* opener = focus();
    press(Qt::Key_Return);
    ui::AlertController* alert = ui::AlertController::visibleAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message(), "Name is Required");
    EXPECT_EQ(focus(), alert->buttonForAction("ok"));
    screenshot("10-rule-alert-keyboard");
    press(Qt::Key_Return);
    EXPECT_EQ(ui::AlertController::visibleAlert(), nullptr);
    EXPECT_EQ(focus(), opener);
    // Escape presses the only action as well.
    press(Qt::Key_Space);
    ASSERT_NE(ui::AlertController::visibleAlert(), nullptr);
    press(Qt::Key_Escape);
    EXPECT_EQ(ui::AlertController::visibleAlert(), nullptr);
    EXPECT_EQ(focus(), opener);
}

// ---- the road with keys alone ---------------------------------------------------------------

TEST_F(Keys, EmptyFormToSavedPictureWithKeysAlone)
{
    // The family: the user's name, a father, and a brother added with the first sibling row's
    // + button.
    ASSERT_TRUE(tabTo(fieldOf(formTable(), 0, 0)));
    typeKeys("ada lovelace");
    ASSERT_TRUE(tabTo(fieldOf(formTable(), 0, 1)));
    typeKeys("ben");
    ASSERT_TRUE(tabTo(named("Add brother or sister")));
    press(Qt::Key_Space);
    EXPECT_EQ(form()->sibling(), 2);
    ASSERT_TRUE(tabTo(fieldOf(formTable(), 0, 7)));
    typeKeys("finn");
    EXPECT_EQ(form()->kinvorraVal()[0], "Ada Lovelace");

    // An uncle in the father's-siblings form, which opens from the launcher's button and hands
    // the keyboard back to it.
    ASSERT_TRUE(tabTo(named("Add father's brothers and sisters")));
    QWidget* launcher = focus();
    press(Qt::Key_Return);
    auto* siblings = dynamic_cast<FatherSiblingViewController*>(nav()->presentedViewController());
    ASSERT_NE(siblings, nullptr);
    ASSERT_TRUE(tabTo(fieldOf(siblings->SiblingTable(), 0, 0)));
    typeKeys("lea");
    press(Qt::Key_Return);
    screenshot("03b-fathers-siblings-form-keyboard");
    ASSERT_TRUE(tabTo([&](QWidget* w) { return w == siblings->doneButton(); }));
    press(Qt::Key_Return);
    EXPECT_EQ(nav()->presentedViewController(), nullptr);
    EXPECT_EQ(focus(), launcher);
    EXPECT_TRUE(qobject_cast<ui::Button*>(launcher)->showsFocusRing());
    EXPECT_EQ(form()->finalArraySibling().size(), 1u);

    // The chart.
    ASSERT_TRUE(tabTo(named("Build Family Tree")));
    press(Qt::Key_Return);
    ASSERT_NE(chart(), nullptr);
    EXPECT_EQ(chart()->state().kinvorraSibling.front(), "Ada Lovelace");

    // A photo in the user's box. The chart takes the keyboard on the first box in view, the
    // arrow keys walk the boxes (and scroll them into view), Return opens the choice with the
    // keyboard on "Gallery", and the crop step's "Choose" is reached with Tab.
    ChartContentView* content = chart()->scrollSubview();
    ASSERT_TRUE(tabTo([&](QWidget* w) { return w == content; }));
    ASSERT_NE(content->focusedPhotoButton(), chart::kNoElement);
    const chart::Canvas& canvas = chart()->scene().scrollSubview;
    const chart::ElementId first = content->focusedPhotoButton();
    press(Qt::Key_Down);
    EXPECT_GT(canvas.frameOf(content->focusedPhotoButton()).center().y, canvas.frameOf(first).center().y);
    press(Qt::Key_Up);
    EXPECT_EQ(canvas.frameOf(content->focusedPhotoButton()).center().y, canvas.frameOf(first).center().y);
    for (int i = 0; i < 8 && content->focusedPhotoButton() != usersButton(); ++i) press(Qt::Key_Right);
    const chart::ElementId users = usersButton();
    ASSERT_EQ(content->focusedPhotoButton(), users);
    {
        // The user's box shows, with its ring.
        const QRect box = content->widgetRect(canvas.frameOf(users)).toAlignedRect();
        EXPECT_TRUE(content->visibleRegion().contains(box));
    }
    screenshot("04a-chart-box-keyboard");
    QAccessibleInterface* chartTree = QAccessible::queryAccessibleInterface(content);
    ASSERT_NE(chartTree->focusChild(), nullptr);
    EXPECT_EQ(chartTree->focusChild()->text(QAccessible::Name), "Ada Lovelace");
    preparePortrait(QColor(224, 160, 112));
    press(Qt::Key_Return);
    ui::AlertController* choice = ui::AlertController::visibleAlert();
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->title(), "Choose Media Type");
    EXPECT_EQ(focus(), choice->buttonForAction("Gallery"));
    press(Qt::Key_Return);
    QAbstractButton* choose = cropStepChooseButton();
    ASSERT_NE(choose, nullptr);
    ASSERT_TRUE(tabTo([&](QWidget* w) { return w == choose; }, 10));
    press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return content->photo(users) != nullptr; }));
    EXPECT_EQ(focus(), content);

    // The options menu opens with the keyboard on its first row; "Background" opens the
    // picker, where the arrow keys move and Return chooses.
    ASSERT_TRUE(tabTo([&](QWidget* w) { return w == chart()->captureviewBtn(); }));
    press(Qt::Key_Space);
    ui::TableView* menu = chart()->Hidetable();
    ASSERT_TRUE(menu->isVisible());
    EXPECT_TRUE(cellOf(menu, 0)(focus()));
    screenshot("04b-chart-menu-keyboard");
    press(Qt::Key_Return);
    ui::CollectionView* picker = chart()->collectionView();
    ASSERT_TRUE(picker->isVisible());
    // Tab walks the menu's other rows, then the picker's items: no stop between them without a
    // ring.
    for (int i = 0; i < 10 && focus() != picker->cellForItemAtIndexPath({0, 0}); ++i) {
        press(Qt::Key_Tab);
        EXPECT_TRUE(cellOf(menu, 1)(focus()) || cellOf(menu, 2)(focus()) ||
                    qobject_cast<ui::CollectionViewCell*>(focus()))
            << (focus() ? focus()->metaObject()->className() : "nothing");
    }
    ASSERT_EQ(focus(), picker->cellForItemAtIndexPath({0, 0}));
    press(Qt::Key_Right);
    press(Qt::Key_Right);
    EXPECT_EQ(focus(), picker->cellForItemAtIndexPath({0, 2}));
    screenshot("04c-chart-picker-keyboard");
    press(Qt::Key_Return);
    EXPECT_EQ(chart()->state().selectimageName, "background_three.png");
    // Escape closes menu and picker; the keyboard goes back to the options control.
    press(Qt::Key_Escape);
    EXPECT_TRUE(menu->isHidden());
    EXPECT_TRUE(picker->isHidden());
    EXPECT_EQ(focus(), chart()->captureviewBtn());

    // "Preview", the third row, reached with the down arrow.
    press(Qt::Key_Return);
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    EXPECT_TRUE(cellOf(menu, 2)(focus()));
    press(Qt::Key_Return);
    CaptureViewController* exporting = exportScreen();
    ASSERT_NE(exporting, nullptr);

    // The export screen: its menu control opens the menu with the keyboard on "Save".
    ASSERT_TRUE(tabTo([&](QWidget* w) { return w == exporting->optionButton(); }));
    if (exporting->tableView()->isHidden()) press(Qt::Key_Return);
    ASSERT_TRUE(exporting->tableView()->isVisible());
    EXPECT_TRUE(cellOf(exporting->tableView(), 0)(focus()));
    screenshot("07b-export-menu-keyboard");
    QWidget* saveRow = focus();
    press(Qt::Key_Return);
    // The consent prompt, with the keyboard on "OK"; then the outcome.
    ui::AlertController* consent = ui::AlertController::visibleAlert();
    ASSERT_NE(consent, nullptr);
    EXPECT_EQ(focus(), consent->buttonForAction("OK"));
    press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([] {
        ui::AlertController* a = ui::AlertController::visibleAlert();
        return a && a->message() == "Image saved successfully";
    }));
    press(Qt::Key_Return);
    EXPECT_EQ(ui::AlertController::visibleAlert(), nullptr);
    EXPECT_EQ(savedPictures().size(), 1);
    EXPECT_EQ(focus(), saveRow);
    // "Share", the next row: the sheet beside the menu starts with the keyboard on its first
    // button, and Escape closes it, back to the row.
    press(Qt::Key_Down);
    QWidget* shareRow = focus();
    press(Qt::Key_Return);
    ui::ViewController* sharing = exporting->presentedViewController();
    ASSERT_NE(sharing, nullptr);
    EXPECT_EQ(focus(), sharing->view()->findChild<QPushButton*>("copyButton"));
    screenshot("07c-export-share-keyboard");
    press(Qt::Key_Escape);
    EXPECT_EQ(exporting->presentedViewController(), nullptr);
    EXPECT_EQ(focus(), shareRow);
    // Escape closes the export menu, back to its control.
    press(Qt::Key_Escape);
    EXPECT_TRUE(exporting->tableView()->isHidden());
    EXPECT_EQ(focus(), exporting->optionButton());

    // Back, twice: each screen below gets the keyboard back on the control that left it.
    ASSERT_TRUE(tabTo([&](QWidget* w) { return w == exporting->backButton(); }));
    press(Qt::Key_Return);
    ASSERT_NE(chart(), nullptr);
    EXPECT_TRUE(cellOf(menu, 2)(focus())) << (focus() ? focus()->metaObject()->className() : "nothing");
    ASSERT_TRUE(tabTo([&](QWidget* w) { return w == chart()->view()->findChild<QWidget*>("backBtn"); }));
    press(Qt::Key_Space);
    ASSERT_EQ(chart(), nullptr);
    EXPECT_TRUE(named("Build Family Tree")(focus()))
        << (focus() ? focus()->metaObject()->className() : "nothing");
    auto* build = qobject_cast<ui::Button*>(focus());
    EXPECT_TRUE(build && build->showsFocusRing());
}

}  // namespace
}  // namespace road
