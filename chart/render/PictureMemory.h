#pragma once

#include <QImage>
#include <QSize>

namespace chart {

// A transparent ARGB32 premultiplied picture of `size`, or a null image when the pixels cannot
// be had. Large pictures get their memory committed in one go, which on some machines costs a
// fraction of faulting it in page by page while painting.
QImage allocateTransparentPicture(QSize size);

}  // namespace chart
