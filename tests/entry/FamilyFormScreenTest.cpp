#include "EntryFixture.h"

#include <QAccessible>

#include <map>

namespace {

using Slots = std::vector<std::string>;

bool shows(const ui::Button* b, const char* picture)
{
    return !b->imageForState(ui::ControlStateNormal).isNull() &&
        b->imageForState(ui::ControlStateNormal).qimage() == ui::Image::imageNamed(picture).qimage();
}

TEST_F(EntryScreens, FreshFormShowsItsNineRows)
{
    EXPECT_TRUE(nav()->isNavigationBarHidden());
    EXPECT_FALSE(form()->shouldAutorotate());
    EXPECT_EQ(ui::Device::currentDevice().orientation(), 1);
    // The two views made at load stay hidden.
    ASSERT_TRUE(form()->subview() && form()->subviewTable());
    EXPECT_TRUE(form()->subview()->isHidden());
    EXPECT_TRUE(form()->subviewTable()->isHidden());
    EXPECT_EQ(form()->subview()->size(), QSize(331, 716));
    EXPECT_NEAR(ui::center(form()->subview()).x(), 207, 1);
    EXPECT_NEAR(ui::center(form()->subview()).y(), 448, 1);

    struct Row {
        int row;
        const char* placeholder;
        bool buttonShown;
    };
    for (const Row& r : {Row{0, "Name", false}, Row{1, "Father Name", false}, Row{3, "Mother Name", false},
                         Row{4, "Grand Father Name", false}, Row{5, "Grand Mother Name", false},
                         Row{6, "Your Brother/Sister Name", true}}) {
        SCOPED_TRACE(r.row);
        auto* cell = qobject_cast<tableViewCell*>(cellAt(table(), 0, r.row));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->txtFieldValue->text(), "");
        EXPECT_EQ(cell->txtFieldValue->placeholderText(), r.placeholder);
        EXPECT_EQ(cell->txtFieldValue->placeholderColor() == ui::Color::blueColor(), r.row == 0);
        EXPECT_EQ(ui::tag(cell->txtFieldValue), r.row);
        EXPECT_EQ(cell->btnExpendCell->isVisible(), r.buttonShown);
        EXPECT_TRUE(ui::isUserInteractionEnabled(cell->txtFieldValue));
    }
    auto* launcher = qobject_cast<tableViewCell*>(cellAt(table(), 0, 2));
    ASSERT_NE(launcher, nullptr);
    EXPECT_EQ(launcher->txtFieldValue->text(), "ADD Father's Sibling");
    EXPECT_FALSE(ui::isUserInteractionEnabled(launcher->txtFieldValue));
    EXPECT_TRUE(launcher->btnExpendCell->isVisible());
    EXPECT_TRUE(shows(launcher->btnExpendCell, "add_row"));

    auto* married = qobject_cast<TableMarriedCell*>(cellAt(table(), 0, 7));
    ASSERT_NE(married, nullptr);
    EXPECT_TRUE(shows(married->areYouMarried, "uncheck1"));
    EXPECT_FALSE(married->areYouMarried->isChecked());
    auto* last = qobject_cast<ButtonTableViewCell*>(cellAt(table(), 0, 8));
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(last->btnGetTree->isVisible());
}

