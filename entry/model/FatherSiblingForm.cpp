/*
 * Edits the father's-sibling records, one table section each, and hands the finished list back to
 * the family form. load copies a handed-over list in and sets Nofathersib, which limits the
 * sections rowAt shows. Each button's tag encodes both its action and its record, and the handlers
 * decode and range-check it before touching anything. textFieldDidEndEditing stores capitalised
 * names by field tag. didTapDoneBtn runs valid, then copies the records up to the last open one
 * into FinalFatherSib; didTapCancel returns that list instead.
 */
#include "entry/model/FatherSiblingForm.h"

#include <algorithm>
#include <utility>

#include "entry/model/Capitalized.h"

namespace entry {
namespace {

Alert limitAlert(std::string message)
{
    return Alert{"Alert", std::move(message), "OK"};
}
Alert ruleAlert(std::string message)
{
    return Alert{"Alert", std::move(message), "ok"};
}

// The record that `tag` selects as base + s with s from `first` to 3, if any.
std::optional<std::int64_t> recordFromTag(std::int64_t tag, std::int64_t base, std::int64_t first)
{
    // Compared before subtracting, so that no tag, however far out, overflows.
    if (tag < base + first || tag >= base + FatherSiblingForm::kRecords) {
        return std::nullopt;
    }
    // For example, with base 500 and first 1, tag 502 selects record 2, while tag 500 selects
    // none.
    return tag - base;
}

// Pads or trims a handed-over record to a layout rowAt can draw. {"Ann"} becomes {"Ann", ""}, and
// a married record of three entries gets an empty first-child slot.
void bringIntoShape(FatherSiblingRecord& record)
{
    if (record.size() < 2) {
        record.resize(2);
    } else if (record.size() == 3) {
        record.emplace_back();
    } else if (record.size() > FatherSiblingForm::kMaxEntries) {
        record.resize(FatherSiblingForm::kMaxEntries);
    }
}

// Returned by record() for an index outside the records, so callers always receive a reference.
const FatherSiblingRecord kNoRecord;

}  // namespace

FatherSiblingForm::FatherSiblingForm()
{
    // Only the first record starts with entries: an empty name and the married row.
    m_records[0] = {"", ""};
}

const FatherSiblingRecord& FatherSiblingForm::record(std::int64_t s) const
{
    if (s < 0 || s >= kRecords) {
        return kNoRecord;
    }
    return m_records[static_cast<std::size_t>(s)];
}

void FatherSiblingForm::load()
{
    // An empty list leaves the form as it was constructed.
    if (m_FinalFatherSib.empty()) {
        return;
    }
    const std::int64_t count =
        std::min<std::int64_t>(static_cast<std::int64_t>(m_FinalFatherSib.size()), kRecords);
    for (std::int64_t k = 0; k < kRecords; ++k) {
        if (k < count) {
            at(k) = m_FinalFatherSib[static_cast<std::size_t>(k)];
            bringIntoShape(at(k));
        } else {
            // Records beyond the handed-over list are cleared.
            at(k).clear();
        }
    }
    m_Nofathersib = count;
}

std::optional<Alert> FatherSiblingForm::AddSiblingCellWithSender(std::int64_t tag)
{
    // Only the first record's name row carries this tag (151 + 0).
    if (tag != 151) {
        return std::nullopt;
    }
    // Opens the first record after record 0 that isOpen reports closed. When none is closed, the
    // limit alert is returned and nothing changes.
    for (std::int64_t s = 1; s < kRecords; ++s) {
        if (!isOpen(s)) {
            at(s) = {"", ""};
            ++m_Nofathersib;
            return std::nullopt;
        }
    }
    return limitAlert("The maximum limit of father sibling 4");
}

void FatherSiblingForm::removeCellWithSender(std::int64_t tag)
{
    const auto s = recordFromTag(tag, 500, 1);
    // A closed record has no remove button; dropping it would leave Nofathersib out of step.
    if (!s || !isOpen(*s)) {
        return;
    }
    // Later records move down one place and the last one is cleared. For example, tag 502 moves
    // record 3 into record 2.
    for (std::int64_t k = *s; k + 1 < kRecords; ++k) {
        at(k) = std::move(at(k + 1));
    }
    at(kRecords - 1).clear();
    --m_Nofathersib;
}

void FatherSiblingForm::AddMarriedCellWithSender(std::int64_t tag)
{
    const auto s = recordFromTag(tag, 800, 0);
    if (!s || !isOpen(*s)) {
        return;
    }
    FatherSiblingRecord& record = at(*s);
    // Two entries (unmarried) become four: the spouse at 2 and the first child at 3. Any longer
    // record drops back to its name and married row, losing the spouse and every child.
    if (record.size() == 2) {
        record.insert(record.begin() + 2, std::string());
        record.emplace_back();
    } else {
        record.resize(2);
    }
}

std::optional<Alert> FatherSiblingForm::addChildCellWithSender(std::int64_t tag)
{
    const auto s = recordFromTag(tag, 1000, 0);
    // Only a married record has a first-child row with this button; growing an unmarried one
    // would give it three entries.
    if (!s || at(*s).size() < 4) {
        return std::nullopt;
    }
    FatherSiblingRecord& record = at(*s);
    // A record already at kMaxEntries gets the alert and stays as it is.
    if (record.size() >= kMaxEntries) {
        return limitAlert("Maximum child limit 4");
    }
    record.emplace_back();
    return std::nullopt;
}

void FatherSiblingForm::ChildremoveCellWithSender(std::int64_t tag)
{
    // Integer division truncating toward zero, so negative tags never select a record.
    const std::int64_t q = tag / 12;
    // rowAt gives a further child the tag (s + 1) * 1200 + r, so q is (s + 1) * 100 and i is r.
    // For example, record 1, entry 5 gives tag 2405, q = 200 and i = 5.
    const std::int64_t i = tag % 12;
    if (q != 100 && q != 200 && q != 300 && q != 400) {
        return;
    }
    FatherSiblingRecord& record = at(q / 100 - 1);
    // Remove buttons sit on the further children only; the name, married row, spouse and first
    // child are never removed one by one.
    if (i < 4 || i >= static_cast<std::int64_t>(record.size())) {
        return;
    }
    record.erase(record.begin() + i);
}

bool FatherSiblingForm::textFieldDidEndEditing(std::int64_t tag, std::int64_t section, std::string_view text)
{
    if (section < 0 || section >= kRecords) {
        return false;
    }
    FatherSiblingRecord& record = at(section);
    // Field tags are r + (s + 1) * 10. For example, section 1 with tag 23 gives entry 3, the first
    // child.
    const std::int64_t base = (section + 1) * 10;
    if (tag < base) {
        return false;
    }
    const std::int64_t i = tag - base;
    // Entry 1 is the married row and never holds text. A tag past the record's entries is refused.
    if (i == 1 || i >= static_cast<std::int64_t>(record.size())) {
        return false;
    }
    record[static_cast<std::size_t>(i)] = capitalized(text);
    return true;
}

std::optional<Alert> FatherSiblingForm::valid()
{
    for (const FatherSiblingRecord& record : m_records) {
        // Records with fewer than two entries are skipped.
        if (record.size() < 2) {
            continue;
        }
        if (record[0].empty()) {
            return ruleAlert("Name is Required");
        }
        // A spouse is required only once the first child has a name.
        if (record.size() >= 4 && !record[3].empty() && record[2].empty()) {
            return ruleAlert("Wife Name is Required");
        }
    }
    // Set only when every record passes. A failed run leaves the flag as it was.
    m_validate = true;
    return std::nullopt;
}

std::variant<Alert, FatherSiblingList> FatherSiblingForm::didTapDoneBtn()
{
    if (auto alert = valid()) {
        return *std::move(alert);
    }
    std::int64_t last = 0;
    // Record 0 is always included, since last starts there.
    for (std::int64_t s = 0; s < kRecords; ++s) {
        if (isOpen(s)) {
            last = s;
        }
    }
    m_FinalFatherSib.assign(m_records.begin(), m_records.begin() + last + 1);
    return m_FinalFatherSib;
}

FatherSiblingList FatherSiblingForm::didTapCancel()
{
    // Without a name in the first record, cancelling discards the list. Otherwise the list from
    // the last load or Done is returned unchanged.
    if (m_records[0].empty() || m_records[0][0].empty()) {
        m_FinalFatherSib.clear();
    }
    return m_FinalFatherSib;
}

std::int64_t FatherSiblingForm::numberOfRowsInSection(std::int64_t section) const
{
    // A section outside 1 to kRecords - 1 falls back to record 0.
    const std::int64_t s = section >= 1 && section < kRecords ? section : 0;
    return static_cast<std::int64_t>(m_records[static_cast<std::size_t>(s)].size());
}

std::optional<FormRow> FatherSiblingForm::rowAt(std::int64_t s, std::int64_t r) const
{
    // Sections from Nofathersib on are not shown, whatever entries they hold.
    if (s < 0 || s >= m_Nofathersib || r < 0 || r >= numberOfRowsInSection(s)) {
        return std::nullopt;
    }
    const FatherSiblingRecord& record = m_records[static_cast<std::size_t>(s)];
    FormRow row;
    if (r == 1) {
        row.kind = CellKind::TableMarriedCell;
        row.label = "Married ?";
        // Checked once the record has a spouse entry.
        row.toggleImage = record.size() >= 3 ? "check1" : "uncheck1";
        row.buttonTag = 800 + s;
        row.action = ButtonAction::AddMarriedCellWithSender;
        row.selectionStyleNone = true;
        return row;
    }

    row.hasField = true;
    row.fieldTag = r + (s + 1) * 10;
    row.text = record[static_cast<std::size_t>(r)];
    row.takesTyping = true;
    if (r == 0 && s == 0) {
        row.placeholder = "ADD UNCLE/AUNT Name";
        // The first record's name row adds further records instead of removing itself.
        row.buttonTag = 151 + s;
        row.action = ButtonAction::AddSiblingCellWithSender;
    } else if (r == 0) {
        row.kind = CellKind::RemovableTableCell;
        row.placeholder = "UNCLE/AUNT Name";
        row.buttonTag = 500 + s;
        row.action = ButtonAction::removeCellWithSender;
    } else if (r == 2) {
        row.placeholder = "UNCLE/AUNT Name";
        row.buttonHidden = true;
    } else if (r == 3) {
        row.placeholder = "Your Cousin Name";
        row.buttonTag = 1000 + s;
        row.action = ButtonAction::addChildCellWithSender;
    } else {
        row.kind = CellKind::RemovableTableCell;
        row.placeholder = "Cousin  Name";
        // Encodes both the record and the entry, which ChildremoveCellWithSender splits apart by
        // dividing by twelve.
        row.buttonTag = (s + 1) * 1200 + r;
        row.action = ButtonAction::ChildremoveCellWithSender;
    }
    return row;
}

}  // namespace entry
