#include "export/TableViewCellOption.h"

#include "ui_TableViewCellOption.h"

TableViewCellOption::TableViewCellOption(QWidget* parent)
    : ui::TableViewCell(parent),
      m_ui(std::make_unique<Ui::TableViewCellOption>())
{
    m_ui->setupUi(this);
    // A command row takes the keyboard itself: Return or Space runs its command.
    setFocusPolicy(Qt::StrongFocus);
}

TableViewCellOption::~TableViewCellOption() = default;

void TableViewCellOption::registerNib()
{
    ui::Nib::registerNib(kReuseIdentifier, [] { return new TableViewCellOption; });
}
