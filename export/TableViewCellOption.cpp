#include "export/TableViewCellOption.h"

#include "ui_TableViewCellOption.h"

TableViewCellOption::TableViewCellOption(QWidget* parent)
    : ui::TableViewCell(parent),
      m_ui(std::make_unique<Ui::TableViewCellOption>())
{
    m_ui->setupUi(this);
}

TableViewCellOption::~TableViewCellOption() = default;

void TableViewCellOption::registerNib()
{
    ui::Nib::registerNib(kReuseIdentifier, [] { return new TableViewCellOption; });
}
