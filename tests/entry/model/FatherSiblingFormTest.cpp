/*
 * Exercises the father's-sibling form model. It holds up to four records; a record is a flat
 * vector of name, married row and, when married, a spouse and up to four children. A list given to
 * setFinalFatherSib takes effect on load, and records past the number in use stay closed as empty
 * vectors. Button and field tags encode the record and entry an edit targets, with a separate
 * range for each edit. Tags outside an edit's range change nothing. Done checks the rules and
 * hands back the open records. Cancel hands back the list as loaded.
 */
#include "entry/model/FatherSiblingForm.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace entry {
namespace {

using Record = FatherSiblingRecord;
using List = FatherSiblingList;

// The records of a form, open and closed, for comparing whole states.
List records(const FatherSiblingForm& form)
{
    // All four records in order, closed ones as empty vectors, so whole states can be compared in
    // one expectation.
    return {form.siblingVal(), form.siblingVal1(), form.siblingVal2(), form.siblingVal3()};
}

FatherSiblingForm loaded(List list)
{
    FatherSiblingForm form;
    // The list takes effect only on load, so both calls are needed in this order.
    form.setFinalFatherSib(std::move(list));
    form.load();
    return form;
}

// The limit alerts use "OK", while the rule alerts below use "ok".
const Alert kMaxSiblings{"Alert", "The maximum limit of father sibling 4", "OK"};
const Alert kMaxChildren{"Alert", "Maximum child limit 4", "OK"};

TEST(FatherSiblingLoad, EmptyListKeepsOneUnnamedRecord)
{
    FatherSiblingForm form = loaded({});
    // An empty list still leaves one open record of name and married row, shown as 2 rows in 1
    // section.
    EXPECT_EQ(records(form), (List{{"", ""}, {}, {}, {}}));
    EXPECT_EQ(form.Nofathersib(), 1);
    EXPECT_EQ(form.numberOfSections(), 1);
    EXPECT_EQ(form.numberOfRowsInSection(0), 2);

    const auto done = form.didTapDoneBtn();
    ASSERT_TRUE(std::holds_alternative<Alert>(done));
    // Done refuses the unnamed record.
    EXPECT_EQ(std::get<Alert>(done), (Alert{"Alert", "Name is Required", "ok"}));
    // Cancel hands back an empty list, since the first name is empty.
    EXPECT_EQ(form.didTapCancel(), List{});
}

TEST(FatherSiblingLoad, HandedInRecordsFillTheSections)
{
    const List two = {{"Tom", ""}, {"Ann", "", "Bob", "Cy", "Di"}};
    FatherSiblingForm form = loaded(two);
    EXPECT_EQ(records(form), (List{two[0], two[1], {}, {}}));
    EXPECT_EQ(form.Nofathersib(), 2);
    // Rows equal a record's entries: the second record has 5.
    EXPECT_EQ(form.numberOfRowsInSection(1), 5);
}

TEST(FatherSiblingLoad, ReloadClosesLaterRecordsAndShapesForeignRecords)
{
    FatherSiblingForm form;
    // From one open record, three adds open all four.
    for (int k = 0; k < 3; ++k) {
        form.AddSiblingCellWithSender(151);
    }
    form.setFinalFatherSib({{"Tom", ""}, {"Ann"}});
    form.load();
    // Reloading with two records closes records 2 and 3 and pads the one-entry record with its
    // married row.
    EXPECT_EQ(records(form), (List{{"Tom", ""}, {"Ann", ""}, {}, {}}));
    EXPECT_EQ(form.Nofathersib(), 2);

    form.setFinalFatherSib(
        {{}, {"A", "", "S"}, {"B", "", "S", "1", "2", "3", "4", "5"}, {"C", ""}, {"D", ""}});
    form.load();
    EXPECT_EQ(records(form),
              (List{{"", ""}, {"A", "", "S", ""}, {"B", "", "S", "1", "2", "3", "4"}, {"C", ""}}));
    EXPECT_EQ(form.Nofathersib(), 4);
}

TEST(FatherSiblingRecords, OpeningRecordsStopsAtFour)
{
    FatherSiblingForm form;
    for (int k = 0; k < 3; ++k) {
        // Each successful add returns no alert.
        EXPECT_EQ(form.AddSiblingCellWithSender(151), std::nullopt);
    }
    EXPECT_EQ(form.Nofathersib(), 4);
    const List full = records(form);
    EXPECT_EQ(full, (List{{"", ""}, {"", ""}, {"", ""}, {"", ""}}));
    // A fifth record is refused with the limit alert, and the state stays as it was.
    EXPECT_EQ(form.AddSiblingCellWithSender(151), kMaxSiblings);
    EXPECT_EQ(records(form), full);
    EXPECT_EQ(form.Nofathersib(), 4);
}

TEST(FatherSiblingRecords, RemovingARecordMovesTheLaterOnesDown)
{
    const List four = {{"A", ""}, {"B", ""}, {"C", "", "Cs", ""}, {"D", ""}};
    // Removing record k (tag 500 + k) moves the later records down one place and closes the last
    // one.
    const struct {
        std::int64_t tag;
        List after;
    } rows[] = {
        {501, {four[0], four[2], four[3], {}}},
        {502, {four[0], four[1], four[3], {}}},
        {503, {four[0], four[1], four[2], {}}},
    };
    for (const auto& row : rows) {
        FatherSiblingForm form = loaded(four);
        form.removeCellWithSender(row.tag);
        EXPECT_EQ(records(form), row.after) << row.tag;
        EXPECT_EQ(form.Nofathersib(), 3) << row.tag;
    }

    FatherSiblingForm form = loaded(four);
    form.removeCellWithSender(502);
    // Done hands back only the three open records.
    EXPECT_EQ(std::get<List>(form.didTapDoneBtn()), (List{four[0], four[1], four[3]}));
    // Reopening record 3 gives a fresh unnamed record, not the removed one.
    form.AddSiblingCellWithSender(151);
    EXPECT_EQ(form.siblingVal3(), (Record{"", ""}));
}

TEST(FatherSiblingRecords, RemovingAClosedRecordChangesNothing)
{
    FatherSiblingForm form = loaded({{"A", ""}, {"B", ""}});
    // Record 0 (tag 500) has no remove button, records 2 and 3 are closed and 504 names no record.
    for (std::int64_t tag : {500, 502, 503, 504}) {
        form.removeCellWithSender(tag);
        EXPECT_EQ(form.Nofathersib(), 2) << tag;
        EXPECT_EQ(records(form), (List{{"A", ""}, {"B", ""}, {}, {}})) << tag;
    }
}

TEST(FatherSiblingRecords, MarriedToggleAddsOrDiscardsSpouseAndChildren)
{
    FatherSiblingForm form = loaded({{"A", ""}, {"B", "", "S", "1", "2", "3", "4"}});
    // Tags are 800 + record. On an unmarried record the toggle adds empty spouse and first-child
    // slots. On a married one it drops spouse and children, and toggling again gives empty ones.
    form.AddMarriedCellWithSender(800);
    EXPECT_EQ(form.siblingVal(), (Record{"A", "", "", ""}));
    form.AddMarriedCellWithSender(801);
    EXPECT_EQ(form.siblingVal1(), (Record{"B", ""}));
    form.AddMarriedCellWithSender(801);
    EXPECT_EQ(form.siblingVal1(), (Record{"B", "", "", ""}));

    form.AddMarriedCellWithSender(802);  // record 2 is closed
    EXPECT_EQ(form.siblingVal2(), Record{});
}

TEST(FatherSiblingRecords, ChildrenAreAddedUpToFourOnMarriedRecordsOnly)
{
    FatherSiblingForm form = loaded({{"A", ""}, {"B", ""}, {"C", "", "S", "1"}});
    // Tags are 1000 + record; success returns no alert. Record 2 starts with one child (4
    // entries), so three adds reach the maximum of 7 entries.
    EXPECT_EQ(form.addChildCellWithSender(1002), std::nullopt);
    EXPECT_EQ(form.siblingVal2().size(), 5u);
    form.addChildCellWithSender(1002);
    form.addChildCellWithSender(1002);
    EXPECT_EQ(form.siblingVal2().size(), 7u);
    EXPECT_EQ(form.addChildCellWithSender(1002), kMaxChildren);
    EXPECT_EQ(form.siblingVal2().size(), 7u);

    // Unmarried or closed records are left alone, and no alert is returned.
    EXPECT_EQ(form.addChildCellWithSender(1001), std::nullopt);  // unmarried
    EXPECT_EQ(form.siblingVal1(), (Record{"B", ""}));
    EXPECT_EQ(form.addChildCellWithSender(1003), std::nullopt);  // closed
    EXPECT_EQ(form.siblingVal3(), Record{});
}

TEST(FatherSiblingRecords, ChildRemovalDecodesRecordAndEntryFromTheTag)
{
    const Record married = {"B", "", "S", "1", "2", "3", "4"};
    FatherSiblingForm form = loaded({{"A", ""}, married});
    // Children carry (record + 1) × 1200 + entry, so this tag is record 1, entry 5. The child
    // after it moves down.
    form.ChildremoveCellWithSender(2405);  // 2405 / 12 = 200, 2405 % 12 = 5
    EXPECT_EQ(form.siblingVal1(), (Record{"B", "", "S", "1", "2", "4"}));

    const List before = records(form);
    // First child, married row and name are no further children; entry 6 no longer exists;
    // record 2 is closed; negative and foreign tags select nothing.
    for (std::int64_t tag : {2403, 2401, 2400, 2406, 3604, -2405, 4804, 151, 801}) {
        form.ChildremoveCellWithSender(tag);
        EXPECT_EQ(records(form), before) << tag;
    }
}

TEST(FatherSiblingTyping, EndOfEditingStoresCapitalisedTextInTheTaggedEntry)
{
    FatherSiblingForm form = loaded({{"A", ""}, {"B", "", "", ""}});
    // Field tags are (record + 1) × 10 + entry, so 23 is record 1, entry 3 (its first child). The
    // text is stored capitalised.
    EXPECT_TRUE(form.textFieldDidEndEditing(23, 1, "mary ANN"));
    EXPECT_EQ(form.siblingVal1(), (Record{"B", "", "", "Mary Ann"}));
    // Tag 10 is record 0's name; empty text is still accepted and stored.
    EXPECT_TRUE(form.textFieldDidEndEditing(10, 0, ""));  // an empty field stores ""
    EXPECT_EQ(form.siblingVal(), (Record{"", ""}));

    const List before = records(form);
    const struct {
        std::int64_t tag, section;
    } refused[] = {{23, -1},
                   {23, 4},
                   {24, 1},
                   {21, 1},
                   {11, 0},
                   {5, 0},
                   {30, 2},
                   {43, 3},
                   {std::numeric_limits<std::int64_t>::min(), 0},
                   {std::numeric_limits<std::int64_t>::max(), 3}};
    // Each refused case names a bad section, a married row, an entry past the end, a closed record
    // or no record at all. Each returns false and changes nothing.
    for (const auto& r : refused) {
        EXPECT_FALSE(form.textFieldDidEndEditing(r.tag, r.section, "x")) << r.tag << " in " << r.section;
        EXPECT_EQ(records(form), before) << r.tag << " in " << r.section;
    }
}

TEST(FatherSiblingRules, FirstFailingRecordGivesItsAlert)
{
    const struct {
        const char* what;
        List list;
        std::optional<std::string> message;
    } rows[] = {
        {"married without spouse or child", {{"A", "", "", ""}}, std::nullopt},
        {"child without spouse", {{"A", "", "", "Kid"}}, "Wife Name is Required"},
        {"spouse without children", {{"A", "", "S", ""}}, std::nullopt},
        {"later children are not examined", {{"A", "", "", "", "Kid"}}, std::nullopt},
        {"empty names in records 0 and 2", {{"", ""}, {"B", ""}, {"", ""}}, "Name is Required"},
        {"record 0 is checked whole before record 1",
         {{"A", "", "", "K"}, {"", ""}},
         "Wife Name is Required"},
        {"empty name of a later record", {{"A", ""}, {"B", ""}, {"C", ""}, {"", ""}}, "Name is Required"},
    };
    for (const auto& row : rows) {
        FatherSiblingForm form = loaded(row.list);
        // valid gives the first failing alert, and validate must agree with it.
        const auto alert = form.valid();
        if (row.message) {
            EXPECT_EQ(alert, (Alert{"Alert", *row.message, "ok"})) << row.what;
            EXPECT_FALSE(form.validate()) << row.what;
        } else {
            EXPECT_EQ(alert, std::nullopt) << row.what;
            EXPECT_TRUE(form.validate()) << row.what;
        }
    }
}

TEST(FatherSiblingDone, HandsBackTheOpenRecordsOnlyWhenTheRulesPass)
{
    FatherSiblingForm form = loaded({{"A", ""}, {"B", ""}});
    // Tag 20 is record 1's name.
    form.textFieldDidEndEditing(20, 1, "bOB");
    // Done hands back the capitalised open records and also stores them as the final list.
    EXPECT_EQ(std::get<List>(form.didTapDoneBtn()), (List{{"A", ""}, {"Bob", ""}}));
    EXPECT_EQ(form.FinalFatherSib(), (List{{"A", ""}, {"Bob", ""}}));

    // A pass earlier does not let a nameless record through later.
    form.textFieldDidEndEditing(10, 0, "");
    // The rules are checked again on each tap; a failure leaves the last handed-back list in
    // place.
    EXPECT_TRUE(std::holds_alternative<Alert>(form.didTapDoneBtn()));
    EXPECT_EQ(form.FinalFatherSib(), (List{{"A", ""}, {"Bob", ""}}));
}

TEST(FatherSiblingCancel, HandsBackTheListAsHandedInUnlessTheFirstNameIsEmpty)
{
    const List given = {{"Tom", ""}, {"Ann", "", "Bob", ""}};
    FatherSiblingForm form = loaded(given);
    form.textFieldDidEndEditing(10, 0, "tim");
    form.AddSiblingCellWithSender(151);
    // Edits and an added record do not change what Cancel hands back.
    EXPECT_EQ(form.didTapCancel(), given);

    form.textFieldDidEndEditing(10, 0, "");
    // Once record 0's name is empty, Cancel hands back an empty list.
    EXPECT_EQ(form.didTapCancel(), List{});
}

// A button edit given a tag of another edit's set leaves the records alone.
TEST(FatherSiblingRecords, EachEditIgnoresTheOtherEditsTags)
{
    using Edit = std::function<void(FatherSiblingForm&, std::int64_t)>;
    // Edits appear in the same order as their tag sets below, so index e pairs each edit with its
    // own set.
    const std::vector<std::pair<const char*, Edit>> edits = {
        {"add sibling", [](FatherSiblingForm& f, std::int64_t t) { f.AddSiblingCellWithSender(t); }},
        {"remove", [](FatherSiblingForm& f, std::int64_t t) { f.removeCellWithSender(t); }},
        {"married", [](FatherSiblingForm& f, std::int64_t t) { f.AddMarriedCellWithSender(t); }},
        {"add child", [](FatherSiblingForm& f, std::int64_t t) { f.addChildCellWithSender(t); }},
        {"remove child", [](FatherSiblingForm& f, std::int64_t t) { f.ChildremoveCellWithSender(t); }},
    };
    const std::vector<std::vector<std::int64_t>> ownTags = {
        {151},
        {501, 502, 503},
        {800, 801, 802, 803},
        {1000, 1001, 1002, 1003},
        {1204, 2405, 3606, 4804},
        // no edit's tags: the ends of the tag range
        {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()}};
    // Four open, married records with children, so any tag that each edit wrongly took for its own
    // would find something to change.
    const List state = {{"A", "", "S", "1", "2"},
                        {"B", "", "T", "3", "4", "5"},
                        {"C", "", "U", "6", "7"},
                        {"D", "", "V", "8", "9"}};
    for (std::size_t e = 0; e < edits.size(); ++e) {
        for (std::size_t other = 0; other < ownTags.size(); ++other) {
            // An edit's own tags would change the state on purpose, so they are skipped.
            if (other == e) {
                continue;
            }
            for (std::int64_t tag : ownTags[other]) {
                FatherSiblingForm form = loaded(state);
                edits[e].second(form, tag);
                EXPECT_EQ(records(form), state) << edits[e].first << " with tag " << tag;
                EXPECT_EQ(form.Nofathersib(), 4);
            }
        }
    }
}

TEST(FatherSiblingRows, FreshFormShowsNameRowWithAddButtonAndMarriedRow)
{
    FatherSiblingForm form;
    ASSERT_EQ(form.numberOfSections(), 1);
    // A fresh form's name row has field tag 10 and the add-sibling button 151.
    const auto name = form.rowAt(0, 0);
    ASSERT_TRUE(name);
    EXPECT_EQ(name->kind, CellKind::TableViewCell);
    EXPECT_EQ(name->placeholder, "ADD UNCLE/AUNT Name");
    EXPECT_EQ(name->buttonTag, 151);
    EXPECT_FALSE(name->buttonHidden);
    EXPECT_EQ(name->action, ButtonAction::AddSiblingCellWithSender);
    EXPECT_EQ(name->fieldTag, 10);

    // The married row of record 0 has tag 800, starts unchecked and has no field.
    const auto married = form.rowAt(0, 1);
    ASSERT_TRUE(married);
    EXPECT_EQ(married->kind, CellKind::TableMarriedCell);
    EXPECT_EQ(married->toggleImage, "uncheck1");
    EXPECT_EQ(married->buttonTag, 800);
    EXPECT_EQ(married->label, "Married ?");
    EXPECT_TRUE(married->selectionStyleNone);
    EXPECT_FALSE(married->hasField);
    // Rows and sections past the open ones give nothing.
    EXPECT_EQ(form.rowAt(0, 2), std::nullopt);
    EXPECT_EQ(form.rowAt(1, 0), std::nullopt);
}

TEST(FatherSiblingRows, MarriedRecordWithFourChildren)
{
    // Record 2 is married with four children (7 entries); the add opens record 3, giving four
    // sections.
    FatherSiblingForm form = loaded({{"A", ""}, {"B", ""}, {"C", "", "", "Kid", "", "", ""}});
    form.AddSiblingCellWithSender(151);
    ASSERT_EQ(form.numberOfRowsInSection(2), 7);

    EXPECT_EQ(form.rowAt(1, 0)->kind, CellKind::RemovableTableCell);
    EXPECT_EQ(form.rowAt(1, 0)->placeholder, "UNCLE/AUNT Name");
    // Remove tags on name rows are 500 + section.
    EXPECT_EQ(form.rowAt(1, 0)->buttonTag, 501);
    EXPECT_EQ(form.rowAt(1, 0)->action, ButtonAction::removeCellWithSender);

    struct Expect {
        std::int64_t row;
        CellKind kind;
        std::string placeholder;
        std::optional<std::int64_t> buttonTag;
        ButtonAction action;
        bool buttonHidden;
    };
    using K = CellKind;
    using A = ButtonAction;
    // In a married record the spouse row has no button, the first child row carries add-child
    // (1002) and every later child is removable with 3600 + row.
    const std::vector<Expect> rows = {
        {0, K::RemovableTableCell, "UNCLE/AUNT Name", 502, A::removeCellWithSender, false},
        {1, K::TableMarriedCell, "", 802, A::AddMarriedCellWithSender, false},
        {2, K::TableViewCell, "UNCLE/AUNT Name", {}, A::None, true},
        {3, K::TableViewCell, "Your Cousin Name", 1002, A::addChildCellWithSender, false},
        {4, K::RemovableTableCell, "Cousin  Name", 3604, A::ChildremoveCellWithSender, false},
        {5, K::RemovableTableCell, "Cousin  Name", 3605, A::ChildremoveCellWithSender, false},
        {6, K::RemovableTableCell, "Cousin  Name", 3606, A::ChildremoveCellWithSender, false},
    };
    for (const auto& e : rows) {
        const auto row = form.rowAt(2, e.row);
        ASSERT_TRUE(row) << e.row;
        EXPECT_EQ(row->kind, e.kind) << e.row;
        EXPECT_EQ(row->placeholder, e.placeholder) << e.row;
        EXPECT_EQ(row->buttonTag, e.buttonTag) << e.row;
        EXPECT_EQ(row->action, e.action) << e.row;
        EXPECT_EQ(row->buttonHidden, e.buttonHidden) << e.row;
        if (e.row != 1) {
            // Field tags are 30 + row for record 2, and each row shows its stored entry; the
            // married row has no field and is skipped.
            EXPECT_EQ(row->fieldTag, 30 + e.row) << e.row;
            EXPECT_EQ(row->text, form.siblingVal2()[static_cast<std::size_t>(e.row)]) << e.row;
            EXPECT_FALSE(row->selectionStyleNone) << e.row;
        }
    }
    EXPECT_EQ(form.rowAt(2, 1)->toggleImage, "check1");
    EXPECT_EQ(form.rowAt(2, 3)->text, "Kid");
    // Record 3's name row removes with 503.
    EXPECT_EQ(form.rowAt(3, 0)->buttonTag, 503);
}

}  // namespace
}  // namespace entry
