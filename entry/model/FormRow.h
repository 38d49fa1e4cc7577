#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace entry {

// The four cell kinds of the two forms; each is dequeued under its reuse identifier.
enum class CellKind {
    TableViewCell,  // txtFieldValue and btnExpendCell
    RemovableTableCell,  // RemoveCell and txtFieldVal
    TableMarriedCell,  // MarriedText and areYouMarried
    ButtonTableViewCell,  // btnGetTree
};

// "tableViewCell", "RemovableTableCell", "TableMarriedCell" or "ButtonTableViewCell".
std::string_view reuseIdentifier(CellKind kind);

// The operation of the row's own form that its button performs on touch-up-inside. Both forms
// have an AddMarriedCellWithSender and a removeCellWithSender; the row's form tells which.
enum class ButtonAction {
    None,
    AddMarriedCellWithSender,
    removeCellWithSender,
    // family form only
    fathersibling,
    addSiblingCell,
    addChildCell,
    FormValidation,
    // father's-siblings form only
    AddSiblingCellWithSender,
    addChildCellWithSender,
    ChildremoveCellWithSender,
};

// Everything a row builder needs to configure one cell, so that the screen draws the row from
// data alone. Every member is meant to be applied on every configuration: a reused cell then
// keeps nothing from the row it showed before.
struct FormRow {
    CellKind kind = CellKind::TableViewCell;

    // The text field (txtFieldValue or txtFieldVal); rows of the married and button kinds have none.
    bool hasField = false;
    std::int64_t fieldTag = 0;
    std::string text;  // what the field shows
    std::string placeholder;  // shown while the field is empty; "" for none
    bool placeholderBlue = false;  // the placeholder is drawn in the platform's blue
    bool takesTyping = false;  // false also means the field takes no touches at all

    // The row's button: btnExpendCell, RemoveCell, areYouMarried or btnGetTree by the kind.
    bool buttonHidden = false;
    std::optional<std::int64_t> buttonTag;  // nullopt: the builder leaves the tag alone
    ButtonAction action = ButtonAction::None;

    // Married rows: the toggle's picture for the normal state ("check1" or "uncheck1") and the
    // label's text (nullopt keeps the cell's own text).
    std::string toggleImage;
    std::optional<std::string> label;

    bool selectionStyleNone = false;

    friend bool operator==(const FormRow&, const FormRow&) = default;
};

}  // namespace entry
