#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/Storyboard.h"
#include "platform/TableView.h"
#include "platform/TextField.h"
#include "platform/View.h"

#include <QAccessible>
#include <QApplication>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A cell as the forms use them: a text field and a button.
class FieldCell : public ui::TableViewCell {
public:
    FieldCell()
    {
        resize(414, 50);
        field = new ui::TextField(this);
        field->setObjectName("txtFieldValue");
        button = new ui::Button(this);
        button->setObjectName("btnExpendCell");
        auto* l = new QHBoxLayout(this);
        l->addWidget(field);
        l->addWidget(button);
        ++made;
    }
    ui::TextField* field;
    ui::Button* button;
    static inline int made = 0;
};

// A form-like screen: one slot per row, every edit stored through the field delegate.
class Form : public ui::TableViewDataSource, public ui::TableViewDelegate, public ui::TextFieldDelegate {
public:
    std::vector<std::string> entries{"", "", ""};
    std::vector<std::string> ended;
    std::vector<ui::IndexPath> selected;
    bool configureText = true;
    std::int64_t sections = 1;
    int configured = 0;
    ui::TableView* table = nullptr;
    std::vector<std::optional<ui::IndexPath>> endedRows;  // the row of each field whose editing ended

    std::int64_t numberOfSectionsInTableView(ui::TableView*) override { return sections; }
    std::int64_t numberOfRowsInSection(ui::TableView*, std::int64_t) override
    {
        return static_cast<std::int64_t>(entries.size());
    }
    ui::TableViewCell* cellForRowAtIndexPath(ui::TableView* table, ui::IndexPath ip) override
    {
        ++configured;
        auto* cell = static_cast<FieldCell*>(table->dequeueReusableCellWithIdentifier("tableViewCell"));
        ui::setTag(cell->field, ip.row);
        cell->field->setDelegate(this);
        if (configureText)
            cell->field->setText(QString::fromStdString(entries[static_cast<std::size_t>(ip.row)]));
        return cell;
    }
    QString titleForHeaderInSection(ui::TableView*, std::int64_t section) override
    {
        return QString("Section %1").arg(section);
    }
    void didSelectRowAtIndexPath(ui::TableView*, ui::IndexPath ip) override { selected.push_back(ip); }
    bool shouldChangeCharactersInRange(ui::TextField* f, ui::Range range, const QString& replacement) override
    {
        if (replacement == "#") return false;
        const auto t = static_cast<std::size_t>(ui::tag(f));
        if (t < entries.size()) {
            entries[t] =
                f->text()
                    .replace(static_cast<int>(range.location), static_cast<int>(range.length), replacement)
                    .toStdString();
        }
        return true;
    }
    void textFieldDidEndEditing(ui::TextField* f) override
    {
        ended.push_back(f->text().toStdString());
        auto* cell = qobject_cast<ui::TableViewCell*>(f->parentWidget());
        endedRows.push_back(table && cell ? table->indexPathForCell(cell) : std::nullopt);
    }
    bool textFieldShouldReturn(ui::TextField* f) override
    {
        f->resignFirstResponder();
        return true;
    }
};

class Table : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::Nib::registerNib("tableViewCell", [] { return new FieldCell; });
        FieldCell::made = 0;
        table = new ui::TableView(&window);
        form.table = table;
        table->setGeometry(window.rect());
        table->registerNib(ui::Nib::nibWithNibName("tableViewCell"), "tableViewCell");
        table->setDataSource(&form);
        table->setDelegate(&form);
        table->reloadData();
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    FieldCell* cell(std::int64_t row)
    {
        return static_cast<FieldCell*>(table->cellForRowAtIndexPath({0, row}));
    }

    ui::Window window;
    ui::TableView* table = nullptr;
    Form form;
};

TEST_F(Table, RowsComeFromDataSourceAndCellsKnowTheirIndexPath)
{
    EXPECT_EQ(table->numberOfSections(), 1);
    EXPECT_EQ(table->numberOfRowsInSection(0), 3);
    EXPECT_EQ(table->indexPathForCell(cell(2)), (ui::IndexPath{0, 2}));
    EXPECT_EQ(ui::tag(cell(2)->field), 2);
    EXPECT_EQ(cell(3), nullptr);
    FieldCell stranger;
    EXPECT_FALSE(table->indexPathForCell(&stranger).has_value());
    EXPECT_EQ(table->dequeueReusableCellWithIdentifier("unregistered"), nullptr);
    // Rows are stacked top to bottom.
    EXPECT_LT(cell(0)->mapTo(table, QPoint()).y(), cell(1)->mapTo(table, QPoint()).y());
}

