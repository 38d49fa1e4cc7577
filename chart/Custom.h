#pragma once
#include "platform/TableView.h"

// The options menu's row: its text label shows the command.
class custom : public ui::TableViewCell {
    Q_OBJECT
public:
    custom();
};
