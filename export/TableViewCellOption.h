#pragma once
#include "platform/TableView.h"

#include <memory>

namespace Ui {
class TableViewCellOption;
}

// One row of the export menu: its text label shows the entry.
class TableViewCellOption : public ui::TableViewCell {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "CellOption";

    explicit TableViewCellOption(QWidget* parent = nullptr);
    ~TableViewCellOption() override;

    // Makes the cell's form known under its reuse identifier; safe to call more than once.
    static void registerNib();

private:
    std::unique_ptr<Ui::TableViewCellOption> m_ui;
};
