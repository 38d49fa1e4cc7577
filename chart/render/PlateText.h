#pragma once

// The name on a name plate: its font, how it is shortened to fit, and how it is laid out.
// Painting and the tests both go through layoutPlateText, so what the tests inspect (glyphs,
// direction, width) is exactly what is painted.

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <string_view>

namespace chart {

// Free space kept between the name and each side edge of its plate, in points.
inline constexpr double kPlateTextInset = 2;

// The plates' font: a clean sans at a size that suits a 20-point plate. Characters the font
// lacks (other scripts, emoji) come from the system's fallback fonts.
QFont plateFont();

struct PlateText {
    QString shown;  // the name as shown: whole, or shortened with "…"
    bool rightToLeft = false;  // laid out right to left (the name starts with such a script)
    // Glyphs positioned relative to the plate's top-left corner, one run per font used.
    QList<QGlyphRun> runs;
};

// Lays `name` out on one line, centred in a plate of `plateSize` points, shortened with "…"
// at its end when it is wider than the plate minus the insets. Only the start of a long name is
// laid out, as much as the plate can show and some more, so a name of thousands of characters
// costs about what a short one does; what is shown is the same as if all of it had been. Of a
// long run of marks, joiners or direction controls only the start is kept (textruns): a font
// stacks the marks beyond the plate's top edge long before, and the controls draw nothing.
PlateText layoutPlateText(const QString& name, QSizeF plateSize);

// The same for a name given as UTF-8, for painting: what a name shortens to is worked out once
// per name and plate size and remembered (for the names painted last, a few thousand), so that
// painting a plate again lays out only what it shows. Safe to call from several threads.
PlateText cachedPlateText(std::string_view utf8Name, QSizeF plateSize);

namespace detail {
// How many UTF-16 units this thread has handed to the text engine to lay out, for the tests of
// what a name costs: a count that a busy machine cannot change.
qsizetype unitsLaidOut();
}  // namespace detail

}  // namespace chart