TEST_F(EntryScreens, RowButtonsEditTheFamilyAndNamesStayWithTheirPeople)
{
    enter(field(0), "me");
    tap(button(6));
    tap(button(6));
    ASSERT_EQ(table()->numberOfRowsInSection(0), 11);
    for (int row : {7, 8}) {
        auto* cell = qobject_cast<RemovableTableCell*>(cellAt(table(), 0, row));
        ASSERT_NE(cell, nullptr) << row;
        EXPECT_EQ(cell->txtFieldVal->placeholderText(), "Your Brother/Sister Name");
        EXPECT_EQ(ui::tag(cell->RemoveCell), row);
    }
    enter(field(7), "bob");
    enter(field(8), "cy");

    tap(button(9));  // married
    ASSERT_EQ(table()->numberOfRowsInSection(0), 13);
    EXPECT_TRUE(shows(button(9), "check1"));
    EXPECT_TRUE(button(9)->isChecked());
    EXPECT_EQ(field(10)->placeholderText(), "Wife/Husband Name");
    EXPECT_FALSE(button(10)->isVisible());
    EXPECT_EQ(field(11)->placeholderText(), "Child Name");
    EXPECT_TRUE(button(11)->isVisible());
    enter(field(10), "sue");
    tap(button(11));  // one more child
    enter(field(12), "kid");
    EXPECT_EQ(familySlots(), (Slots{"Me", "", "", "", "", "", "", "Bob", "Cy", "", "Sue", "", "Kid", ""}));

    tap(button(7));  // Bob's row goes; the others move up with their names
    EXPECT_EQ(form()->sibling(), 2);
    EXPECT_EQ(familySlots(), (Slots{"Me", "", "", "", "", "", "", "Cy", "", "Sue", "", "Kid", ""}));
    EXPECT_EQ(text(7), "Cy");
    EXPECT_EQ(text(9), "Sue");
    EXPECT_EQ(text(11), "Kid");
    tap(button(11));  // the extra child's row
    EXPECT_EQ(form()->child(), 1);

    tap(button(8));  // not married: spouse and children go
    EXPECT_EQ(familySlots(), (Slots{"Me", "", "", "", "", "", "", "Cy", "", ""}));
    EXPECT_TRUE(shows(button(8), "uncheck1"));
    tap(button(8));  // married again: empty rows, not the old names
    EXPECT_EQ(text(9), "");
    EXPECT_EQ(field(9)->placeholderText(), "Wife/Husband Name");
    EXPECT_EQ(form()->child(), 1);
}

// Hands `cell` back to `probe` as a free cell, as a reload does with the cells of rows that
// are gone, so that the next dequeue gives it to another row.
void recycle(ui::TableView& probe, ui::TableViewCell* cell)
{
    struct Holder : ui::TableViewDataSource {
        ui::TableViewCell* cell;
        std::int64_t rows = 1;
        std::int64_t numberOfRowsInSection(ui::TableView*, std::int64_t) override { return rows; }
        ui::TableViewCell* cellForRowAtIndexPath(ui::TableView*, ui::IndexPath) override { return cell; }
    } holder;
    holder.cell = cell;
    probe.setDataSource(&holder);
    probe.reloadData();
    holder.rows = 0;
    probe.reloadData();
    probe.setDataSource(nullptr);
}

