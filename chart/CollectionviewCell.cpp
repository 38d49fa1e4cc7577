#include "chart/CollectionviewCell.h"

#include "ui_CollectionviewCell.h"

collectionviewCell::collectionviewCell() : m_ui(std::make_unique<Ui::CollectionviewCell>())
{
    m_ui->setupUi(this);
    // A thumbnail fills its square, cut at the edges rather than squeezed.
    m_ui->imageCell->setContentMode(ui::ContentMode::ScaleToFillKeepingRatio);
    m_ui->imageBackground->setContentMode(ui::ContentMode::ScaleToFillKeepingRatio);
}

collectionviewCell::~collectionviewCell() = default;

ui::ImageView* collectionviewCell::imageCell() const
{
    return m_ui->imageCell;
}

ui::ImageView* collectionviewCell::imageBackground() const
{
    return m_ui->imageBackground;
}
