#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "entry/model/Alert.h"
#include "entry/model/FamilyTypes.h"
#include "entry/model/FormRow.h"

namespace entry {

// The family form's model: the family slot list with one entry per table row, the brother/sister
// row count S (`sibling`) and the child row count C (`child`), the father's-sibling list, and
// the rules checked before the chart is built.
//
// Slots: 0 the user, 1 father, 2 the father's-siblings row, 3 mother, 4 father's father,
// 5 father's mother, 6 to S+5 brothers and sisters, S+6 the married row, then while married
// S+7 the spouse and S+8 to S+7+C the children, and last the button row. Slots 2, S+6 and the
// last one never hold text. A text field's tag is the index of its slot.
//
// Every edit keeps these invariants, whatever tags or texts it is given: the list has S+8
// entries while C = 0 and S+C+9 while married, S >= 1, C >= 0, and the three rows without text
// keep "". An edit or text whose tag names no suitable row changes nothing. After each edit the
// screen reloads its whole table from rowAt().
class FamilyForm {
public:
    FamilyForm();

    const std::vector<std::string>& kinvorraVal() const { return m_kinvorraVal; }
    std::int64_t sibling() const { return m_sibling; }
    std::int64_t child() const { return m_child; }
    bool validaForm() const { return m_validaForm; }
    const FatherSiblingList& finalArraySibling() const { return m_finalArraySibling; }

    // --- Row edits -------------------------------------------------------------------------
    // One more brother/sister slot, inserted directly before the married row.
    void addSiblingCell();
    // One more child slot at the end of the children. Only the married family has a first-child
    // row carrying this action, so while not married it changes nothing.
    void addChildCell();
    // Marks the family married (empty spouse and first-child slots) or not married (the spouse
    // and every child are discarded). The sender is not used.
    void AddMarriedCellWithSender(std::int64_t senderTag = 0);
    // Removes the extra brother/sister or extra child row whose index is the sender's tag. Any
    // other tag (the first brother/sister, spouse or first-child row, the fixed rows, an index
    // outside the list) changes nothing, since removing such a row would break the slot layout.
    void removeCellWithSender(std::int64_t senderTag);

    // --- Typing ----------------------------------------------------------------------------
    // The screen's field reports each change with the whole text it will show afterwards: our
    // line edits hand over the new text rather than a range of UTF-16 code units, so the model
    // never has to map platform ranges onto UTF-8 and cannot be given a range outside the text.
    // The text is stored byte for byte in slot `tag` (ill-formed UTF-8 is replaced, see
    // validUtf8) when `tag` is a slot that takes typing. Every change is allowed: returns true.
    bool shouldChangeCharactersInRange(std::int64_t tag, std::string_view newText);
    // The end of editing: when slot `tag` takes typing and is not "", the field's text is
    // capitalised and stored; the result is the text to write back into the field. Otherwise
    // nothing happens and the result is empty.
    std::optional<std::string> textFieldDidEndEditing(std::int64_t tag, std::string_view fieldText);
    // Whether slot `tag` is one that a text field may write: it exists and is not the
    // father's-siblings row, the married row or the button row.
    bool isTextSlot(std::int64_t tag) const;

    // --- Rules and hand-over ----------------------------------------------------------------
    // Checks the rules in order and returns the alert of the first one that fails (validaForm
    // false), or nothing when all hold (validaForm true).
    std::optional<Alert> validation();
    // The button row's action: the alert of the failed rule, or the values for a new chart screen.
    std::variant<Alert, ChartHandOver> FormValidation();
    // Copies of the four values a chart screen receives.
    ChartHandOver handOver() const;
    // The father's-siblings row's action: "Father Name is Required" while the father's slot is
    // empty, otherwise a copy of the list to hand to a new father's-siblings form.
    std::variant<Alert, FatherSiblingList> fathersibling(std::int64_t senderTag = 0) const;
    // The father's-siblings form's hand-back.
    void finishpassingWithArray(FatherSiblingList list);

    // --- Row layout -------------------------------------------------------------------------
    // The father's-siblings row's text: "ADD Father's Sibling" or "<n> Father's Sibling Added".
    std::string launcherText() const;
    std::int64_t rowCount() const { return static_cast<std::int64_t>(m_kinvorraVal.size()); }
    // The configuration of row `row`, or nothing for a row outside the table.
    std::optional<FormRow> rowAt(std::int64_t row) const;

private:
    std::int64_t marriedRow() const { return m_sibling + 6; }
    std::int64_t buttonRow() const { return rowCount() - 1; }

    std::int64_t m_sibling = 1;
    std::int64_t m_child = 0;
    bool m_validaForm = false;
    FatherSiblingList m_finalArraySibling;
    std::vector<std::string> m_kinvorraVal;
};

}  // namespace entry
