#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "entry/model/Alert.h"
#include "entry/model/FamilyTypes.h"
#include "entry/model/FormRow.h"

namespace entry {

// The father's-siblings form's model: four father's-sibling records, one per table section,
// of which records 0 to Nofathersib - 1 are open (two entries, or four to seven when married)
// and the rest closed (empty). Record 0 is always open.
//
// Row buttons report their tags; each edit decodes its record from its own tag set and ignores
// every other tag, so a reused button that carries several actions changes the records only
// through the right one:
//   AddSiblingCellWithSender    151              (record 0's name row)
//   removeCellWithSender        500 + s          (s = 1 to 3)
//   AddMarriedCellWithSender    800 + s
//   addChildCellWithSender      1000 + s         (first-child row)
//   ChildremoveCellWithSender   (s + 1) * 1200 + r, r = 4 to 6
//   text field                  r + (s + 1) * 10
// An edit that would leave a record with one or three entries, a closed record between open
// ones, or a record without its name row is refused, so no sequence of taps can break the
// invariants above. After each button edit the screen reloads its table from rowAt().
class FatherSiblingForm {
public:
    static constexpr std::int64_t kRecords = 4;
    static constexpr std::size_t kMaxEntries = 7;  // name, married row, spouse, four children

    FatherSiblingForm();

    // Record s (0 to 3); an empty record for any other index.
    const FatherSiblingRecord& record(std::int64_t s) const;
    const FatherSiblingRecord& siblingVal() const { return m_records[0]; }
    const FatherSiblingRecord& siblingVal1() const { return m_records[1]; }
    const FatherSiblingRecord& siblingVal2() const { return m_records[2]; }
    const FatherSiblingRecord& siblingVal3() const { return m_records[3]; }
    std::int64_t Nofathersib() const { return m_Nofathersib; }
    bool validate() const { return m_validate; }
    // The section of the last selected row; selecting a row does nothing else.
    std::int64_t selectedSection() const { return m_selectedSection; }
    void didSelectRowAtIndexPath(std::int64_t section) { m_selectedSection = section; }

    // The list handed in by the family form, and later the list handed back.
    const FatherSiblingList& FinalFatherSib() const { return m_FinalFatherSib; }
    void setFinalFatherSib(FatherSiblingList list) { m_FinalFatherSib = std::move(list); }

    // Loads the handed-in list into the records (each time the form is about to be shown). An
    // empty list leaves the records as they are. Otherwise the first four records are loaded,
    // every later record is closed, and a record of a shape this form never produces is brought
    // into shape: no entries or one gives an unmarried record, three gain an empty first child,
    // and children past the fourth are left out.
    void load();

    // --- Button edits; each returns the alert to show, if any -----------------------------------
    // Opens the first closed record; "The maximum limit of father sibling 4" when all are open.
    std::optional<Alert> AddSiblingCellWithSender(std::int64_t tag);
    // Drops open record 1, 2 or 3; the open records after it move down one place.
    void removeCellWithSender(std::int64_t tag);
    // Marks an open record married (empty spouse and first child) or unmarried (spouse and
    // children discarded).
    void AddMarriedCellWithSender(std::int64_t tag);
    // Adds an empty child to a married record; "Maximum child limit 4" when it has four.
    std::optional<Alert> addChildCellWithSender(std::int64_t tag);
    // Removes the further child (entry 4 to 6) that the tag names, when it exists.
    void ChildremoveCellWithSender(std::int64_t tag);

    // --- Typing -------------------------------------------------------------------------------
    // The end of editing of the field with tag `tag` in section `section` (negative when the
    // field's row has no index path): stores the capitalised text in the entry the tag names and
    // returns true, after which the screen reloads its table. Returns false and stores nothing
    // when the section is not 0 to 3 or the entry does not exist in the record (or is the married
    // row's entry, which has no field). An empty field stores "".
    bool textFieldDidEndEditing(std::int64_t tag, std::int64_t section, std::string_view text);

    // --- Rules, Done and Cancel -------------------------------------------------------------------
    // Checks the open records in order; returns the alert of the first failure, or nothing and
    // sets `validate` when every record passes. `validate` is never set back to false.
    std::optional<Alert> valid();
    // Done: the alert of the failed rule (the form stays open), or the list to hand back through
    // finishpassingWithArray, which also becomes FinalFatherSib. Done goes by the outcome of this
    // check alone, so a list with a nameless record is never handed back.
    std::variant<Alert, FatherSiblingList> didTapDoneBtn();
    // Cancel: the list handed in, or an empty list when record 0's name is "".
    FatherSiblingList didTapCancel();

    // --- Table layout -------------------------------------------------------------------------
    std::int64_t numberOfSections() const { return m_Nofathersib; }
    // Record s's entry count for s = 1 to 3, record 0's for any other section.
    std::int64_t numberOfRowsInSection(std::int64_t section) const;
    // The configuration of row `row` of section `section`, or nothing outside the table.
    std::optional<FormRow> rowAt(std::int64_t section, std::int64_t row) const;

private:
    FatherSiblingRecord& at(std::int64_t s) { return m_records[static_cast<std::size_t>(s)]; }
    bool isOpen(std::int64_t s) const { return !m_records[static_cast<std::size_t>(s)].empty(); }

    std::array<FatherSiblingRecord, kRecords> m_records;
    std::int64_t m_Nofathersib = 1;
    FatherSiblingList m_FinalFatherSib;
    bool m_validate = false;
    std::int64_t m_selectedSection = 0;
};

}  // namespace entry
