/*
 * Checks the four form cell types outside any screen. Cells built from the registered nibs have
 * their outlets connected and titled, while cells constructed directly have none. A second test
 * hosts two nib cells in a small table with its own data source and delegate. It shows that
 * touching a field cell's body ends that cell's own editing without selecting the row, while
 * touching another cell leaves the editing open and selects that row.
 */
#include "EntryFixture.h"

namespace {

TEST(FormCells, NibsConnectExactlyTheOutletsThatCellsMadeDirectlyLack)
{
    // Registered before any nib below is looked up by name.
    registerFormCellNibs();
    tableViewCell plain;
    EXPECT_EQ(plain.txtFieldValue, nullptr);
    EXPECT_EQ(plain.btnExpendCell, nullptr);
    RemovableTableCell plainRemovable;
    EXPECT_EQ(plainRemovable.RemoveCell, nullptr);
    TableMarriedCell plainMarried;
    EXPECT_EQ(plainMarried.areYouMarried, nullptr);
    ButtonTableViewCell plainButton;
    EXPECT_EQ(plainButton.btnGetTree, nullptr);

    // Each unique_ptr owns one instantiated cell and deletes it at the end of the test; the array
    // order fixes which cast applies to which entry.
    std::unique_ptr<ui::TableViewCell> cells[] = {
        std::unique_ptr<ui::TableViewCell>(ui::Nib::nibWithNibName("tableViewCell").instantiate()),
        std::unique_ptr<ui::TableViewCell>(ui::Nib::nibWithNibName("RemovableTableCell").instantiate()),
        std::unique_ptr<ui::TableViewCell>(ui::Nib::nibWithNibName("TableMarriedCell").instantiate()),
        std::unique_ptr<ui::TableViewCell>(ui::Nib::nibWithNibName("ButtonTableViewCell").instantiate())};
    auto* field = qobject_cast<tableViewCell*>(cells[0].get());
    auto* removable = qobject_cast<RemovableTableCell*>(cells[1].get());
    auto* married = qobject_cast<TableMarriedCell*>(cells[2].get());
    auto* button = qobject_cast<ButtonTableViewCell*>(cells[3].get());
    ASSERT_TRUE(field && removable && married && button);
    EXPECT_TRUE(field->txtFieldValue && field->btnExpendCell);
    EXPECT_TRUE(removable->RemoveCell && removable->txtFieldVal);
    EXPECT_TRUE(married->MarriedText && married->areYouMarried);
    EXPECT_TRUE(button->btnGetTree);
    EXPECT_EQ(married->MarriedText->text(), "Married ?");
    EXPECT_EQ(button->btnGetTree->titleForState(ui::ControlStateNormal), "Build Family Tree");
    // Rows are tall enough for a finger, the button row more so.
    for (const auto& cell : cells) EXPECT_GE(cell->height(), 44);

    // The nibs' own actions do nothing: a tap on a button that carries only them changes
    // nothing about the cell.
    field->txtFieldValue->setText("kept");
    // The text set just before must survive both taps, and the expand button carries exactly one
    // touch-up-inside action.
    QTest::mouseClick(field->btnExpendCell, Qt::LeftButton);
    QTest::mouseClick(married->areYouMarried, Qt::LeftButton);
    EXPECT_EQ(field->txtFieldValue->text(), "kept");
    EXPECT_EQ(field->btnExpendCell->actionCount(ui::ControlEventTouchUpInside), 1u);
}

// Records what the field's delegate hears.
struct EndLog : ui::TextFieldDelegate {
    // Holds the field text at each end-of-editing callback, so both how many times editing ended
    // and with what text can be checked.
    std::vector<QString> ended;
    void textFieldDidEndEditing(ui::TextField* f) override { ended.push_back(f->text()); }
};

TEST(FormCells, TouchOnTheBodyOfAFieldCellEndsItsOwnFieldsEditingAndSelectsNoRow)
{
    registerFormCellNibs();
    // Data source and delegate in one object: two rows, a field cell and then a removable cell,
    // each dequeued from its registered nib; selections counts row selections.
    struct OneRow : ui::TableViewDataSource, ui::TableViewDelegate {
        int selections = 0;
        std::int64_t numberOfRowsInSection(ui::TableView*, std::int64_t) override { return 2; }
        ui::TableViewCell* cellForRowAtIndexPath(ui::TableView* t, ui::IndexPath ip) override
        {
            return t->dequeueReusableCellWithIdentifier(ip.row == 0 ? "tableViewCell" : "RemovableTableCell");
        }
        void didSelectRowAtIndexPath(ui::TableView*, ui::IndexPath) override { ++selections; }
    } rows;
    ui::Window window;
    auto* table = new ui::TableView(&window);
    table->setGeometry(window.rect());
    table->registerNib(ui::Nib::nibWithNibName("tableViewCell"), "tableViewCell");
    table->registerNib(ui::Nib::nibWithNibName("RemovableTableCell"), "RemovableTableCell");
    table->setDataSource(&rows);
    table->setDelegate(&rows);
    window.show();
    window.activateWindow();
    // The window must be active before the field can take keyboard focus for keyClicks.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    auto* cell = qobject_cast<tableViewCell*>(table->cellForRowAtIndexPath({0, 0}));
    auto* other = qobject_cast<RemovableTableCell*>(table->cellForRowAtIndexPath({0, 1}));
    ASSERT_TRUE(cell && other);
    EndLog log;
    // One log serves both fields, so an end of editing in either would appear in ended.
    cell->txtFieldValue->setDelegate(&log);
    other->txtFieldVal->setDelegate(&log);

    // A touch on another row's body leaves the editing alone (and selects that row).
    cell->txtFieldValue->becomeFirstResponder();
    QTest::keyClicks(cell->txtFieldValue, "ann");
    QTest::mouseClick(other, Qt::LeftButton, {}, QPoint(4, 20));
    EXPECT_TRUE(log.ended.empty());
    EXPECT_EQ(rows.selections, 1);

    // Editing ends with the typed text and focus leaves the field, while the selection count stays
    // at 1, so this touch selected no row.
    QTest::mouseClick(cell, Qt::LeftButton, {}, QPoint(4, 20));
    EXPECT_EQ(log.ended, std::vector<QString>{"ann"});
    EXPECT_FALSE(cell->txtFieldValue->hasFocus());
    EXPECT_EQ(rows.selections, 1);
}

}  // namespace
