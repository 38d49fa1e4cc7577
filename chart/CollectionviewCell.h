#pragma once
#include "platform/CollectionView.h"
#include "platform/ImageView.h"

#include <memory>

namespace Ui {
class CollectionviewCell;
}

// The background picker's cell: a thumbnail or a colour swatch in `imageCell`, over
// `imageBackground`.
class collectionviewCell : public ui::CollectionViewCell {
    Q_OBJECT
public:
    collectionviewCell();
    ~collectionviewCell() override;

    ui::ImageView* imageCell() const;
    ui::ImageView* imageBackground() const;

private:
    std::unique_ptr<Ui::CollectionviewCell> m_ui;
};
