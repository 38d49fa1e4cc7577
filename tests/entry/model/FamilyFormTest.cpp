/*
 * Drives the family entry form model without any screen: typing into tagged slots, the married
 * toggle, adding and removing sibling and child rows, the rules, and the hand-over to the chart
 * and to the father's-sibling form. The form keeps a flat vector of name slots whose layout
 * follows from two counts, S siblings and C children. Slots 0 to 5 hold the person and the elders.
 * Then come S sibling slots and the married row. When married, a spouse slot and C child slots
 * follow. A button row closes the list. Each test calls the public methods in the order a user
 * would, then checks the slots, the counts and the row descriptions from rowAt.
 */
#include "entry/model/FamilyForm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace entry {
namespace {

using Slots = std::vector<std::string>;

// Types `text` into the field of slot `tag` as one change and ends editing there.
void type(FamilyForm& form, std::int64_t tag, const std::string& text)
{
    // Follows the order in which a text field reports: first the change, which stores the raw
    // text, then the end of editing, which stores the capitalised text.
    form.shouldChangeCharactersInRange(tag, text);
    form.textFieldDidEndEditing(tag, text);
}

// Checks both counts and the slot count that follows from them.
void expectShape(const FamilyForm& form, std::int64_t s, std::int64_t c)
{
    EXPECT_EQ(form.sibling(), s);
    EXPECT_EQ(form.child(), c);
    // Unmarried: 6 fixed slots + S siblings + married row + button row = S + 8. Marrying adds the
    // spouse and the C children, giving S + C + 9; for example S = 1, C = 1 gives 11.
    EXPECT_EQ(form.kinvorraVal().size(), static_cast<std::size_t>(c == 0 ? s + 8 : s + c + 9));
}

TEST(FamilyFormEdits, FreshFormHasNineEmptySlots)
{
    FamilyForm form;
    // A fresh form has S = 1 and C = 0, so 9 empty slots. It is invalid because slot 0, the name,
    // is empty.
    EXPECT_EQ(form.kinvorraVal(), Slots(9));
    expectShape(form, 1, 0);
    EXPECT_FALSE(form.validaForm());
    EXPECT_TRUE(form.finalArraySibling().empty());
    EXPECT_EQ(form.rowAt(6)->action, ButtonAction::addSiblingCell);
    EXPECT_EQ(form.rowAt(7)->kind, CellKind::TableMarriedCell);
    EXPECT_EQ(form.rowAt(8)->kind, CellKind::ButtonTableViewCell);
}

TEST(FamilyFormEdits, AddedSiblingsGoBeforeTheMarriedRowAndMoveSpouseAndChildrenDown)
{
    FamilyForm form;
    type(form, 0, "me");
    type(form, 6, "sis");
    // Each added sibling slot goes after slot 6, so "Sis" stays at 6. The married row moves to 9
    // and the button row to 10.
    form.addSiblingCell();
    form.addSiblingCell();
    EXPECT_EQ(form.kinvorraVal(), (Slots{"Me", "", "", "", "", "", "Sis", "", "", "", ""}));
    expectShape(form, 3, 0);

    // With S = 3 the married row is slot 9, so the spouse lands at 10 and the first child at 11.
    // The sibling added next moves them to 11 and 12.
    form.AddMarriedCellWithSender();
    type(form, 10, "wife");
    type(form, 11, "kid");
    form.addSiblingCell();
    expectShape(form, 4, 1);
    EXPECT_EQ(form.kinvorraVal()[11], "Wife");
    EXPECT_EQ(form.kinvorraVal()[12], "Kid");
    EXPECT_EQ(form.kinvorraVal()[10], "");  // the married row
}

TEST(FamilyFormEdits, MarryingAddsSpouseAndFirstChildBeforeTheButtonRow)
{
    FamilyForm form;
    form.AddMarriedCellWithSender(7);
    expectShape(form, 1, 1);
    // With S = 1 the spouse is slot 8. The first child at 9 carries the add-child button, and the
    // button row moves to 10.
    EXPECT_EQ(form.rowAt(8)->placeholder, "Wife/Husband Name");
    EXPECT_EQ(form.rowAt(9)->action, ButtonAction::addChildCell);
    EXPECT_EQ(form.rowAt(10)->kind, CellKind::ButtonTableViewCell);

    form.addChildCell();
    expectShape(form, 1, 2);
    EXPECT_EQ(form.rowAt(10)->kind, CellKind::RemovableTableCell);
    EXPECT_EQ(form.rowAt(11)->kind, CellKind::ButtonTableViewCell);
}

TEST(FamilyFormEdits, UnmarryingDiscardsSpouseAndChildren)
{
    FamilyForm form;
    form.AddMarriedCellWithSender();
    form.addChildCell();
    form.addChildCell();
    // C = 3 now: spouse 8 and children 9, 10 and 11 all get names before the toggle is switched
    // off.
    for (std::int64_t slot = 8; slot <= 11; ++slot) {
        type(form, slot, "n" + std::to_string(slot));
    }
    form.AddMarriedCellWithSender();
    expectShape(form, 1, 0);
    EXPECT_EQ(form.kinvorraVal(), Slots(9));

    // Marrying again gives empty spouse and child slots: the discarded names do not come back.
    form.AddMarriedCellWithSender();
    expectShape(form, 1, 1);
    EXPECT_EQ(form.kinvorraVal(), Slots(11));
}

TEST(FamilyFormEdits, RemovingExtraRowsMovesLaterNamesUp)
{
    FamilyForm form;
    form.addSiblingCell();
    form.addSiblingCell();
    // S = 3, so sibling slots are 6, 7 and 8. The remove tag is the row number, and removing row 7
    // moves "Third" from 8 up to 7.
    type(form, 8, "third");
    form.removeCellWithSender(7);
    expectShape(form, 2, 0);
    EXPECT_EQ(form.kinvorraVal()[7], "Third");

    form.AddMarriedCellWithSender();
    form.addChildCell();
    form.addChildCell();  // S = 2, C = 3: extra child rows 11 and 12
    type(form, 12, "last");
    // Row 11 is the first extra child (married row 8, spouse 9, first child 10), so "Last" moves
    // up from 12.
    form.removeCellWithSender(11);
    expectShape(form, 2, 2);
    EXPECT_EQ(form.kinvorraVal()[11], "Last");
}

TEST(FamilyFormEdits, TagsOfRowsWithoutRemoveButtonChangeNothing)
{
    // S = 2, C = 2: extra sibling row 7, married row 8, spouse 9, first child 10, extra child 11,
    // button row 12.
    FamilyForm form;
    form.addSiblingCell();
    form.AddMarriedCellWithSender();
    form.addChildCell();
    for (std::int64_t slot : {0, 6, 7, 9, 10, 11}) {
        type(form, slot, "x" + std::to_string(slot));
    }
    const Slots before = form.kinvorraVal();
    // Only the removable rows 7 and 11 carry a remove button. Every other tag, including negative
    // ones and tags past the last row, must leave slots and counts untouched.
    for (std::int64_t tag : {-1, 0, 2, 6, 8, 9, 10, 12, 13, 1000}) {
        form.removeCellWithSender(tag);
        EXPECT_EQ(form.kinvorraVal(), before) << "tag " << tag;
        expectShape(form, 2, 2);
    }
}

TEST(FamilyFormEdits, AddingAChildWhileNotMarriedChangesNothing)
{
    FamilyForm form;
    // A child only exists under a spouse, so an unmarried form keeps C = 0.
    form.addChildCell();
    expectShape(form, 1, 0);
}

TEST(FamilyFormTyping, EveryChangeIsStoredAndTheEndOfEditingCapitalises)
{
    FamilyForm form;
    // The change is accepted (true) and stored as typed. The end of editing returns the
    // capitalised text to show and stores it as well.
    EXPECT_TRUE(form.shouldChangeCharactersInRange(0, "m"));
    EXPECT_EQ(form.kinvorraVal()[0], "m");
    EXPECT_EQ(form.textFieldDidEndEditing(0, "m"), "M");
    EXPECT_EQ(form.kinvorraVal()[0], "M");

    form.shouldChangeCharactersInRange(1, "mary ANN");
    EXPECT_EQ(form.kinvorraVal()[1], "mary ANN");  // stored as typed until editing ends
    EXPECT_EQ(form.textFieldDidEndEditing(1, "mary ANN"), "Mary Ann");
    EXPECT_EQ(form.kinvorraVal()[1], "Mary Ann");

    form.shouldChangeCharactersInRange(1, "");
    EXPECT_EQ(form.kinvorraVal()[1], "");
    // Empty text gives nothing back to show, but the slot still holds "".
    EXPECT_EQ(form.textFieldDidEndEditing(1, ""), std::nullopt);
    EXPECT_EQ(form.kinvorraVal()[1], "");
}

TEST(FamilyFormTyping, NamesAreKeptByteForByteAndIllFormedTextIsRepaired)
{
    FamilyForm form;
    // Typed names with multi-code-point sequences and marks are stored byte for byte. Capitalising
    // waits for the end of editing.
    const std::vector<std::string> names = {"\U0001F469\u200D\U0001F52C", "\u05D3\u05D5\u05B4\u05D3",
                                            "\u0645\u0631\u064A\u0645", "Zo\u0065\u0308"};
    for (const auto& name : names) {
        form.shouldChangeCharactersInRange(3, name);
        EXPECT_EQ(form.kinvorraVal()[3], name);
    }
    // Storing a change repairs ill-formed bytes: the stray byte becomes a replacement character.
    form.shouldChangeCharactersInRange(3, "Bo\xFF");
    EXPECT_EQ(form.kinvorraVal()[3], "Bo\uFFFD");
}

TEST(FamilyFormTyping, RowsWithoutTextAndUnknownTagsStoreNothing)
{
    FamilyForm form;
    form.AddMarriedCellWithSender();  // married row 7, button row 10
    // Married row 7, button row 10, launcher field 2 (which takes no typing) and tags outside 0 to
    // 10. Each accepts the change but stores nothing and gives nothing back to show.
    for (std::int64_t tag : {-1, 2, 7, 10, 11, 99}) {
        EXPECT_TRUE(form.shouldChangeCharactersInRange(tag, "x"));
        EXPECT_EQ(form.textFieldDidEndEditing(tag, "x"), std::nullopt);
        EXPECT_EQ(form.kinvorraVal(), Slots(11)) << "tag " << tag;
    }
}

// One rules case; typed fills slots from 0 upward, and every slot it does not reach stays empty.
struct RuleRow {
    const char* what;
    // Typed text indexed by slot; in a married family with S = 1 the spouse is slot 8.
    Slots typed;  // typed text by slot of a married family with S = 1 (spouse slot 8)
    bool married;
    std::optional<std::string> message;
};

TEST(FamilyFormRules, FirstBrokenRuleGivesItsAlert)
{
    // The rows fix the order of the rules: the name first, then grandfather before grandmother
    // (each needs the father), then the spouse when married. Blanks count as a name because they
    // are not empty.
    const std::vector<RuleRow> rows = {
        {"empty name", {"", "Dad", "", "", "", "", "", "", "Wife"}, true, "Name is Required"},
        {"grandfather without father",
         {"Me", "", "", "", "Gpa", ""},
         false,
         "Father is required,if grand father is filled"},
        {"grandmother without father",
         {"Me", "", "", "", "", "Gma"},
         false,
         "Father is required,if Grand Mother is filled"},
        {"both grandparents without father",
         {"Me", "", "", "", "Gpa", "Gma"},
         false,
         "Father is required,if grand father is filled"},
        {"married without spouse", {"Me", "Dad"}, true, "wife Name is required,if Married"},
        {"name and spouse both empty", {"", "Dad"}, true, "Name is Required"},
        {"blanks count as a name", {" "}, false, std::nullopt},
        {"only the name", {"Me"}, false, std::nullopt},
        {"married with spouse", {"Me", "", "", "", "", "", "", "", "Wife"}, true, std::nullopt},
        {"grandparents with father", {"Me", "Dad", "", "", "Gpa", "Gma"}, false, std::nullopt},
    };
    for (const auto& row : rows) {
        FamilyForm form;
        if (row.married) {
            form.AddMarriedCellWithSender();
        }
        for (std::size_t slot = 0; slot < row.typed.size(); ++slot) {
            // Only changes are sent, so the rules see raw, uncapitalised text.
            form.shouldChangeCharactersInRange(static_cast<std::int64_t>(slot), row.typed[slot]);
        }
        // validation gives the first alert; validaForm must agree with it in both directions.
        const auto alert = form.validation();
        if (row.message) {
            ASSERT_TRUE(alert) << row.what;
            // Rule alerts carry the title "Alert" and the button "ok".
            EXPECT_EQ(*alert, (Alert{"Alert", *row.message, "ok"})) << row.what;
            EXPECT_FALSE(form.validaForm()) << row.what;
        } else {
            EXPECT_EQ(alert, std::nullopt) << row.what;
            EXPECT_TRUE(form.validaForm()) << row.what;
        }
    }
}

TEST(FamilyFormRules, APassDoesNotCarryOverToTheNextTap)
{
    FamilyForm form;
    type(form, 0, "me");
    // A pass yields a ChartHandOver in the variant and sets the valid flag.
    ASSERT_TRUE(std::holds_alternative<ChartHandOver>(form.FormValidation()));
    EXPECT_TRUE(form.validaForm());
    form.shouldChangeCharactersInRange(0, "");
    // The flag is recomputed on each tap, so emptying the name turns the next result into an alert
    // and clears the flag.
    const auto result = form.FormValidation();
    ASSERT_TRUE(std::holds_alternative<Alert>(result));
    EXPECT_EQ(std::get<Alert>(result).message, "Name is Required");
    EXPECT_FALSE(form.validaForm());
}

TEST(FamilyFormHandOver, PassesCopiesOfExactlyTheFourValues)
{
    FamilyForm form;
    type(form, 0, "me");
    const auto first = std::get<ChartHandOver>(form.FormValidation());
    // The hand-over holds the slot vector, the father's-sibling list, S and C, in that order.
    EXPECT_EQ(first, (ChartHandOver{Slots{"Me", "", "", "", "", "", "", "", ""}, {}, 1, 0}));

    const FatherSiblingList uncles = {{"Tom", ""}, {"Ann", "", "Bob", "Cy"}};
    // The list that the father's-sibling form hands back is stored and passed on unchanged in the
    // hand-over.
    form.finishpassingWithArray(uncles);
    form.AddMarriedCellWithSender();
    type(form, 8, "wife");
    const auto second = std::get<ChartHandOver>(form.FormValidation());
    EXPECT_EQ(second.fatherSibling, uncles);
    EXPECT_EQ(second.sibling, 1);
    EXPECT_EQ(second.child, 1);
    EXPECT_EQ(second.kinvorraArr, form.kinvorraVal());

    // The hand-over holds copies: what the chart screen does with them leaves the form as it is.
    auto handed = std::get<ChartHandOver>(form.FormValidation());
    // The copy is changed in every way (element, size, nested element, clear); the form's own
    // values must stay as they were.
    handed.kinvorraArr[0] = "changed";
    handed.kinvorraArr.push_back("extra");
    handed.fatherSibling[1][0] = "changed";
    handed.fatherSibling.clear();
    EXPECT_EQ(form.kinvorraVal(), (Slots{"Me", "", "", "", "", "", "", "", "Wife", "", ""}));
    EXPECT_EQ(form.finalArraySibling(), (FatherSiblingList{{"Tom", ""}, {"Ann", "", "Bob", "Cy"}}));
}

TEST(FamilyFormFatherSiblings, FormOpensOnlyWithAFatherAndGetsTheCurrentList)
{
    FamilyForm form;
    // The father's-sibling form is refused while the father slot (1) is empty.
    const auto refused = form.fathersibling();
    ASSERT_TRUE(std::holds_alternative<Alert>(refused));
    EXPECT_EQ(std::get<Alert>(refused), (Alert{"Alert", "Father Name is Required", "ok"}));

    type(form, 1, "dad");
    form.finishpassingWithArray({{"Tom", ""}});
    // Once a father is named, the form opens with the list stored last.
    EXPECT_EQ(std::get<FatherSiblingList>(form.fathersibling()), (FatherSiblingList{{"Tom", ""}}));
}

TEST(FamilyFormFatherSiblings, LauncherTextCountsTheRecords)
{
    // The launcher shows the add text when the list is empty or its first record has no name.
    // Otherwise it counts every record, named or not, so the third case shows 3.
    const struct {
        FatherSiblingList list;
        std::string text;
    } rows[] = {
        {{}, "ADD Father's Sibling"},
        {{{"", ""}}, "ADD Father's Sibling"},
        {{{}}, "ADD Father's Sibling"},
        {{{"Tom", ""}}, "1 Father's Sibling Added"},
        {{{"Tom", ""}, {"", ""}, {"Ann", ""}}, "3 Father's Sibling Added"},
    };
    for (const auto& row : rows) {
        FamilyForm form;
        form.finishpassingWithArray(row.list);
        EXPECT_EQ(form.launcherText(), row.text);
        // Row 2 shows the launcher text in its field.
        EXPECT_EQ(form.rowAt(2)->text, row.text);
    }
}

TEST(FamilyFormRows, LayoutOfAMarriedFamilyWithExtraRows)
{
    // S = 2, C = 2, with a name in the first row and an empty extra sibling row.
    FamilyForm form;
    form.addSiblingCell();
    form.AddMarriedCellWithSender();
    form.addChildCell();
    type(form, 0, "me");
    // S + C + 9 = 2 + 2 + 9 = 13 rows.
    ASSERT_EQ(form.rowCount(), 13);

    struct Expect {
        std::int64_t row;
        CellKind kind;
        std::string placeholder;
        ButtonAction action;
        bool buttonHidden;
        std::optional<std::int64_t> buttonTag;
    };
    using K = CellKind;
    using A = ButtonAction;
    // Only removable rows carry a button tag, and it equals their row number, which
    // removeCellWithSender takes as the row to remove.
    const std::vector<Expect> rows = {
        {0, K::TableViewCell, "Name", A::None, true, {}},
        {1, K::TableViewCell, "Father Name", A::None, true, {}},
        {2, K::TableViewCell, "", A::fathersibling, false, {}},
        {3, K::TableViewCell, "Mother Name", A::None, true, {}},
        {4, K::TableViewCell, "Grand Father Name", A::None, true, {}},
        {5, K::TableViewCell, "Grand Mother Name", A::None, true, {}},
        {6, K::TableViewCell, "Your Brother/Sister Name", A::addSiblingCell, false, {}},
        {7, K::RemovableTableCell, "Your Brother/Sister Name", A::removeCellWithSender, false, 7},
        {8, K::TableMarriedCell, "", A::AddMarriedCellWithSender, false, {}},
        {9, K::TableViewCell, "Wife/Husband Name", A::None, true, {}},
        {10, K::TableViewCell, "Child Name", A::addChildCell, false, {}},
        {11, K::RemovableTableCell, "Child Name", A::removeCellWithSender, false, 11},
        {12, K::ButtonTableViewCell, "", A::FormValidation, false, {}},
    };
    for (const auto& e : rows) {
        const auto row = form.rowAt(e.row);
        ASSERT_TRUE(row) << e.row;
        EXPECT_EQ(row->kind, e.kind) << e.row;
        EXPECT_EQ(row->placeholder, e.placeholder) << e.row;
        EXPECT_EQ(row->action, e.action) << e.row;
        EXPECT_EQ(row->buttonHidden, e.buttonHidden) << e.row;
        EXPECT_EQ(row->buttonTag, e.buttonTag) << e.row;
        // Only plain and removable rows have a field.
        EXPECT_EQ(row->hasField, e.kind == K::TableViewCell || e.kind == K::RemovableTableCell) << e.row;
        if (row->hasField) {
            // A field's tag is its row, which is the slot that typing writes to.
            EXPECT_EQ(row->fieldTag, e.row);
            // Row 2 shows the launcher text but takes no typing.
            EXPECT_EQ(row->takesTyping, e.row != 2) << e.row;
            EXPECT_EQ(row->placeholderBlue, e.row == 0) << e.row;
        }
    }
    EXPECT_EQ(form.rowAt(0)->text, "Me");
    EXPECT_EQ(form.rowAt(7)->text, "");
    // The toggle shows check1 while married; this form's married row has no label.
    EXPECT_EQ(form.rowAt(8)->toggleImage, "check1");
    EXPECT_EQ(form.rowAt(8)->label, std::nullopt);
    EXPECT_TRUE(form.rowAt(2)->selectionStyleNone);
    EXPECT_TRUE(form.rowAt(12)->selectionStyleNone);
    EXPECT_FALSE(form.rowAt(0)->selectionStyleNone);
    // Rows past the end and negative rows give nothing.
    EXPECT_EQ(form.rowAt(13), std::nullopt);
    EXPECT_EQ(form.rowAt(-1), std::nullopt);

    form.AddMarriedCellWithSender();
    // Switching the toggle off shows uncheck1.
    EXPECT_EQ(form.rowAt(8)->toggleImage, "uncheck1");
    EXPECT_EQ(reuseIdentifier(form.rowAt(8)->kind), "TableMarriedCell");
}

}  // namespace
}  // namespace entry
