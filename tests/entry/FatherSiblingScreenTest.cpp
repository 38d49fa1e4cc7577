/*
 * Drives the father's-sibling entry form through the shared EntryScreens fixture: it opens the
 * form from the family form, taps row buttons, types into fields and closes with Done or Cancel.
 * The SiblingsForm fixture keeps the opened controller and its table, and its helpers address a
 * field or button by section and row. Each test reads as user actions followed by checks on the
 * controller's records and on what the family form gets back. Each record is one table section and
 * a vector of strings: the name, an empty second entry, then for a married record the spouse and
 * the cousins.
 */
#include "EntryFixture.h"

namespace {

using Record = std::vector<std::string>;
using List = std::vector<Record>;

// True only when the button has a normal-state image whose pixels equal the named image's, so a
// button with no image never matches.
bool shows(const ui::Button* b, const char* picture)
{
    return !b->imageForState(ui::ControlStateNormal).isNull() &&
        b->imageForState(ui::ControlStateNormal).qimage() == ui::Image::imageNamed(picture).qimage();
}

class SiblingsForm : public EntryScreens {
protected:
    // Must run before f, b, done or cancel, since they all go through fs and st; a reopened form
    // needs another open() because the table is read only here.
    void open()
    {
        fs = openSiblings();
        ASSERT_NE(fs, nullptr);
        st = fs->SiblingTable();
    }
    ui::TextField* f(std::int64_t s, std::int64_t r) { return fieldAt(st, s, r); }
    ui::Button* b(std::int64_t s, std::int64_t r) { return buttonAt(st, s, r); }
    void done()
    {
        tap(fs->doneButton());
        // Flushing deferred deletions lets a form that dismissed itself be gone before the next
        // siblingsForm() check.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void cancel()
    {
        tap(fs->cancelButton());
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    FatherSiblingViewController* fs = nullptr;
    ui::TableView* st = nullptr;
};

TEST_F(SiblingsForm, OpensOnlyWithAFatherOverTheFamilyFormWithOneEmptyRecord)
{
    // button(2) is the family form row that opens this form; with no father name it only raises an
    // alert.
    tap(button(2));
    EXPECT_EQ(takeAlert("ok"), QString("Father Name is Required"));
    EXPECT_EQ(siblingsForm(), nullptr);

    open();
    EXPECT_EQ(fs->modalPresentationStyle(), ui::ModalPresentationStyle::OverCurrentContext);
    EXPECT_TRUE(form()->isAppeared());  // the family form stays underneath
    EXPECT_TRUE(fs->view()->isVisible());
    // A fresh form holds one record, shown as one section of two rows: the name and the married
    // toggle.
    EXPECT_EQ(fs->Nofathersib(), 1);
    EXPECT_EQ(st->numberOfSections(), 1);
    EXPECT_EQ(st->numberOfRowsInSection(0), 2);
    ASSERT_NE(st->headerViewForSection(0), nullptr);
    EXPECT_EQ(st->headerViewForSection(0)->text(), "Uncle/Aunt 1");

    EXPECT_EQ(f(0, 0)->placeholderText(), "ADD UNCLE/AUNT Name");
    // Field tags are (section + 1) * 10 + row, so 10 here; section 0's row-0 button adds a record
    // (151) rather than removing one.
    EXPECT_EQ(ui::tag(f(0, 0)), 10);
    EXPECT_TRUE(b(0, 0)->isVisible());
    EXPECT_EQ(ui::tag(b(0, 0)), 151);
    EXPECT_TRUE(shows(b(0, 0), "add_row"));
    auto* married = qobject_cast<TableMarriedCell*>(cellAt(st, 0, 1));
    ASSERT_NE(married, nullptr);
    EXPECT_EQ(married->MarriedText->text(), "Married ?");
    EXPECT_EQ(ui::tag(married->areYouMarried), 800);
    EXPECT_TRUE(shows(married->areYouMarried, "uncheck1"));
    EXPECT_EQ(married->selectionStyle(), ui::TableViewCellSelectionStyle::None);

    // Done without a name: the rule's alert, and the form stays.
    done();
    EXPECT_EQ(takeAlert("ok"), QString("Name is Required"));
    EXPECT_EQ(siblingsForm(), fs);
    // Cancel hands back an empty list and closes the form.
    cancel();
    EXPECT_EQ(siblingsForm(), nullptr);
    EXPECT_TRUE(form()->finalArraySibling().empty());
    EXPECT_EQ(text(2), "ADD Father's Sibling");
}

TEST_F(SiblingsForm, MarriedRecordOfSevenEntriesShowsItsRowsWithTheirTagsAndLimits)
{
    open();
    tap(b(0, 0));
    tap(b(0, 0));
    // Two taps make three records; the row-0 button of every later section removes its record and
    // is tagged 500 plus the section.
    ASSERT_EQ(st->numberOfSections(), 3);
    for (int s : {1, 2}) {
        EXPECT_EQ(f(s, 0)->placeholderText(), "UNCLE/AUNT Name");
        EXPECT_EQ(ui::tag(b(s, 0)), 500 + s);
        EXPECT_EQ(ui::tag(b(s, 1)), 800 + s);
        EXPECT_EQ(st->headerViewForSection(s)->text(), QString("Uncle/Aunt %1").arg(s + 1));
    }
    // Married plus three add taps gives seven rows: name, toggle, spouse, the first cousin with
    // the add button, and three further cousins.
    tap(b(2, 1));  // married
    tap(b(2, 3));
    tap(b(2, 3));
    tap(b(2, 3));
    ASSERT_EQ(st->numberOfRowsInSection(2), 7);
    EXPECT_TRUE(shows(b(2, 1), "check1"));

    struct Row {
        int row;
        const char* placeholder;
        int buttonTag;  // 0: button hidden
        int fieldTag;
    };
    // Worked tags for section 2: field 30 + row; add button 1000 + 2 = 1002; a further cousin's
    // remove button (2 + 1) * 1200 + row, so row 4 gives 3604.
    for (const Row& r : {Row{0, "UNCLE/AUNT Name", 502, 30}, Row{2, "UNCLE/AUNT Name", 0, 32},
                         Row{3, "Your Cousin Name", 1002, 33}, Row{4, "Cousin  Name", 3604, 34},
                         Row{5, "Cousin  Name", 3605, 35}, Row{6, "Cousin  Name", 3606, 36}}) {
        SCOPED_TRACE(r.row);
        EXPECT_EQ(f(2, r.row)->placeholderText(), r.placeholder);
        EXPECT_EQ(ui::tag(f(2, r.row)), r.fieldTag);
        EXPECT_EQ(b(2, r.row)->isVisible(), r.buttonTag != 0);
        if (r.buttonTag) {
            EXPECT_EQ(ui::tag(b(2, r.row)), r.buttonTag);
        }
    }

    tap(b(2, 3));
    // Rows 3 to 6 already hold four cousins, so this tap is refused and the row count stays.
    EXPECT_EQ(takeAlert("OK"), QString("Maximum child limit 4"));
    EXPECT_EQ(st->numberOfRowsInSection(2), 7);
    tap(b(2, 5));  // the second further cousin goes
    EXPECT_EQ(st->numberOfRowsInSection(2), 6);

    tap(b(0, 0));
    tap(b(0, 0));
    // The first tap reaches four records; the second alerts and leaves the count at four.
    EXPECT_EQ(takeAlert("OK"), QString("The maximum limit of father sibling 4"));
    EXPECT_EQ(fs->Nofathersib(), 4);
}

TEST_F(SiblingsForm, RoundTripWithDoneAndCancelAndRemovingARecord)
{
    open();
    enter(f(0, 0), "peter");
    tap(b(0, 1));
    enter(f(0, 2), "anna");
    enter(f(0, 3), "tom");
    for (const char* name : {"paul", "ruth", "saul"}) {
        tap(b(0, 0));
        enter(f(fs->Nofathersib() - 1, 0), name);
    }
    // Removing record 2 renumbers the later record into section 2.
    tap(b(2, 0));  // Ruth's record goes; Saul's moves up
    EXPECT_EQ(fs->Nofathersib(), 3);
    EXPECT_EQ(f(2, 0)->text(), "Saul");
    done();
    EXPECT_EQ(siblingsForm(), nullptr);
    // An unmarried record keeps two entries and a married one at least four; stored names come
    // back capitalized.
    const List handed{{"Peter", "", "Anna", "Tom"}, {"Paul", ""}, {"Saul", ""}};
    EXPECT_EQ(form()->finalArraySibling(), handed);
    EXPECT_EQ(text(2), "3 Father's Sibling Added");

    // Opened again, it shows what was handed back; Cancel after changes keeps the list.
    open();
    EXPECT_EQ(st->numberOfSections(), 3);
    EXPECT_EQ(f(0, 2)->text(), "Anna");
    EXPECT_EQ(f(1, 0)->text(), "Paul");
    // Cancel drops edits made after reopening and keeps the list the earlier Done handed back.
    enter(f(1, 0), "mark");
    tap(b(0, 0));
    cancel();
    EXPECT_EQ(form()->finalArraySibling(), handed);

    // Cancel with the first name deleted clears the whole list.
    open();
    clear(f(0, 0));
    cancel();
    EXPECT_TRUE(form()->finalArraySibling().empty());
    EXPECT_EQ(text(2), "ADD Father's Sibling");
}

TEST_F(SiblingsForm, RulesOfDone)
{
    open();
    enter(f(0, 0), "peter");
    tap(b(0, 1));
    // Cousin names require a spouse name in the same record before Done accepts it.
    enter(f(0, 3), "tom");  // a cousin without the uncle's wife
    done();
    EXPECT_EQ(takeAlert("ok"), QString("Wife Name is Required"));
    tap(b(0, 0));
    tap(b(0, 0));
    enter(f(0, 2), "anna");
    // Checking stops at the first failing record, so exactly one alert appears and none remains
    // afterwards.
    done();  // records 1 and 2 have no names: one alert, for the first
    EXPECT_EQ(takeAlert("ok"), QString("Name is Required"));
    EXPECT_EQ(ui::AlertController::visibleAlert(), nullptr);
    enter(f(1, 0), "paul");
    enter(f(2, 0), "saul");
    // A married record with neither spouse nor cousins passes.
    tap(b(2, 1));
    done();
    EXPECT_EQ(siblingsForm(), nullptr);
    EXPECT_EQ(form()->finalArraySibling(),
              (List{{"Peter", "", "Anna", "Tom"}, {"Paul", ""}, {"Saul", "", "", ""}}));
}

TEST_F(SiblingsForm, TypedNamesSurviveButtonTapsScrollingAndDone)
{
    open();
    // Typing stores nothing by itself; a tap on another row's button ends the editing first.
    type(f(0, 0), "peter");
    tap(b(0, 1));
    EXPECT_EQ(fs->siblingVal(), (Record{"Peter", "", "", ""}));
    EXPECT_EQ(f(0, 0)->text(), "Peter");
    type(f(0, 2), "anna");
    tap(b(0, 0));  // a new record
    EXPECT_EQ(fs->siblingVal()[2], "Anna");
    type(f(1, 0), "mary ANN");
    // Return ends the editing; capitalization is per word, so "mary ANN" becomes "Mary Ann".
    QTest::keyClick(f(1, 0), Qt::Key_Return);
    EXPECT_EQ(fs->siblingVal1()[0], "Mary Ann");  // field tag 20 in section 1
    type(f(0, 3), "tom");  // field tag 13
    // A click on the field's own cell body also ends the editing.
    QTest::mouseClick(cellAt(st, 0, 3), Qt::LeftButton, {}, QPoint(4, 20));
    EXPECT_EQ(fs->siblingVal()[3], "Tom");

    // Enough rows to scroll: a name being typed scrolls out of view.
    tap(b(1, 1));
    tap(b(0, 0));
    tap(b(2, 1));
    tap(b(0, 0));
    tap(b(3, 1));
    for (int s = 0; s < 4; ++s) {
        for (int i = 0; i < 3; ++i) tap(b(s, 3));
    }
    type(f(0, 4), "kai");
    // Row 4's cell is no longer laid out after scrolling, yet the name must already be stored and
    // read back.
    st->scrollToRowAtIndexPath({3, 6});
    ASSERT_EQ(st->cellForRowAtIndexPath({0, 4}), nullptr);
    EXPECT_EQ(fs->siblingVal()[4], "Kai");
    EXPECT_EQ(f(0, 4)->text(), "Kai");

    // Done while a name is still being typed hands it back.
    enter(f(1, 2), "bob");
    enter(f(2, 0), "saul");
    enter(f(3, 0), "zed");
    // "ek" is appended while editing is still open; Done must commit it, giving "Zedek".
    type(f(3, 0), "ek");
    done();
    ASSERT_EQ(siblingsForm(), nullptr);
    ASSERT_EQ(form()->finalArraySibling().size(), 4u);
    EXPECT_EQ(form()->finalArraySibling()[3][0], "Zedek");
    // Empty cousin slots are kept, so record 0 has seven entries.
    EXPECT_EQ(form()->finalArraySibling()[0], (Record{"Peter", "", "Anna", "Tom", "Kai", "", ""}));
}

TEST_F(SiblingsForm, SelectingARowOnlyNotesItsSection)
{
    open();
    enter(f(0, 0), "peter");
    tap(b(0, 0));
    enter(f(1, 0), "paul");
    // Selecting a row only notes its section; the records and the section count are unchanged.
    QTest::mouseClick(cellAt(st, 1, 0), Qt::LeftButton, {}, QPoint(4, 20));
    EXPECT_EQ(fs->selectedSection(), 1);
    EXPECT_EQ(fs->siblingVal1(), (Record{"Paul", ""}));
    EXPECT_EQ(st->numberOfSections(), 2);
}

}  // namespace

namespace {

TEST_F(SiblingsForm, KeyboardStaysInTheFormWhileItCoversTheFamilyForm)
{
    open();
    tap(b(0, 0));
    f(0, 0)->becomeFirstResponder();
    std::vector<std::string> visited;
    // Sixteen Tab presses must keep focus inside the form's view, never in the family form
    // underneath.
    for (int i = 0; i < 16; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_TRUE(fs->view()->isAncestorOf(focus)) << i << " " << focus->objectName().toStdString();
        visited.push_back(focus->objectName().toStdString());
    }
    // Done and Cancel are reached too.
    EXPECT_NE(std::find(visited.begin(), visited.end(), "doneButton"), visited.end());
    EXPECT_NE(std::find(visited.begin(), visited.end(), "cancelButton"), visited.end());
}

}  // namespace