TEST_F(EntryScreens, ReusedCellKeepsNothingFromTheRowItShowedBefore)
{
    ui::TableView probe;
    for (const char* name :
         {"tableViewCell", "RemovableTableCell", "TableMarriedCell", "ButtonTableViewCell"}) {
        probe.registerNib(ui::Nib::nibWithNibName(name), name);
    }

    // The launcher's cell on the Name row: takes typing, its button hidden and inert.
    auto* cell = qobject_cast<tableViewCell*>(form()->cellForRowAtIndexPath(&probe, {0, 2}));
    ASSERT_NE(cell, nullptr);
    recycle(probe, cell);
    ASSERT_EQ(form()->cellForRowAtIndexPath(&probe, {0, 0}), cell);
    EXPECT_TRUE(ui::isUserInteractionEnabled(cell->txtFieldValue));
    EXPECT_EQ(cell->txtFieldValue->text(), "");
    EXPECT_EQ(cell->txtFieldValue->placeholderText(), "Name");
    EXPECT_TRUE(cell->btnExpendCell->isHidden());
    cell->btnExpendCell->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_EQ(siblingsForm(), nullptr);
    EXPECT_EQ(ui::AlertController::visibleAlert(), nullptr);

    // The launcher's cell on the first brother/sister row adds a row and opens nothing.
    recycle(probe, cell);
    ASSERT_EQ(form()->cellForRowAtIndexPath(&probe, {0, 2}), cell);
    recycle(probe, cell);
    ASSERT_EQ(form()->cellForRowAtIndexPath(&probe, {0, 6}), cell);
    cell->btnExpendCell->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_EQ(form()->sibling(), 2);
    EXPECT_EQ(siblingsForm(), nullptr);
    EXPECT_EQ(ui::AlertController::visibleAlert(), nullptr);

    // A removable cell that showed a name, on an empty row: placeholder, its own row's tag.
    tap(button(6));
    enter(field(7), "bob");
    auto* removable = qobject_cast<RemovableTableCell*>(form()->cellForRowAtIndexPath(&probe, {0, 7}));
    ASSERT_NE(removable, nullptr);
    EXPECT_EQ(removable->txtFieldVal->text(), "Bob");
    recycle(probe, removable);
    ASSERT_EQ(form()->cellForRowAtIndexPath(&probe, {0, 8}), removable);
    EXPECT_EQ(removable->txtFieldVal->text(), "");
    EXPECT_EQ(removable->txtFieldVal->placeholderText(), "Your Brother/Sister Name");
    EXPECT_EQ(ui::tag(removable->RemoveCell), 8);
    EXPECT_EQ(removable->RemoveCell->actionCount(ui::ControlEventTouchUpInside), 1u);
}

struct RuleCase {
    std::map<int, const char*> names;  // row -> name, before marrying
    const char* spouse;  // nullptr: not married
    const char* alert;  // nullptr: the chart is built
};

void PrintTo(const RuleCase& c, std::ostream* os)
{
    *os << (c.alert ? c.alert : "passes") << " with rows";
    for (const auto& [row, name] : c.names) *os << ' ' << row;
    if (c.spouse) *os << (*c.spouse ? " married" : " married without spouse");
}

