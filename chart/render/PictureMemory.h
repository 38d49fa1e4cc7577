#pragma once

#include <QImage>
#include <QSize>

#include <cstddef>

namespace chart {

// A transparent ARGB32 premultiplied picture of `size`, or a null image when the pixels cannot
// be had. Large pictures get their memory committed in one go, which on some machines costs a
// fraction of faulting it in page by page while painting.
QImage allocateTransparentPicture(QSize size);

// For tests of what happens when memory runs short: pictures of more than `bytes` bytes of
// pixels cannot be had, as if the system refused them. 0, the default, sets no such limit.
void setPictureMemoryLimit(std::size_t bytes);

}  // namespace chart
