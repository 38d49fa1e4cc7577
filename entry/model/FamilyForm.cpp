/*
 * Keeps the family form's slot list in step with its table. The row edits insert or erase slots
 * around the married row and the button row and adjust the sibling and child counts, so the
 * header's index rules hold after each call. Typing writes a slot through isTextSlot, and the end
 * of editing capitalises it. validation decides whether the button row hands over the slots or
 * shows an alert. rowAt turns the current counts into each row's kind, placeholder, tags and
 * action, and the screen reloads from it after every edit.
 */
#include "entry/model/FamilyForm.h"

#include <iterator>
#include <utility>

#include "entry/model/Capitalized.h"

namespace entry {
namespace {

Alert formAlert(std::string message)
{
    return Alert{"Alert", std::move(message), "ok"};
}

// Placeholder by slot index. For example, with S = 2, rows 6 and 7 are brothers and sisters, row 9
// is the spouse and rows from 10 on are children. rowAt returns before calling this for row 2, the
// married row and the button row.
std::string placeholderFor(std::int64_t row, std::int64_t sibling)
{
    switch (row) {
    case 0:
        return "Name";
    case 1:
        return "Father Name";
    case 3:
        return "Mother Name";
    case 4:
        return "Grand Father Name";
    case 5:
        return "Grand Mother Name";
    default:
        break;
    }
    if (row >= 6 && row <= sibling + 5) {
        return "Your Brother/Sister Name";
    }
    if (row == sibling + 7) {
        return "Wife/Husband Name";
    }
    return "Child Name";
}

}  // namespace

FamilyForm::FamilyForm() : m_kinvorraVal(9) {}

void FamilyForm::addSiblingCell()
{
    // Inserting at the married row's index puts the new slot right after the last brother or
    // sister. For example, with S = 1 the insert is at 7, the married row moves to 8 and the list
    // grows from 9 to 10 entries.
    m_kinvorraVal.insert(m_kinvorraVal.begin() + marriedRow(), std::string());
    ++m_sibling;
}

void FamilyForm::addChildCell()
{
    if (m_child < 1) {
        return;
    }
    // The new entry is the button row's; the former button row's empty slot is the new child's.
    m_kinvorraVal.emplace_back();
    ++m_child;
}

void FamilyForm::AddMarriedCellWithSender(std::int64_t /*senderTag*/)
{
    if (m_child == 0) {
        m_child = 1;
        // Spouse and first child, both before the button row's slot.
        m_kinvorraVal.insert(m_kinvorraVal.end() - 1, 2, std::string());
        return;
    }
    // Erases the spouse and all C children in one step. For example, S = 1 and C = 2 removes slots
    // 8 to 10, which leaves the 9 entries of an unmarried form.
    const auto spouse = m_kinvorraVal.begin() + (m_sibling + 7);
    m_kinvorraVal.erase(spouse, spouse + 1 + m_child);
    m_child = 0;
}

void FamilyForm::removeCellWithSender(std::int64_t senderTag)
{
    // Only row 6 (the first brother or sister), the spouse at S+7 and the first child at S+8 are
    // excluded. For example, with S = 2 the only removable sibling tag is 7.
    const bool extraSibling = senderTag >= 7 && senderTag <= m_sibling + 5;
    const bool extraChild =
        m_child >= 2 && senderTag >= m_sibling + 9 && senderTag <= m_sibling + 7 + m_child;
    if (!extraSibling && !extraChild) {
        return;
    }
    // Children sit after the married row, so the side of it the tag falls on decides which count
    // drops.
    if (senderTag > marriedRow()) {
        --m_child;
    } else {
        --m_sibling;
    }
    m_kinvorraVal.erase(m_kinvorraVal.begin() + senderTag);
}

bool FamilyForm::isTextSlot(std::int64_t tag) const
{
    return tag >= 0 && tag < buttonRow() && tag != 2 && tag != marriedRow();
}

bool FamilyForm::shouldChangeCharactersInRange(std::int64_t tag, std::string_view newText)
{
    if (isTextSlot(tag)) {
        m_kinvorraVal[static_cast<std::size_t>(tag)] = validUtf8(newText);
    }
    return true;
}

std::optional<std::string> FamilyForm::textFieldDidEndEditing(std::int64_t tag, std::string_view fieldText)
{
    // The stored slot decides, not fieldText. A slot whose typing left it "" stays "", and the
    // field gets nothing back.
    if (!isTextSlot(tag) || m_kinvorraVal[static_cast<std::size_t>(tag)].empty()) {
        return std::nullopt;
    }
    std::string text = capitalized(fieldText);
    m_kinvorraVal[static_cast<std::size_t>(tag)] = text;
    return text;
}

std::optional<Alert> FamilyForm::validation()
{
    // Each run starts afresh, so an earlier pass never carries over to this tap.
    m_validaForm = false;
    const auto& slots = m_kinvorraVal;
    if (slots[0].empty()) {
        return formAlert("Name is Required");
    }
    if (slots[1].empty() && !slots[4].empty()) {
        return formAlert("Father is required,if grand father is filled");
    }
    if (slots[1].empty() && !slots[5].empty()) {
        return formAlert("Father is required,if Grand Mother is filled");
    }
    // Slot S+7 is the spouse only while married, hence the C >= 1 guard.
    if (m_child >= 1 && slots[static_cast<std::size_t>(m_sibling + 7)].empty()) {
        return formAlert("wife Name is required,if Married");
    }
    m_validaForm = true;
    return std::nullopt;
}

std::variant<Alert, ChartHandOver> FamilyForm::FormValidation()
{
    if (auto alert = validation()) {
        return *std::move(alert);
    }
    return handOver();
}

ChartHandOver FamilyForm::handOver() const
{
    return ChartHandOver{m_kinvorraVal, m_finalArraySibling, m_sibling, m_child};
}

std::variant<Alert, FatherSiblingList> FamilyForm::fathersibling(std::int64_t /*senderTag*/) const
{
    if (m_kinvorraVal[1].empty()) {
        return formAlert("Father Name is Required");
    }
    return m_finalArraySibling;
}

void FamilyForm::finishpassingWithArray(FatherSiblingList list)
{
    m_finalArraySibling = std::move(list);
}

std::string FamilyForm::launcherText() const
{
    const std::size_t n = m_finalArraySibling.size();
    // A record without entries counts as one without a name.
    const bool onlyUnnamed = n == 1 && (m_finalArraySibling[0].empty() || m_finalArraySibling[0][0].empty());
    if (n == 0 || onlyUnnamed) {
        return "ADD Father's Sibling";
    }
    // For example, two records give "2 Father's Sibling Added".
    return std::to_string(n) + " Father's Sibling Added";
}

std::optional<FormRow> FamilyForm::rowAt(std::int64_t r) const
{
    if (r < 0 || r >= rowCount()) {
        return std::nullopt;
    }
    FormRow row;
    if (r == marriedRow()) {
        row.kind = CellKind::TableMarriedCell;
        // Checked exactly while C >= 1, which is the state AddMarriedCellWithSender switches.
        row.toggleImage = m_child >= 1 ? "check1" : "uncheck1";
        row.action = ButtonAction::AddMarriedCellWithSender;
        row.selectionStyleNone = true;
        return row;
    }
    if (r == buttonRow()) {
        row.kind = CellKind::ButtonTableViewCell;
        row.action = ButtonAction::FormValidation;
        row.selectionStyleNone = true;
        return row;
    }

    row.hasField = true;
    row.fieldTag = r;
    row.takesTyping = true;
    row.text = m_kinvorraVal[static_cast<std::size_t>(r)];

    // Row 2 shows the launcher caption rather than its stored slot, which stays "" and takes no
    // typing. Its button opens the father's-siblings form.
    if (r == 2) {
        row.text = launcherText();
        row.takesTyping = false;
        row.action = ButtonAction::fathersibling;
        row.selectionStyleNone = true;
        return row;
    }

    row.placeholder = placeholderFor(r, m_sibling);
    row.placeholderBlue = r == 0;
    const bool extraSibling = r >= 7 && r <= m_sibling + 5;
    // The button row was handled above, so r >= S+9 here can only be a child after the first.
    const bool extraChild = m_child >= 2 && r >= m_sibling + 9;
    if (extraSibling || extraChild) {
        row.kind = CellKind::RemovableTableCell;
        row.buttonTag = r;
        row.action = ButtonAction::removeCellWithSender;
    } else if (r == 6) {
        row.action = ButtonAction::addSiblingCell;
    } else if (m_child >= 1 && r == m_sibling + 8) {
        row.action = ButtonAction::addChildCell;
    } else {
        // The user, father, mother, grandparent and spouse rows have no button.
        row.buttonHidden = true;
    }
    return row;
}

}  // namespace entry
