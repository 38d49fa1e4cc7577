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
// at its end when it is wider than the plate minus the insets.
PlateText layoutPlateText(const QString& name, QSizeF plateSize);

}  // namespace chart
