/*
 * Maps each cell kind to the identifier its cells are registered and dequeued under.
 */
#include "entry/model/FormRow.h"

namespace entry {

std::string_view reuseIdentifier(CellKind kind)
{
    switch (kind) {
    case CellKind::TableViewCell:
        return "tableViewCell";
    case CellKind::RemovableTableCell:
        return "RemovableTableCell";
    case CellKind::TableMarriedCell:
        return "TableMarriedCell";
    case CellKind::ButtonTableViewCell:
        return "ButtonTableViewCell";
    }
    // Reached only for a value outside the four enumerators, since every case returns.
    return "tableViewCell";
}

}  // namespace entry