TEST_F(Table, SectionsFollowEachOtherWithTheirOwnRowNumbers)
{
    form.sections = 2;
    table->reloadData();
    EXPECT_EQ(table->numberOfSections(), 2);
    EXPECT_EQ(table->numberOfRowsInSection(1), 3);
    EXPECT_EQ(table->numberOfRowsInSection(2), 0);
    ui::TableViewCell* c = table->cellForRowAtIndexPath({1, 0});
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(table->indexPathForCell(c), (ui::IndexPath{1, 0}));
    EXPECT_GT(c->mapTo(table, QPoint()).y(), cell(2)->mapTo(table, QPoint()).y());
}

TEST_F(Table, ReloadReusesCellsAndReusedCellsKeepWhatTheyHad)
{
    EXPECT_EQ(FieldCell::made, 3);
    FieldCell* second = cell(1);
    second->button->setHidden(true);
    second->field->setPlaceholder("Child Name");

    form.entries.pop_back();
    table->reloadData();
    EXPECT_EQ(FieldCell::made, 3);  // nothing new was made
    EXPECT_EQ(cell(1), second);  // free cells come back in row order
    form.entries.push_back("");
    form.entries.push_back("");
    table->reloadData();
    EXPECT_EQ(FieldCell::made, 4);  // only the one more row needed a new cell
    // The row builder set the text again, but not the hidden flag nor the placeholder.
    EXPECT_TRUE(cell(1)->button->isHidden());
    EXPECT_EQ(cell(1)->field->placeholderText(), "Child Name");
    EXPECT_EQ(table->visibleCells().size(), 4u);
}

TEST_F(Table, TypingGoesThroughDelegateWhichMayRefuse)
{
    ui::TextField* f = cell(1)->field;
    f->becomeFirstResponder();
    QTest::keyClicks(f, "ann");
    EXPECT_EQ(form.entries[1], "ann");
    f->setCursorPosition(1);
    QTest::keyClick(f, Qt::Key_Backspace);  // range {0, 1} replaced by ""
    EXPECT_EQ(form.entries[1], "nn");
    QTest::keyClicks(f, "#");  // refused: the field keeps its text
    EXPECT_EQ(f->text(), "nn");
    f->setText("set by code");  // not asked about
    EXPECT_EQ(form.entries[1], "nn");
}

TEST_F(Table, ReturnAndResignEndEditingOnce)
{
    ui::TextField* f = cell(0)->field;
    f->becomeFirstResponder();
    QTest::keyClicks(f, "zoe");
    QTest::keyClick(f, Qt::Key_Return);
    EXPECT_EQ(form.ended, (std::vector<std::string>{"zoe"}));
    EXPECT_FALSE(f->hasFocus());
    f->resignFirstResponder();  // not editing any more: nothing to report
    EXPECT_EQ(form.ended.size(), 1u);

    // Moving to another field ends the first one's editing; a button tap does not.
    f->becomeFirstResponder();
    QTest::mouseClick(cell(0)->button, Qt::LeftButton);
    EXPECT_TRUE(f->hasFocus());
    cell(2)->field->becomeFirstResponder();
    EXPECT_EQ(form.ended.size(), 2u);
}

TEST_F(Table, ReloadKeepsKeyboardOnSameRowQuietly)
{
    ui::TextField* f = cell(1)->field;
    f->becomeFirstResponder();
    QTest::keyClicks(f, "ben");
    table->reloadData();
    EXPECT_TRUE(cell(1)->field->hasFocus());
    EXPECT_EQ(cell(1)->field->cursorPosition(), 3);
    EXPECT_TRUE(form.ended.empty());

    // Rows inserted above: the same row number keeps the keyboard, in whichever cell it has now.
    form.entries.insert(form.entries.begin(), "first");
    table->reloadData();
    EXPECT_TRUE(cell(1)->field->hasFocus());
    EXPECT_TRUE(form.ended.empty());

    // The row is gone: the keyboard stays in the list, on the row above, without its text
    // selected and without an end-of-editing report.
    form.entries.resize(1);
    table->reloadData();
    EXPECT_TRUE(cell(0)->field->hasFocus());
    EXPECT_FALSE(cell(0)->field->hasSelectedText());
    EXPECT_EQ(cell(0)->field->cursorPosition(), cell(0)->field->text().size());
    EXPECT_TRUE(form.ended.empty());
}

TEST_F(Table, ReloadDoesNotKeepKeyboardOnFieldThatTakesNoTyping)
{
    cell(2)->field->becomeFirstResponder();
    ui::setUserInteractionEnabled(cell(2)->field, false);
    form.configureText = false;
    table->reloadData();
    EXPECT_FALSE(cell(2)->field->hasFocus());
}

