#pragma once
#include "platform/Image.h"

#include <QSizeF>

class QWidget;

namespace ui {

// Renders `view` and everything inside it, as it is laid out now, into a new picture of
// `size` points at `scale` pixels per point (the picture's device pixel ratio is `scale`).
// The view's own background is drawn only when it fills its background. A picture that is
// not opaque starts transparent, so whatever nothing covers stays transparent; an opaque one
// starts black. Returns no picture when the size is empty, the scale is not positive, or the
// pixels cannot be allocated.
Image renderViewInContext(QWidget* view, QSizeF size, double scale, bool opaque);

}  // namespace ui