class FamilyRules : public EntryScreens, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(FamilyRules, FirstBrokenRuleShowsItsAlertAndBuildsNothing)
{
    const RuleCase& c = GetParam();
    for (const auto& [row, name] : c.names) enter(field(row), name);
    if (c.spouse) {
        tap(button(7));
        if (*c.spouse) enter(field(8), c.spouse);
    }
    build();
    if (c.alert) {
        EXPECT_EQ(takeAlert("ok"), QString(c.alert));
        EXPECT_TRUE(RecordingChart::log.empty());
        EXPECT_EQ(nav()->viewControllers().size(), 1u);
        EXPECT_FALSE(form()->validaForm());
    } else {
        EXPECT_EQ(ui::AlertController::visibleAlert(), nullptr);
        EXPECT_EQ(RecordingChart::log.size(), 1u);
        EXPECT_NE(dynamic_cast<RecordingChart*>(nav()->topViewController()), nullptr);
        EXPECT_TRUE(form()->validaForm());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FamilyRules,
    ::testing::Values(
        RuleCase{{{1, "john"}, {3, "mary"}}, nullptr, "Name is Required"},
        RuleCase{{{1, "john"}}, "sue", "Name is Required"}, RuleCase{{}, "", "Name is Required"},
        RuleCase{{{0, "me"}, {4, "old"}}, nullptr, "Father is required,if grand father is filled"},
        RuleCase{{{0, "me"}, {5, "old"}}, nullptr, "Father is required,if Grand Mother is filled"},
        RuleCase{{{0, "me"}, {4, "gf"}, {5, "gm"}}, nullptr, "Father is required,if grand father is filled"},
        RuleCase{{{0, "me"}, {1, "dad"}}, "", "wife Name is required,if Married"},
        // A name of blanks is a name.
        RuleCase{{{0, " "}}, nullptr, nullptr}, RuleCase{{{0, "me"}, {3, "mum"}}, nullptr, nullptr},
        RuleCase{{{0, "me"}, {1, "dad"}, {4, "gf"}}, "sue", nullptr}));

TEST_F(EntryScreens, PassingFormPushesANewChartWithExactlyTheFourValues)
{
    // The name is still being typed when the button is tapped: it is handed over as it
    // will stand in the form.
    type(field(0), "mary ann");
    build();
    ASSERT_EQ(RecordingChart::log.size(), 1u);
    EXPECT_EQ(RecordingChart::log[0].kinvorraArr, (Slots{"Mary Ann", "", "", "", "", "", "", "", ""}));
    EXPECT_TRUE(RecordingChart::log[0].fatherSibling.empty());
    EXPECT_EQ(RecordingChart::log[0].sibling, 1);
    EXPECT_EQ(RecordingChart::log[0].child, 0);
    ASSERT_EQ(nav()->viewControllers().size(), 2u);

    // Back from the chart: portrait again, everything kept.
    ui::Device::currentDevice().setValue(4, "orientation");
    nav()->popViewControllerAnimated(true);
    EXPECT_EQ(ui::Device::currentDevice().orientation(), 1);
    EXPECT_EQ(text(0), "Mary Ann");

    // A bigger family, father's siblings included; every build makes a fresh chart.
    enter(field(1), "john");
    FatherSiblingViewController* fs = openSiblings();
    ASSERT_NE(fs, nullptr);
    enter(fieldAt(fs->SiblingTable(), 0, 0), "peter");
    tap(fs->doneButton());
    tap(button(6));
    enter(field(7), "bob");
    tap(button(8));
    enter(field(9), "sue");
    enter(field(10), "kid");
    build();
    ASSERT_EQ(RecordingChart::log.size(), 2u);
    const Received& r = RecordingChart::log[1];
    EXPECT_EQ(r.kinvorraArr, (Slots{"Mary Ann", "John", "", "", "", "", "", "Bob", "", "Sue", "Kid", ""}));
    EXPECT_EQ(r.fatherSibling, (std::vector<Slots>{{"Peter", ""}}));
    EXPECT_EQ(r.sibling, 2);
    EXPECT_EQ(r.child, 1);
    EXPECT_NE(nav()->topViewController(), nullptr);

    // Cleared name after coming back: the alert, and no chart.
    nav()->popViewControllerAnimated(true);
    clear(field(0));
    build();
    EXPECT_EQ(takeAlert("ok"), QString("Name is Required"));
    EXPECT_EQ(RecordingChart::log.size(), 2u);
}

TEST_F(EntryScreens, TypedNamesSurviveReloadsScrollingTouchesAndScreenChanges)
{
    // A tap on another control while typing (a row is added) finishes the name in its own row
    // before the rows move: nothing typed is lost or lands in another row.
    type(field(1), "john");
    tap(button(6));
    EXPECT_FALSE(field(1)->hasFocus());
    EXPECT_EQ(familySlots()[1], "John");
    type(field(1), " paul");
    EXPECT_EQ(familySlots()[1], "John paul");
    // A touch on the row's body ends the editing: the name is capitalised in field and slot.
    QTest::mouseClick(cellAt(table(), 0, 1), Qt::LeftButton, {}, QPoint(4, 20));
    EXPECT_FALSE(field(1)->hasFocus());
    EXPECT_EQ(text(1), "John Paul");
    EXPECT_EQ(familySlots()[1], "John Paul");

    // A row scrolled out of view while its name is typed.
    for (int i = 0; i < 40; ++i) tap(button(6));
    type(field(3), "maria");
    table()->scrollToRowAtIndexPath({0, 45});
    EXPECT_EQ(table()->cellForRowAtIndexPath({0, 3}), nullptr);
    EXPECT_EQ(familySlots()[3], "Maria");
    EXPECT_EQ(text(3), "Maria");

    // Tab to the next field.
    type(field(4), "otto");
    QTest::keyClick(field(4), Qt::Key_Tab);
    EXPECT_EQ(familySlots()[4], "Otto");
    EXPECT_TRUE(field(5)->hasFocus());

    // A screen over the form: the father's-siblings form.
    QTest::keyClicks(field(5), "greta");
    tap(button(2));
    ASSERT_NE(siblingsForm(), nullptr);
    EXPECT_EQ(familySlots()[5], "Greta");
    tap(siblingsForm()->cancelButton());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(text(5), "Greta");

    // An alert over the form.
    enter(field(0), "me");
    type(field(3), " lena");
    tap(button(form()->sibling() + 6));  // married, without a spouse
    build();
    EXPECT_EQ(takeAlert("ok"), QString("wife Name is required,if Married"));
    EXPECT_EQ(text(3), "Maria Lena");
    EXPECT_EQ(familySlots()[3], "Maria Lena");
}

struct ScriptCase {
    const char* script;
    const char* typed;
    const char* stored;
};

void PrintTo(const ScriptCase& c, std::ostream* os)
{
    *os << c.script;
}

class FamilyScripts : public EntryScreens, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(FamilyScripts, NamesInOtherScriptsAreStoredAndShownCapitalised)
{
    const QString typed = QString::fromUtf8(GetParam().typed);
    const QString stored = QString::fromUtf8(GetParam().stored);
    enter(field(0), typed);
    enter(field(6), typed);
    EXPECT_EQ(text(0), stored);
    EXPECT_EQ(familySlots()[0], stored.toStdString());
    EXPECT_EQ(familySlots()[6], stored.toStdString());
    build();
    ASSERT_EQ(RecordingChart::log.size(), 1u);
    EXPECT_EQ(RecordingChart::log[0].kinvorraArr[0], stored.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Scripts, FamilyScripts,
                         ::testing::Values(ScriptCase{"Greek", "γιώργος παπαδόπουλος",
                                                      "Γιώργος Παπαδόπουλος"},
                                           ScriptCase{"Cyrillic", "анна каренина", "Анна Каренина"},
                                           ScriptCase{"Arabic", "عبد الرحمن", "عبد الرحمن"},
                                           ScriptCase{"Chinese", "李小龙", "李小龙"}));

TEST_F(EntryScreens, EveryControlIsNamedForScreenReadersAndTabReachesThemInRowOrder)
{
    for (int i = 0; i < 30; ++i) tap(button(6));
    tap(button(form()->sibling() + 6));
    // Fields and buttons of every row carry a name; a picture-only button says what it does.
    std::map<QString, int> buttonNames;
    for (std::int64_t row = 0; row < table()->numberOfRowsInSection(0); ++row) {
        ui::TableViewCell* cell = cellAt(table(), 0, row);
        ASSERT_NE(cell, nullptr);
        for (QWidget* w : cell->findChildren<QWidget*>()) {
            if (!w->isVisible() || !(qobject_cast<ui::TextField*>(w) || qobject_cast<ui::Button*>(w)))
                continue;
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
            ASSERT_NE(a, nullptr);
            EXPECT_FALSE(a->text(QAccessible::Name).isEmpty()) << row << " " << w->objectName().toStdString();
            if (qobject_cast<ui::Button*>(w)) ++buttonNames[a->text(QAccessible::Name)];
        }
    }
    EXPECT_EQ(buttonNames["Add father's brothers and sisters"], 1);
    EXPECT_EQ(buttonNames["Add brother or sister"], 1);
    EXPECT_EQ(buttonNames["Remove brother or sister"], 30);
    EXPECT_EQ(buttonNames["Married"], 1);
    EXPECT_EQ(buttonNames["Add child"], 1);
    EXPECT_EQ(buttonNames["Build Family Tree"], 1);
    QAccessibleInterface* toggle = QAccessible::queryAccessibleInterface(button(form()->sibling() + 6));
    EXPECT_TRUE(toggle->state().checked);

    // Tab from the first field walks the rows downwards, scrolling, to the button row.
    table()->scrollToRowAtIndexPath({0, 0});
    field(0)->becomeFirstResponder();
    std::int64_t lastRow = 0;
    const std::int64_t rows = table()->numberOfRowsInSection(0);
    for (int step = 0; step < 200 && lastRow < rows - 1; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        ui::TableViewCell* cell = nullptr;
        for (QWidget* w = focus; w && !cell; w = w->parentWidget())
            cell = qobject_cast<ui::TableViewCell*>(w);
        ASSERT_NE(cell, nullptr);
        const std::optional<ui::IndexPath> ip = table()->indexPathForCell(cell);
        ASSERT_TRUE(ip.has_value());
        EXPECT_GE(ip->row, lastRow);
        EXPECT_LE(ip->row, lastRow + 1);
        EXPECT_TRUE(focus->isVisible());
        lastRow = ip->row;
    }
    EXPECT_EQ(lastRow, rows - 1);
    // Space on the focused button row's button builds the chart: the name is missing.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(takeAlert("ok"), QString("Name is Required"));
}

}  // namespace

namespace {

// What voice control and automation tools do: set a field's text through the accessibility
// interface, with or without the keyboard on it.
TEST_F(EntryScreens, TextSetThroughAccessibilityIsStoredAsTypedText)
{
    // Without the keyboard the set-text is a whole edit: stored and capitalised at once.
    QAccessibleInterface* name = QAccessible::queryAccessibleInterface(field(0));
    ASSERT_NE(name, nullptr);
    ASSERT_NE(name->editableTextInterface(), nullptr);
    // (The keyboard Qt hands a field when the window becomes active is given back first.)
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), nullptr);
    name->editableTextInterface()->insertText(0, "grace hopper");
    EXPECT_EQ(familySlots()[0], "Grace Hopper");
    EXPECT_EQ(text(0), "Grace Hopper");
    // A reload (another brother or sister) keeps it.
    tap(button(6));
    EXPECT_EQ(text(0), "Grace Hopper");