TEST_F(Table, TouchOnCellSelectsRowFooterEndsTable)
{
    // The row is highlighted while the touch is down, not after it; it stays selected.
    const QColor plain = cell(2)->palette().color(QPalette::Window);
    QTest::mousePress(cell(2), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_NE(cell(2)->palette().color(QPalette::Window), plain);
    QTest::mouseRelease(cell(2), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(cell(2)->palette().color(QPalette::Window), plain);
    ASSERT_EQ(form.selected.size(), 1u);
    EXPECT_EQ(form.selected[0], (ui::IndexPath{0, 2}));
    EXPECT_TRUE(cell(2)->isSelected());
    cell(1)->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    QTest::mouseClick(cell(1), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(form.selected.size(), 2u);  // style none still tells the delegate
    EXPECT_FALSE(cell(2)->isSelected());

    auto* footer = new QWidget;
    table->setTableFooterView(footer);
    table->reloadData();
    EXPECT_EQ(table->tableFooterView(), footer);
    EXPECT_EQ(footer->height(), 0);
    EXPECT_GE(footer->mapTo(table, QPoint()).y(), cell(2)->mapTo(table, QPoint()).y() + cell(2)->height());
}

}  // namespace

namespace {

// A cell that handles touches on its body itself, as a form cell that ends its field's
// editing does.
class OwnTouchCell : public FieldCell {
public:
    int touches = 0;

protected:
    void touchesBegan() override
    {
        ++touches;
        field->resignFirstResponder();
    }
};

TEST_F(Table, CellThatHandlesItsOwnTouchesSelectsNoRow)
{
    ui::Nib::registerNib("own", [] { return new OwnTouchCell; });
    table->registerNib(ui::Nib::nibWithNibName("own"), "tableViewCell");
    // Cells made before stay free under the identifier; let the table make new ones.
    form.entries.assign(6, "");
    table->reloadData();
    auto* own = dynamic_cast<OwnTouchCell*>(cell(5));
    ASSERT_NE(own, nullptr);
    own->field->becomeFirstResponder();
    QTest::mouseClick(own, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(own->touches, 1);
    EXPECT_TRUE(form.selected.empty());
    EXPECT_EQ(form.ended.size(), 1u);
}

TEST_F(Table, TouchOnFieldThatGotTheKeyboardFromWindowActivationStartsItsEditing)
{
    ui::TextField* f = cell(0)->field;
    f->setFocus(Qt::ActiveWindowFocusReason);
    ASSERT_TRUE(f->hasFocus());
    EXPECT_FALSE(f->isEditing());
    QTest::mouseClick(f, Qt::LeftButton);
    EXPECT_TRUE(f->isEditing());
    QTest::keyClicks(f, "ida");
    f->resignFirstResponder();
    EXPECT_EQ(form.ended, (std::vector<std::string>{"ida"}));
}

TEST(TextFieldPlaceholder, ColouredThenPlainGoesBackToDefaultColour)
{
    ui::TextField field;
    const ui::Color standard = field.placeholderColor();
    field.setAttributedPlaceholder("Name", ui::Color::blueColor());
    EXPECT_EQ(field.placeholderText(), "Name");
    EXPECT_EQ(field.placeholderColor(), ui::Color::blueColor());
    field.setPlaceholder("Father Name");
    EXPECT_EQ(field.placeholderText(), "Father Name");
    EXPECT_EQ(field.placeholderColor(), standard);
}

}  // namespace

namespace {

// FieldCell rows are 50 points tall; the window shows 896 points of them.
constexpr int kRowsInView = 896 / 50 + 1;

TEST_F(Table, LongTableMakesCellsOnlyForRowsInViewAndReusesThemWhileScrolling)
{
    form.entries.resize(1000);
    for (std::size_t i = 0; i < form.entries.size(); ++i) form.entries[i] = "row " + std::to_string(i);
    // Rows not shown yet count with the table's row height until their cells are made.
    table->setRowHeight(50);
    form.configured = 0;
    table->reloadData();
    // A reload asks for the rows in view and a row beyond the edge, not for the whole list.
    EXPECT_LE(form.configured, kRowsInView + 1);
    EXPECT_LE(FieldCell::made, kRowsInView + 1);
    EXPECT_EQ(table->numberOfRowsInSection(0), 1000);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 500}), nullptr);
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 500}), QRect(0, 500 * 50, table->viewport()->width(), 50));

    // A cell keeps what its earlier row set on it when scrolling hands it to another row.
    FieldCell* first = cell(0);
    first->button->setHidden(true);
    const int made = FieldCell::made;
    table->scrollToRowAtIndexPath({0, 500});
    ASSERT_NE(cell(500), nullptr);
    EXPECT_EQ(cell(500)->field->text(), "row 500");
    EXPECT_EQ(cell(0), nullptr);
    // Only a row's worth more at most: the view's edges may now cut two rows instead of one.
    EXPECT_LE(FieldCell::made, made + 1);
    const std::vector<ui::TableViewCell*> shown = table->visibleCells();
    ASSERT_NE(std::find(shown.begin(), shown.end(), first), shown.end());
    EXPECT_TRUE(first->button->isHidden());
    // The cells in view are the rows that meet the view, in row order, at their places.
    const QRect view(0, table->verticalScrollBar()->value(), table->viewport()->width(),
                     table->viewport()->height());
    const std::vector<ui::IndexPath> rows = table->indexPathsForVisibleRows();
    ASSERT_EQ(rows.size(), shown.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(shown[i]->geometry(), table->rectForRowAtIndexPath(rows[i]));
        EXPECT_TRUE(shown[i]->geometry().intersects(view.adjusted(0, -50, 0, 50))) << rows[i].row;
        if (i > 0) {
            EXPECT_LT(rows[i - 1], rows[i]);
        }
    }
    // Accessibility tools read the rows in view in row order too, whichever cell shows which:
    // two rows further on, the cells of the two rows that left show the two that came.
    table->verticalScrollBar()->setValue(table->verticalScrollBar()->value() + 2 * 50);
    QCoreApplication::processEvents();
    const std::vector<ui::TableViewCell*> nowShown = table->visibleCells();
    QAccessibleInterface* content = QAccessible::queryAccessibleInterface(table->widget());
    ASSERT_NE(content, nullptr);
    std::vector<ui::TableViewCell*> read;
    for (int i = 0; i < content->childCount(); ++i) {
        QAccessibleInterface* child = content->child(i);
        auto* row = qobject_cast<ui::TableViewCell*>(child->object());
        if (row && !child->state().invisible) read.push_back(row);
        EXPECT_EQ(content->indexOfChild(child), i);
    }
    EXPECT_EQ(read, nowShown);
}

