/*
 * Paints one picture inside the view's bounds, placed by its content mode. Setting the picture or
 * the mode only asks for a repaint, and each paint works out the target rectangle again from the
 * current size.
 */
#include "platform/ImageView.h"

#include <QPaintEvent>
#include <QPainter>

namespace ui {

ImageView::ImageView(QWidget* parent) : QWidget(parent)
{
    // Clicks go to whatever lies below, as an image view takes no touches by default.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

ImageView* ImageView::initWithImage(const Image& image)
{
    auto* view = new ImageView;
    // A null picture leaves the view at the default widget size; otherwise it is sized to the
    // picture, rounded to whole pixels.
    if (image) view->resize(image.size().toSize());
    view->setImage(image);
    return view;
}

void ImageView::setImage(const Image& image)
{
    m_image = image;
    update();
}

void ImageView::setContentMode(ContentMode mode)
{
    m_contentMode = mode;
    update();
}

void ImageView::paintEvent(QPaintEvent* event)
{
    // With no picture nothing is painted, so only the widget's background shows.
    if (!m_image) return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setClipRect(event->rect());
    const QRectF target = contentRect(m_image.size(), QRectF(rect()), m_contentMode);
    p.drawImage(target, m_image.qimage());
}

}  // namespace ui
