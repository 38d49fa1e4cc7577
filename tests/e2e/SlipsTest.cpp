// Slips a person makes with the keyboard and with accessibility tools, where a key or an action
// could land on the wrong control and throw away what was typed.
#include "tests/e2e/Keys.h"

#include <QAccessible>
#include <QLineEdit>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace road {
namespace {

bool isTextFieldWithSelection(QWidget* w)
{
    auto* f = qobject_cast<QLineEdit*>(w);
    return f && f->hasSelectedText();
}

std::string nameOf(QWidget* w)
{
    QAccessibleInterface* a = w ? QAccessible::queryAccessibleInterface(w) : nullptr;
    return a ? a->text(QAccessible::Name).toStdString() : std::string("<nothing>");
}

// ---- a row removed with the keyboard ------------------------------------------------------------

struct RemovalCase {
    const char* name;
    int extraSiblings;  // rows added with "Add brother or sister"
    int removeAt;  // which of them is removed (0: the first added)
    const char* landsOn;
};
void PrintTo(const RemovalCase& c, std::ostream* os)
{
    *os << c.name;
}

class Removal : public Keys, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(Removal, TheKeyboardStaysOnANeighbourInTheSameListAndTheNextKeyKeepsEveryName)
{
    const RemovalCase& c = GetParam();
    typeRow(0, "ali");
    typeRow(1, "dan");
    for (int i = 0; i < c.extraSiblings; ++i) tapRow(6);
    for (int i = 0; i < c.extraSiblings; ++i) typeRow(7 + i, QStringLiteral("sib%1").arg(i));
    const std::vector<std::string> before = form()->kinvorraVal();

    // The remove button of the chosen row, reached with Tab, pressed with Return.
    ui::TableViewCell* row = cell(formTable(), 0, 7 + c.removeAt);
    ASSERT_TRUE(tabTo([&](QWidget* w) { return row->isAncestorOf(w) && !qobject_cast<ui::TextField*>(w); }));
    press(Qt::Key_Return);
    EXPECT_EQ(form()->sibling(), 1 + c.extraSiblings - 1);

    QWidget* now = focus();
    ASSERT_NE(now, nullptr) << "the keyboard went nowhere";
    EXPECT_TRUE(formTable()->isAncestorOf(now)) << nameOf(now);
    EXPECT_FALSE(isTextFieldWithSelection(now));
    EXPECT_EQ(nameOf(now), c.landsOn);