    // With the keyboard on the field, it is stored as it arrives and capitalised when the
    // editing ends, as typing is.
    field(1)->becomeFirstResponder();
    QAccessible::queryAccessibleInterface(field(1))->setText(QAccessible::Value, "ben");
    EXPECT_EQ(familySlots()[1], "ben");
    QTest::keyClick(field(1), Qt::Key_Tab);
    EXPECT_EQ(familySlots()[1], "Ben");
    EXPECT_EQ(text(1), "Ben");

    build();
    EXPECT_EQ(ui::AlertController::visibleAlert(), nullptr);
    ASSERT_EQ(RecordingChart::log.size(), 1u);
    EXPECT_EQ(RecordingChart::log[0].kinvorraArr[0], "Grace Hopper");
}

TEST_F(EntryScreens, LauncherRowIsALabelAndAButtonForAccessibilityTools)
{
    ui::TableViewCell* launcher = cellAt(table(), 0, 2);
    ASSERT_NE(launcher, nullptr);
    QApplication::processEvents();
    std::vector<std::pair<QAccessible::Role, QString>> shown;
    QAccessibleInterface* row = QAccessible::queryAccessibleInterface(launcher);
    for (int i = 0; i < row->childCount(); ++i) {
        QAccessibleInterface* child = row->child(i);
        if (child->state().invisible) continue;
        EXPECT_EQ(child->editableTextInterface(), nullptr) << child->text(QAccessible::Name).toStdString();
        shown.emplace_back(child->role(), child->text(QAccessible::Name));
    }
    EXPECT_EQ(shown,
              (std::vector<std::pair<QAccessible::Role, QString>>{
                  {QAccessible::StaticText, "ADD Father's Sibling"},
                  {QAccessible::Button, "Add father's brothers and sisters"}}));
    // Its body takes no typing: a click there leaves the keyboard where it was.
    QTest::mouseClick(launcher, Qt::LeftButton, {}, QPoint(40, launcher->height() / 2));
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
}

}  // namespace
