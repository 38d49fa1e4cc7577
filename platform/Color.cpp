/*
 * Keeps colours as components clamped to 0–1, reads hexadecimal text through hexcolor and writes
 * it back the same way. A colour marked as having no components reports none, writes black's text
 * and is drawn as opaque black.
 */
#include "platform/Color.h"

#include "hexcolor/HexScan.h"

#include <algorithm>

namespace ui {

Color Color::initWithRed(double red, double green, double blue, double alpha)
{
    Color c;
    c.m_red = std::clamp(red, 0.0, 1.0);
    c.m_green = std::clamp(green, 0.0, 1.0);
    c.m_blue = std::clamp(blue, 0.0, 1.0);
    c.m_alpha = std::clamp(alpha, 0.0, 1.0);
    return c;
}

Color Color::initWithHexString(std::string_view text, double alpha)
{
    const hexcolor::Rgb rgb = hexcolor::rgbFromHexString(text);
    // The byte values 0–255 become 0–1 before clamping.
    return initWithRed(rgb.red / 255.0, rgb.green / 255.0, rgb.blue / 255.0, alpha);
}

Color Color::withoutComponents()
{
    Color c;
    c.m_hasComponents = false;
    return c;
}

bool Color::getRed(double* red, double* green, double* blue, double* alpha) const
{
    if (!m_hasComponents) return false;
    if (red) *red = m_red;
    if (green) *green = m_green;
    if (blue) *blue = m_blue;
    if (alpha) *alpha = m_alpha;
    return true;
}

std::string Color::toHexString() const
{
    // The zeros stay when getRed declines, which gives black's text; grey at 0.5 gives 127.5,
    // which is written as 127.
    double r = 0, g = 0, b = 0, a = 0;
    (void)getRed(&r, &g, &b, &a);
    // The products are cut toward zero, not rounded.
    return hexcolor::hexStringFromRgb(static_cast<long>(r * 255), static_cast<long>(g * 255),
                                      static_cast<long>(b * 255));
}

QColor Color::toQColor() const
{
    // A colour without components is drawn as opaque black.
    if (!m_hasComponents) return QColor(Qt::black);
    return QColor::fromRgbF(static_cast<float>(m_red), static_cast<float>(m_green),
                            static_cast<float>(m_blue), static_cast<float>(m_alpha));
}

}  // namespace ui
