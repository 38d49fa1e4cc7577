#pragma once
#include <QColor>

#include <string>
#include <string_view>

namespace ui {

// A colour as red, green, blue and alpha components from 0 to 1 (values outside are
// clamped). Colours made from a picture pattern have no such components.
class Color {
public:
    Color() = default;
    static Color initWithRed(double red, double green, double blue, double alpha);
    // Reads colours named as hexadecimal text ("#90A4AE" or "90A4AE"); see hexcolor for the
    // exact reading. Text that names no number gives black with the requested alpha.
    static Color initWithHexString(std::string_view text, double alpha = 1.0);
    // A colour with no red, green and blue components, e.g. a picture pattern.
    static Color withoutComponents();

    static Color blackColor() { return initWithRed(0, 0, 0, 1); }
    static Color whiteColor() { return initWithRed(1, 1, 1, 1); }
    static Color blueColor() { return initWithRed(0, 0, 1, 1); }
    static Color grayColor() { return initWithRed(0.5, 0.5, 0.5, 1); }
    static Color clearColor() { return initWithRed(0, 0, 0, 0); }

    // Reads the components; answers false (and leaves the outputs alone) for a colour
    // without them.
    bool getRed(double* red, double* green, double* blue, double* alpha) const;
    // "#" followed by at least six lower-case hexadecimal digits; alpha is left out, and a
    // colour without components gives black's text.
    std::string toHexString() const;

    QColor toQColor() const;
    bool operator==(const Color&) const = default;

private:
    double m_red = 0, m_green = 0, m_blue = 0, m_alpha = 0;
    bool m_hasComponents = true;
};

}  // namespace ui