TEST_F(Table, FieldScrolledOutOfViewEndsItsEditingBeforeItsCellIsReused)
{
    form.entries.assign(200, "");
    table->reloadData();
    ui::TextField* f = cell(1)->field;
    f->becomeFirstResponder();
    QTest::keyClicks(f, "kim");
    table->scrollToRowAtIndexPath({0, 150});
    EXPECT_EQ(form.ended, (std::vector<std::string>{"kim"}));
    // The delegate heard of it while the field's cell still showed its row.
    EXPECT_EQ(form.endedRows, (std::vector<std::optional<ui::IndexPath>>{ui::IndexPath{0, 1}}));
    EXPECT_FALSE(f->hasFocus());
    EXPECT_FALSE(f->isEditing());
    table->scrollToRowAtIndexPath({0, 1});
    EXPECT_EQ(cell(1)->field->text(), "kim");
    EXPECT_EQ(form.ended.size(), 1u);
}

TEST_F(Table, TabGoesThroughRowsInOrderIntoRowsNotYetInViewAndRoundToTheTop)
{
    form.entries.assign(60, "");
    table->reloadData();
    cell(0)->field->becomeFirstResponder();
    for (int i = 0; i < 40; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_NE(cell(40), nullptr);
    EXPECT_TRUE(cell(40)->field->hasFocus());
    EXPECT_TRUE(cell(40)->isVisible());
    EXPECT_EQ(form.ended.size(), 40u);  // each move ended the editing of the field left
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(cell(39)->field->hasFocus());

    // Past the last row, with nothing else in the window to take the keyboard, Tab goes
    // round to the first row.
    table->scrollToRowAtIndexPath({0, 59});
    cell(59)->field->becomeFirstResponder();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_NE(cell(0), nullptr);
    EXPECT_TRUE(cell(0)->field->hasFocus());
}

TEST_F(Table, SectionHeadersSeparateSectionsAndShowTheirTitles)
{
    form.sections = 2;
    table->setSectionHeaderHeight(30);
    table->reloadData();
    QLabel* second = table->headerViewForSection(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->text(), "Section 1");
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}).top(), 30);
    EXPECT_EQ(second->geometry().top(), table->rectForRowAtIndexPath({0, 2}).bottom() + 1);
    EXPECT_EQ(table->rectForRowAtIndexPath({1, 0}).top(), second->geometry().bottom() + 1);
    EXPECT_TRUE(second->isVisible());
}

}  // namespace
