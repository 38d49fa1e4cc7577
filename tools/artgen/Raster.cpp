/*
 * Provides the float colour arithmetic, a per-pixel Field with soft discs and 8-bit conversion, a
 * seeded generator and hashed value noise for building pictures. Colours stay in floats through
 * mix, screen and ramp, and Field::toImage quantises them only once, at the end. Random and the
 * noise functions depend only on their inputs and seed, so fixed seeds always give the same
 * pixels.
 */
#include "tools/artgen/Raster.h"

#include <algorithm>
#include <cmath>

namespace artgen {

Rgb hex(std::uint32_t rgb)
{
    // Unpacks 0xRRGGBB, so 0x2196F3 gives a red of 0x21 / 255, about 0.13.
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f};
}

float clamp01(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}

float mixf(float a, float b, float t)
{
    return a + (b - a) * t;
}

Rgb mix(Rgb a, Rgb b, float t)
{
    return {mixf(a.r, b.r, t), mixf(a.g, b.g, t), mixf(a.b, b.b, t)};
}

float smoothstep(float edge0, float edge1, float v)
{
    // Clamping makes the result 0 below edge0 and 1 above edge1. The cubic 3t² - 2t³ has zero
    // slope at both ends, and the midpoint maps to 0.5.
    const float t = clamp01((v - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

Rgb screen(Rgb base, Rgb light, float amount)
{
    // Per channel, 1 - (1 - b)(1 - l) takes 0.5 over 0.5 to 0.75. The amount then blends from base
    // toward that result.
    const auto one = [](float b, float l) { return 1 - (1 - b) * (1 - l); };
    return mix(base, {one(base.r, light.r), one(base.g, light.g), one(base.b, light.b)}, amount);
}

Rgb ramp(const std::vector<Stop>& stops, float t)
{
    // Stops must not be empty. With stops at 0 and 1, t = 0.25 mixes a quarter of the way.
    if (t <= stops.front().at) return stops.front().colour;
    for (std::size_t i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].at) {
            const float local = (t - stops[i - 1].at) / (stops[i].at - stops[i - 1].at);
            return mix(stops[i - 1].colour, stops[i].colour, local);
        }
    }
    return stops.back().colour;
}

Field::Field(int width, int height)
    : m_width(width),
      m_height(height),
      m_pixels(static_cast<std::size_t>(width) * height)
{}

void Field::disc(float cx, float cy, float radius, float soft, Rgb colour, float opacity)
{
    // The bounding box is clipped to the field, so a disc hanging over an edge touches only pixels
    // that exist.
    const int x0 = std::max(0, static_cast<int>(std::floor(cx - radius)));
    const int x1 = std::min(m_width - 1, static_cast<int>(std::ceil(cx + radius)));
    const int y0 = std::max(0, static_cast<int>(std::floor(cy - radius)));
    const int y1 = std::min(m_height - 1, static_cast<int>(std::ceil(cy + radius)));
    // The fade band is at least 0.75 pixels wide, so even a disc with soft 0 gets an antialiased
    // rim. Distances are taken to pixel centres.
    const float inner = radius - std::max(soft, 0.75f);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            const float cover = 1 - smoothstep(inner, radius, d);
            if (cover > 0) at(x, y) = mix(at(x, y), colour, cover * opacity);
        }
    }
}

QImage Field::toImage(Dither dither) const
{
    // 2 x 2 Bayer matrix: four thresholds spread over one quantisation step. At two pixels per
    // point the pattern is invisible; larger matrices smooth a little more but pack much worse.
    static const int bayer[2][2] = {{0, 2}, {3, 1}};
    QImage image(m_width, m_height, QImage::Format_RGB888);
    for (int y = 0; y < m_height; ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < m_width; ++x) {
            // The Ordered thresholds are 0.125, 0.625, 0.875 and 0.375, and None simply rounds. A
            // value of 10.3 steps becomes 10 at 0.625 but 11 at 0.875.
            const float threshold = dither == Dither::Ordered ? (bayer[y & 1][x & 1] + 0.5f) / 4.0f : 0.5f;
            const Rgb c = at(x, y);
            const auto q = [threshold](float v) {
                return static_cast<uchar>(std::clamp(std::floor(v * 255.0f + threshold), 0.0f, 255.0f));
            };
            line[3 * x] = q(c.r);
            line[3 * x + 1] = q(c.g);
            line[3 * x + 2] = q(c.b);
        }
    }
    return image;
}

std::uint64_t Random::next()
{
    // splitmix64: tiny, fast and fully specified, so the sequence never depends on the library.
    std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

float Random::uniform()
{
    // The top 24 bits fit a float's mantissa exactly, so the result is never 1.
    return static_cast<float>(next() >> 40) / static_cast<float>(1u << 24);
}

float latticeValue(int x, int y, std::uint32_t seed)
{
    // Unsigned wraparound keeps negative coordinates well defined.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8DA6B343u ^
        static_cast<std::uint32_t>(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return static_cast<float>(h >> 8) / static_cast<float>(1u << 24);
}

float valueNoise(float x, float y, std::uint32_t seed)
{
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const int ix = static_cast<int>(fx);
    const int iy = static_cast<int>(fy);
    const float tx = x - fx;
    const float ty = y - fy;
    const float sx = tx * tx * (3 - 2 * tx);
    const float sy = ty * ty * (3 - 2 * ty);
    const float top = mixf(latticeValue(ix, iy, seed), latticeValue(ix + 1, iy, seed), sx);
    const float bottom = mixf(latticeValue(ix, iy + 1, seed), latticeValue(ix + 1, iy + 1, seed), sx);
    return mixf(top, bottom, sy);
}

float fbm(float x, float y, int octaves, std::uint32_t seed)
{
    float sum = 0;
    float amplitude = 1;
    float total = 0;
    for (int i = 0; i < octaves; ++i) {
        // Each octave gets its own seed and coordinates scaled and shifted, so the lattices do not
        // line up. The amplitude halves each time, so three octaves divide by 1.75.
        sum += amplitude * valueNoise(x, y, seed + 101u * static_cast<std::uint32_t>(i));
        total += amplitude;
        amplitude *= 0.5f;
        x = x * 2.03f + 17.1f;
        y = y * 2.03f + 9.7f;
    }
    return sum / total;
}

}  // namespace artgen
