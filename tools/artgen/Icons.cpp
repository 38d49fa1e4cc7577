#include "tools/artgen/Icons.h"

#include <QPainter>
#include <QPainterPath>

namespace artgen {

namespace {

const QColor kBlue(0x21, 0x96, 0xF3);
const QColor kRed(0xE5, 0x39, 0x35);
const QColor kOutlineGrey(0x9E, 0x9E, 0x9E);
const QColor kSilhouetteGrey(0xC4, 0xC8, 0xCE);

// A transparent square canvas; the painter is set up for smooth edges.
QImage blank(int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void smooth(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
}

QPen roundPen(const QColor& colour, qreal width)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The toggle is drawn on a 90-pixel canvas (30 points at 3x); the square itself is 24 points so
// that it sits comfortably inside a 44-point table row.
constexpr int kToggleSide = 90;
const QRectF kToggleSquare(9, 9, 72, 72);
constexpr qreal kToggleRadius = 15;

QImage checkedToggle()
{
    QImage image = blank(kToggleSide);
    QPainter p(&image);
    smooth(p);
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawRoundedRect(kToggleSquare, kToggleRadius, kToggleRadius);

    QPainterPath tick;
    tick.moveTo(27, 46);
    tick.lineTo(39.5, 58.5);
    tick.lineTo(63.5, 33);
    p.setPen(roundPen(Qt::white, 9));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
    return image;
}

QImage uncheckedToggle()
{
    QImage image = blank(kToggleSide);
    QPainter p(&image);
    smooth(p);
    // Inset by half the pen so the outline's outer edge matches the filled square exactly.
    constexpr qreal pen = 6;
    p.setPen(roundPen(kOutlineGrey, pen));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(kToggleSquare.adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2), kToggleRadius - pen / 2,
                      kToggleRadius - pen / 2);
    return image;
}

// Round add and remove buttons, 90 pixels for 30 points.
QImage roundButton(const QColor& fill, bool plus)
{
    QImage image = blank(90);
    QPainter p(&image);
    smooth(p);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(QPointF(45, 45), 39, 39);
    p.setPen(roundPen(Qt::white, 9));
    p.drawLine(QPointF(26, 45), QPointF(64, 45));
    if (plus) p.drawLine(QPointF(45, 26), QPointF(45, 64));
    return image;
}

// The empty photo box: a head-and-shoulders figure with an "add" badge. The box paints black
// behind it and stretches it over 100 points, so it is drawn at 200 pixels.
QImage photoPlaceholder()
{
    QImage image = blank(200);
    QPainter p(&image);
    smooth(p);
    p.setPen(Qt::NoPen);

    const QPointF headCentre(100, 78);
    constexpr qreal headRadius = 33;

    // Shoulders: the top of a round body, running out at the bottom edge of the box.
    p.setBrush(kSilhouetteGrey);
    p.drawEllipse(QRectF(36, 124, 128, 128));

    // A thin transparent gap between head and shoulders, then the head itself.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.drawEllipse(headCentre, headRadius + 6, headRadius + 6);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.drawEllipse(headCentre, headRadius, headRadius);

    // The badge, separated from the figure by a transparent ring.
    const QPointF badge(150, 150);
    constexpr qreal badgeRadius = 26;
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.drawEllipse(badge, badgeRadius + 5, badgeRadius + 5);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setBrush(kBlue);
    p.drawEllipse(badge, badgeRadius, badgeRadius);
    p.setPen(roundPen(Qt::white, 6));
    p.drawLine(badge + QPointF(-12, 0), badge + QPointF(12, 0));
    p.drawLine(badge + QPointF(0, -12), badge + QPointF(0, 12));
    return image;
}

// Back and menu buttons of the chart and export screens sit on any background, so they carry
// their own dark disc. 132 pixels for 44 points.
QImage discButton()
{
    QImage image = blank(132);
    QPainter p(&image);
    smooth(p);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 115));
    p.drawEllipse(QPointF(66, 66), 60, 60);
    return image;
}

QImage backButton()
{
    QImage image = discButton();
    QPainter p(&image);
    smooth(p);
    QPainterPath chevron;
    chevron.moveTo(75, 40);
    chevron.lineTo(50, 66);
    chevron.lineTo(75, 92);
    p.setPen(roundPen(Qt::white, 10));
    p.drawPath(chevron);
    return image;
}

QImage menuButton()
{
    QImage image = discButton();
    QPainter p(&image);
    smooth(p);
    p.setPen(roundPen(Qt::white, 9));
    for (const qreal y : {46.0, 66.0, 86.0}) p.drawLine(QPointF(43, y), QPointF(89, y));
    return image;
}

}  // namespace

std::vector<Picture> drawIcons()
{
    return {
        {"check1.png", checkedToggle()},
        {"uncheck1.png", uncheckedToggle()},
        {"add_row.png", roundButton(kBlue, true)},
        {"remove_row.png", roundButton(kRed, false)},
        {"add2.png", photoPlaceholder()},
        {"back.png", backButton()},
        {"option.png", menuButton()},
    };
}

}  // namespace artgen