    // The next Space acts on that neighbour; the names above the list are as typed.
    press(Qt::Key_Space);
    for (int r : {0, 1})
        EXPECT_EQ(form()->kinvorraVal()[static_cast<std::size_t>(r)], before[static_cast<std::size_t>(r)]);
}

INSTANTIATE_TEST_SUITE_P(FamilyForm, Removal,
                         ::testing::Values(RemovalCase{"LastOfTwo", 2, 1, "Remove brother or sister"},
                                           RemovalCase{"FirstOfTwo", 2, 0, "Remove brother or sister"},
                                           RemovalCase{"OnlyOne", 1, 0, "Add brother or sister"}),
                         [](const auto& info) { return std::string(info.param.name); });

class RecordRemoval : public Keys, public ::testing::WithParamInterface<int> {};

TEST_P(RecordRemoval, TheKeyboardStaysAmongTheRecordsAndTheFormStaysOpen)
{
    const int records = GetParam();
    typeRow(0, "ali");
    typeRow(1, "dan");
    ASSERT_TRUE(tabTo(named("Add father's brothers and sisters")));
    press(Qt::Key_Return);
    auto* siblings = dynamic_cast<FatherSiblingViewController*>(nav()->presentedViewController());
    ASSERT_NE(siblings, nullptr);
    ui::TableView* t = siblings->SiblingTable();
    for (int i = 1; i < records; ++i) tap(rowButton(t, 0, 0));
    ASSERT_EQ(siblings->Nofathersib(), records);
    for (int s = 0; s < records; ++s) type(field(t, s, 0), QStringLiteral("uncle%1").arg(s));

    // The second record goes, with Space on its remove button.
    ASSERT_TRUE(tabTo(named("Remove uncle or aunt 2")));
    press(Qt::Key_Space);
    EXPECT_EQ(siblings->Nofathersib(), records - 1);
    QWidget* now = focus();
    ASSERT_NE(now, nullptr);
    EXPECT_TRUE(t->isAncestorOf(now)) << nameOf(now);
    EXPECT_NE(now, siblings->cancelButton());
    EXPECT_NE(now, siblings->doneButton());
    EXPECT_FALSE(isTextFieldWithSelection(now));
    // The next Space does not close the form: what was typed is still there.
    press(Qt::Key_Space);
    EXPECT_EQ(nav()->presentedViewController(), siblings);
    EXPECT_EQ(field(t, 0, 0)->text(), "Uncle0");
}

INSTANTIATE_TEST_SUITE_P(FathersForm, RecordRemoval, ::testing::Values(2, 3),
                         [](const auto& info) { return info.param == 2 ? "LastOfTwo" : "MiddleOfThree"; });

// ---- Return in a field, and the father's-siblings form opened ---------------------------------

TEST_F(Keys, ReturnEndsTheNameAndTabGoesOnFromThatField)
{
    settle();
    press(Qt::Key_Tab);
    typeKeys("ali");
    press(Qt::Key_Tab);
    typeKeys("dad");
    press(Qt::Key_Return);
    EXPECT_EQ(form()->kinvorraVal()[1], "Dad");
    // Nothing has the keyboard now; Tab goes on from the father's name, to the launcher's
    // button after it, then to the mother's name.
    press(Qt::Key_Tab);
    EXPECT_EQ(nameOf(focus()), "Add father's brothers and sisters");
    press(Qt::Key_Tab);
    typeKeys("mum");
    press(Qt::Key_Return);
    const std::vector<std::string> names = form()->kinvorraVal();
    EXPECT_EQ(names[0], "Ali");
    EXPECT_EQ(names[1], "Dad");
    EXPECT_EQ(names[3], "Mum");

    // The father's-siblings form opens with the keyboard in the first name, after its text.
    ASSERT_TRUE(tabTo(named("Add father's brothers and sisters")));
    press(Qt::Key_Space);
    auto* siblings = dynamic_cast<FatherSiblingViewController*>(nav()->presentedViewController());
    ASSERT_NE(siblings, nullptr);
    auto* first = qobject_cast<ui::TextField*>(focus());
    ASSERT_NE(first, nullptr) << nameOf(focus());
    EXPECT_TRUE(siblings->SiblingTable()->cellForRowAtIndexPath({0, 0})->isAncestorOf(first));
    typeKeys("lea");
    press(Qt::Key_Return);
    EXPECT_EQ(first->text(), "Lea");
    typeKeys("x");  // nothing has the keyboard after Return: nothing changes
    EXPECT_EQ(field(siblings->SiblingTable(), 0, 0)->text(), "Lea");
    // Tab goes on from the field: the control after it, not Cancel.
    press(Qt::Key_Tab);
    EXPECT_EQ(nameOf(focus()), "Add uncle or aunt");
    press(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_TRUE(qobject_cast<ui::TextField*>(focus()));
    press(Qt::Key_End);
    typeKeys(" ann");
    press(Qt::Key_Return);
    EXPECT_EQ(field(siblings->SiblingTable(), 0, 0)->text(), "Lea Ann");
}

// ---- accessibility tools ----------------------------------------------------------------------

// Every container accessibility tools reach from the window answers a request for a child
// past either end with none, and so does every container below it.
void expectNoChildPastTheEnds(QAccessibleInterface* a, int depth, int& seen)
{
    if (!a || depth > 30 || seen > 4000) return;
    ++seen;
    const int n = a->childCount();
    for (int outside : {-1, n, n + 1, n + 100}) {
        EXPECT_EQ(a->child(outside), nullptr) << a->text(QAccessible::Name).toStdString() << " role "
                                              << a->role() << " child " << outside << " of " << n;
    }
    for (int i = 0; i < n; ++i) expectNoChildPastTheEnds(a->child(i), depth + 1, seen);
}

TEST_F(Keys, NoContainerOfAnyScreenAnswersAChildPastItsEnd)
{
    auto probe = [this](const char* where) {
        SCOPED_TRACE(where);
        int seen = 0;
        expectNoChildPastTheEnds(QAccessible::queryAccessibleInterface(window()), 0, seen);
        EXPECT_GT(seen, 10);
    };
    typeRow(0, "ali");
    typeRow(1, "dan");
    tapRow(6);
    probe("family form");
    tap(rowButton(formTable(), 0, 2));
    probe("father's siblings form");
    auto* siblings = dynamic_cast<FatherSiblingViewController*>(nav()->presentedViewController());
    ASSERT_NE(siblings, nullptr);
    tap(siblings->cancelButton());
    buildTree();
    ASSERT_NE(chart(), nullptr);
    chooseMenuRow(1);
    probe("chart with the colour picker");
    chooseMenuRow(2);
    ASSERT_NE(exportScreen(), nullptr);
    probe("export screen");
    chooseExportRow(1);
    probe("share sheet");
}

TEST_F(Keys, TheMarriedToggleOfAccessibilityToolsMarriesAsATapDoes)
{
    auto toggle = [](ui::TableView* t, ui::IndexPath ip) {
        ui::TableViewCell* c = cell(t, ip.section, ip.row);
        auto* b = c ? c->findChild<ui::Button*>(QStringLiteral("areYouMarried")) : nullptr;
        EXPECT_NE(b, nullptr);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(b);
        EXPECT_TRUE(a->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
        a->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        settle();
        c = cell(t, ip.section, ip.row);
        b = c ? c->findChild<ui::Button*>(QStringLiteral("areYouMarried")) : nullptr;
        return QAccessible::queryAccessibleInterface(b)->state().checked;
    };
    typeRow(0, "ali");
    typeRow(1, "dan");
    const std::int64_t rows = formTable()->numberOfRowsInSection(0);
    EXPECT_TRUE(toggle(formTable(), {0, 7}));
    EXPECT_EQ(form()->child(), 1);
    EXPECT_EQ(formTable()->numberOfRowsInSection(0), rows + 2);  // spouse and child rows
    EXPECT_FALSE(toggle(formTable(), {0, 7}));
    EXPECT_EQ(form()->child(), 0);
    EXPECT_EQ(formTable()->numberOfRowsInSection(0), rows);

    tap(rowButton(formTable(), 0, 2));
    auto* siblings = dynamic_cast<FatherSiblingViewController*>(nav()->presentedViewController());
    ASSERT_NE(siblings, nullptr);
    EXPECT_TRUE(toggle(siblings->SiblingTable(), {0, 1}));
    EXPECT_GE(siblings->siblingVal().size(), 4u);  // married: spouse and first child
    EXPECT_GT(siblings->SiblingTable()->numberOfRowsInSection(0), 2);
    EXPECT_FALSE(toggle(siblings->SiblingTable(), {0, 1}));
    EXPECT_EQ(siblings->siblingVal().size(), 2u);
}

TEST_F(Keys, ThePickerShowsEveryItemToAccessibilityToolsAndPressesOneOutOfView)
{
    typeRow(0, "ali");
    buildTree();
    ASSERT_NE(chart(), nullptr);
    chooseMenuRow(1);  // BG Color
    ui::CollectionView* picker = chart()->collectionView();
    ASSERT_TRUE(picker->isVisible());
    QAccessibleInterface* items = QAccessible::queryAccessibleInterface(picker->contentContainer());
    ASSERT_EQ(items->childCount(), picker->numberOfItemsInSection(0));
    ASSERT_GT(items->childCount(), 30);
    std::set<QString> names;
    for (int i = 0; i < items->childCount(); ++i) {
        QAccessibleInterface* item = items->child(i);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(items->indexOfChild(item), i);
        EXPECT_EQ(item->role(), QAccessible::ListItem);
        names.insert(item->text(QAccessible::Name));
    }
    EXPECT_EQ(names.size(), static_cast<std::size_t>(items->childCount()))
        << "every item has a name of its own";
    EXPECT_FALSE(names.count(QString()));

    const int last = items->childCount() - 1;
    ASSERT_EQ(picker->cellForItemAtIndexPath({0, last}), nullptr) << "the last colour is out of view";
    items->child(last)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    settle();
    EXPECT_EQ(picker->indexPathForSelectedItem(), (ui::IndexPath{0, last}));
}

}  // namespace
}  // namespace road
