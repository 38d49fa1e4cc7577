#pragma once
#include <QImage>

#include <cstdint>
#include <vector>

namespace artgen {

// A colour with float channels in sRGB space, 0 to 1. Backgrounds are composed in floats and
// only quantised at the end, so slow gradients do not band.
struct Rgb {
    float r = 0, g = 0, b = 0;
};

inline Rgb operator+(Rgb a, Rgb b)
{
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}
inline Rgb operator-(Rgb a, Rgb b)
{
    return {a.r - b.r, a.g - b.g, a.b - b.b};
}
inline Rgb operator*(Rgb a, float k)
{
    return {a.r * k, a.g * k, a.b * k};
}
inline Rgb operator*(Rgb a, Rgb b)
{
    return {a.r * b.r, a.g * b.g, a.b * b.b};
}

Rgb hex(std::uint32_t rgb);
Rgb mix(Rgb a, Rgb b, float t);
float clamp01(float v);
float smoothstep(float edge0, float edge1, float v);
float mixf(float a, float b, float t);

// Screen blend: brightens like light added on top, never past white.
Rgb screen(Rgb base, Rgb light, float amount);

// A colour ramp through stops at ascending positions; outside the stops the ends hold.
struct Stop {
    float at;
    Rgb colour;
};
Rgb ramp(const std::vector<Stop>& stops, float t);

// How a field is brought down to 8 bits per channel. Smooth gradients need an ordered dither
// against banding; a textured picture hides its steps by itself, and a fixed pattern over it
// would only cost bytes.
enum class Dither {
    Ordered,
    None,
};

// A picture under construction: one Rgb per pixel, row by row.
class Field {
public:
    Field(int width, int height);
    int width() const { return m_width; }
    int height() const { return m_height; }
    Rgb& at(int x, int y) { return m_pixels[static_cast<std::size_t>(y) * m_width + x]; }
    Rgb at(int x, int y) const { return m_pixels[static_cast<std::size_t>(y) * m_width + x]; }

    // Calls f(x, y, pixel) for every pixel; rows are independent of each other.
    template <typename F>
    void forEach(F&& f)
    {
        for (int y = 0; y < m_height; ++y) {
            for (int x = 0; x < m_width; ++x) f(x, y, at(x, y));
        }
    }

    // Blends a soft-edged disc of the colour over the field: full opacity inside radius - soft,
    // none beyond radius.
    void disc(float cx, float cy, float radius, float soft, Rgb colour, float opacity);

    // Quantises to 8 bits per channel. An ordered dither, being a fixed pattern, costs the PNG far
    // fewer bytes than random noise would.
    QImage toImage(Dither dither) const;

private:
    int m_width;
    int m_height;
    std::vector<Rgb> m_pixels;
};

// Deterministic randomness: the same seed gives the same numbers on every machine.
class Random {
public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t next();
    float uniform();  // [0, 1)
    float uniform(float low, float high) { return low + (high - low) * uniform(); }

private:
    std::uint64_t m_state;
};

// Hash of a lattice point to [0, 1).
float latticeValue(int x, int y, std::uint32_t seed);
// Smoothly interpolated value noise in [0, 1), one lattice cell per unit.
float valueNoise(float x, float y, std::uint32_t seed);
// Fractal sum of value noise octaves, normalised to [0, 1).
float fbm(float x, float y, int octaves, std::uint32_t seed);

}  // namespace artgen
