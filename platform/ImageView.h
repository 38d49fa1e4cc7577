#pragma once
#include "platform/Image.h"
#include "platform/View.h"

#include <QWidget>

namespace ui {

// A view that shows one picture, placed by its content mode over its background colour
// (setBackgroundColor). Without a picture it shows only its background; with neither it
// is transparent. What reaches beyond the view's bounds (aspect fill) is cut off.
class ImageView : public QWidget {
    Q_OBJECT
public:
    explicit ImageView(QWidget* parent = nullptr);
    // A view of the picture's own size showing it (a plain view when there is no picture).
    static ImageView* initWithImage(const Image& image);

    void setImage(const Image& image);
    const Image& image() const { return m_image; }

    // The default is ScaleToFill, as for a new image view on a phone.
    void setContentMode(ContentMode mode);
    ContentMode contentMode() const { return m_contentMode; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Image m_image;
    ContentMode m_contentMode = ContentMode::ScaleToFill;
};

}  // namespace ui
