#include "tools/artgen/Backgrounds.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "tools/artgen/Raster.h"

namespace artgen {

namespace {

constexpr int W = 828;
constexpr int H = 1792;
constexpr float kPi = 3.14159265f;

// Horizontal one-dimensional noise: a row of the value-noise lattice.
float noise1(float x, std::uint32_t seed)
{
    return valueNoise(x, 0.5f, seed);
}

float fbm1(float x, int octaves, std::uint32_t seed)
{
    return fbm(x, 0.5f, octaves, seed);
}

void verticalRamp(Field& f, const std::vector<Stop>& stops)
{
    f.forEach([&](int, int y, Rgb& p) { p = ramp(stops, (y + 0.5f) / H); });
}

// Deep water: teal near the surface fading to navy, with soft shafts of light from above.
Field ocean()
{
    Field f(W, H);
    verticalRamp(f, {{0, hex(0x1F6D7C)}, {0.35f, hex(0x165069)}, {0.7f, hex(0x113858)}, {1, hex(0x0B2240)}});
    const float sx = W * 0.45f;
    const float sy = -H * 0.25f;
    f.forEach([&](int x, int y, Rgb& p) {
        const float angle = std::atan2(x - sx, y - sy);
        const float shafts = std::pow(0.5f + 0.5f * std::sin(angle * 23 + 3 * noise1(angle * 6, 11)), 6.0f);
        const float fade = std::pow(1 - (y + 0.5f) / H, 2.2f);
        const float surface = std::exp(-std::pow((y + 0.5f) / (H * 0.18f), 2.0f));
        const float caustic = fbm(x / 140.0f, y / 90.0f, 3, 12);
        p = screen(p, hex(0x6FC3CF), 0.13f * shafts * fade + 0.18f * surface + 0.05f * caustic * fade);
    });
    return f;
}

// Evening sky over dark hills: indigo above, plum and coral towards a low sun.
Field sunset()
{
    Field f(W, H);
    verticalRamp(f,
                 {{0, hex(0x221944)},
                  {0.3f, hex(0x43255E)},
                  {0.52f, hex(0x7A3462)},
                  {0.68f, hex(0xA84A5A)},
                  {0.8f, hex(0xBE6450)}});
    const float sunX = W * 0.55f;
    const float sunY = H * 0.8f;
    f.forEach([&](int x, int y, Rgb& p) {
        const float d = std::hypot(x - sunX, (y - sunY) * 1.3f) / W;
        p = screen(p, hex(0xE08A50), 0.45f * std::exp(-d * d * 5));
        // Long, thin clouds catching the light.
        const float band =
            smoothstep(0.2f, 0.35f, (y + 0.5f) / H) * (1 - smoothstep(0.62f, 0.75f, (y + 0.5f) / H));
        const float cloud = smoothstep(0.55f, 0.78f, fbm(x / 420.0f, y / 34.0f, 4, 21));
        p = screen(p, hex(0xE9A3A0), 0.22f * band * cloud);
    });
    // Two hill ridges in front of the sun.
    const std::array<Rgb, 2> hills = {hex(0x4E2346), hex(0x26112C)};
    for (int layer = 0; layer < 2; ++layer) {
        for (int x = 0; x < W; ++x) {
            const float top = H * (0.8f + 0.05f * layer) - 70 * fbm1(x / 260.0f, 3, 30 + layer) -
                20 * std::sin(x / 130.0f + layer);
            for (int y = std::max(0, static_cast<int>(top) - 1); y < H; ++y) {
                const float cover = clamp01(y + 0.5f - top);
                const float depth = clamp01((y - top) / (H * 0.2f));
                f.at(x, y) = mix(f.at(x, y), hills[layer] * (1 - 0.35f * depth), cover);
            }
        }
    }
    return f;
}

// Night sky: a deep blue gradient, a faint glowing band and a scatter of small stars.
Field starryNight()
{
    Field f(W, H);
    verticalRamp(f, {{0, hex(0x0A0F2C)}, {0.6f, hex(0x18234F)}, {1, hex(0x283668)}});
    f.forEach([&](int x, int y, Rgb& p) {
        // Distance from a diagonal running from lower left to upper right.
        const float d = ((x - W * 0.1f) * 0.9f + (y - H * 0.85f) * 0.44f);
        const float band = std::exp(-std::pow(d / 190.0f, 2.0f));
        const float haze = fbm(x / 160.0f, y / 160.0f, 4, 31);
        p = screen(p, hex(0x7C68B0), 0.3f * band * haze);
    });
    Random random(3);
    for (int i = 0; i < 380; ++i) {
        const float x = random.uniform(0, W);
        const float y = random.uniform(0, H);
        const float size = random.uniform();
        const float radius = size < 0.9f ? 1.1f + 1.1f * size : 2.4f + 1.2f * random.uniform();
        const float brightness = random.uniform(0.35f, 0.85f);
        const Rgb tint = mix(hex(0xFFF2DC), hex(0xCFE0FF), random.uniform());
        f.disc(x, y, radius, 1.2f, tint, brightness);
    }
    return f;
}

// Northern lights: ribbons of green light with violet tops, rising in soft rays over a dark
// blue night and a low ridge of land.
Field aurora()
{
    Field f(W, H);
    verticalRamp(f, {{0, hex(0x081424)}, {0.5f, hex(0x0C2234)}, {1, hex(0x11293C)}});
    struct Ribbon {
        float base, slope, amplitude, phase, height, strength, edge;
        std::uint32_t seed;
    };
    // One bright ribbon sweeping up across the sky and a fainter one high above it.
    const std::array<Ribbon, 2> ribbons = {
        Ribbon{0.52f, -0.26f, 0.03f, 0.4f, 430, 0.5f, 55, 41},
        Ribbon{0.2f, 0.1f, 0.02f, 2.1f, 260, 0.28f, 40, 42},
    };
    f.forEach([&](int x, int y, Rgb& p) {
        for (const Ribbon& r : ribbons) {
            const float u = (x + 0.5f) / W;
            const float edge = H *
                (r.base + r.slope * (u - 0.5f) + r.amplitude * std::sin(2 * kPi * u * 1.3f + r.phase) +
                 0.012f * std::sin(2 * kPi * u * 3.1f + 2 * r.phase));
            const float above = edge - y;
            const float profile =
                above >= 0 ? std::exp(-above / r.height) : std::exp(-std::pow(above / r.edge, 2.0f));
            // Rays: noise stretched upwards, slightly drifting sideways with height.
            const float rays =
                0.5f + 0.5f * fbm(x / 16.0f + 30 * noise1(y / 600.0f, r.seed), y / 800.0f, 2, r.seed);
            const float t = clamp01(above / (r.height * 1.5f));
            const Rgb light = mix(hex(0x48E0A6), hex(0x8F62D0), t);
            p = screen(p, light, r.strength * profile * rays);
        }
    });
    for (int x = 0; x < W; ++x) {
        const float top = H * 0.9f - 50 * fbm1(x / 220.0f, 3, 44);
        for (int y = std::max(0, static_cast<int>(top) - 1); y < H; ++y) {
            f.at(x, y) = mix(f.at(x, y), hex(0x0A1620), clamp01(y + 0.5f - top));
        }
    }
    return f;
}

// Layered pine ridges fading into mist, from far (pale) to near (deep green).
Field forest()
{
    Field f(W, H);
    verticalRamp(f, {{0, hex(0x2B4547)}, {0.4f, hex(0x4F6E66)}, {0.55f, hex(0x5A7A6E)}});
    const Rgb mist = hex(0x6A897D);
    const std::array<Rgb, 5> layers = {hex(0x4A675D), hex(0x3A574C), hex(0x2B463B), hex(0x1F372D),
                                       hex(0x142820)};
    Random random(5);
    for (int layer = 0; layer < 5; ++layer) {
        const float base = H * (0.42f + 0.12f * layer);
        const float spacing = 16.0f + 11.0f * layer;
        // Tree outlines: a triangle per tree on a gently rolling ground line.
        std::vector<float> top(W);
        for (int x = 0; x < W; ++x) top[x] = base - 40 * fbm1(x / 300.0f, 3, 50 + layer);
        for (float tx = -spacing; tx < W + spacing; tx += spacing * random.uniform(0.6f, 1.1f)) {
            const float height = (50 + 16 * layer) * random.uniform(0.6f, 1.3f);
            const float halfWidth = height * 0.28f;
            for (int x = std::max(0, static_cast<int>(tx - halfWidth));
                 x < std::min(W, static_cast<int>(tx + halfWidth) + 1); ++x) {
                const float peak = base - 40 * fbm1(tx / 300.0f, 3, 50 + layer) -
                    height * (1 - std::abs(x + 0.5f - tx) / halfWidth);
                top[x] = std::min(top[x], peak);
            }
        }
        for (int x = 0; x < W; ++x) {
            for (int y = std::max(0, static_cast<int>(top[x]) - 1); y < H; ++y) {
                const float cover = clamp01(y + 0.5f - top[x]);
                const float low = clamp01((y - base) / (H * 0.12f));
                // The nearest ridge has no mist in front of it and darkens towards the bottom instead.
                const Rgb colour =
                    layer == 4 ? layers[layer] * (1 - 0.25f * low) : mix(layers[layer], mist, 0.28f * low);
                f.at(x, y) = mix(f.at(x, y), colour, cover);
            }
        }
    }
    return f;
}

// Out-of-focus lights on deep wine red.
Field bokeh()
{
    Field f(W, H);
    f.forEach([&](int x, int y, Rgb& p) {
        const float d = std::hypot(x - W * 0.35f, y - H * 0.3f) / H;
        p = ramp({{0, hex(0x5A1841)}, {0.45f, hex(0x3A1034)}, {0.9f, hex(0x1D0B22)}}, d);
        p = mix(p, hex(0x22164A), 0.35f * smoothstep(0.4f, 1.1f, (x / float(W) + y / float(H)) * 0.6f));
    });
    const std::array<Rgb, 4> lights = {hex(0xF2A65A), hex(0xE86A92), hex(0xB07CE8), hex(0xFFCF9A)};
    Random random(6);
    for (int pass = 0; pass < 2; ++pass) {
        const int count = pass == 0 ? 22 : 34;
        for (int i = 0; i < count; ++i) {
            const float radius = pass == 0 ? random.uniform(90, 170) : random.uniform(24, 80);
            const float x = random.uniform(-radius * 0.5f, W + radius * 0.5f);
            const float y = random.uniform(-radius * 0.5f, H + radius * 0.5f);
            const Rgb colour = lights[random.next() % lights.size()];
            const float opacity = pass == 0 ? random.uniform(0.05f, 0.11f) : random.uniform(0.07f, 0.16f);
            f.disc(x, y, radius, pass == 0 ? radius * 0.35f : radius * 0.12f, colour, opacity);
        }
    }
    return f;
}

// Three walnut boards with their grain running the length of the screen.
Field walnut()
{
    Field f(W, H);
    constexpr int boards = 3;
    constexpr float boardWidth = float(W) / boards;
    const std::array<Rgb, 3> tones = {hex(0x5A3923), hex(0x523320), hex(0x5E3D26)};
    f.forEach([&](int x, int y, Rgb& p) {
        const int board = std::min(boards - 1, static_cast<int>(x / boardWidth));
        const float local = x - board * boardWidth;
        const std::uint32_t seed = 70 + board;
        const float warp =
            5 * fbm(local / 260.0f, y / 900.0f, 3, seed) + 0.6f * fbm(local / 40.0f, y / 300.0f, 2, seed + 9);
        const float rings = 0.5f + 0.5f * std::sin(2 * kPi * (local / 26.0f + warp));
        const float grain = std::pow(rings, 3.0f);
        p = mix(tones[board], hex(0x2C1A0E), 0.38f * grain);
        p = p * (0.9f + 0.1f * std::sin(kPi * (y + 0.5f) / H));
        // A narrow shadowed joint between boards.
        const float edge = std::min(local, boardWidth - local);
        p = p * (0.55f + 0.45f * smoothstep(0.5f, 3.0f, edge));
    });
    return f;
}

// Woven linen in slate blue: a fine over-and-under weave with the odd thicker thread.
Field linen()
{
    Field f(W, H);
    // Thicker threads run a few pixels wide and swell and thin along their length; everything else
    // repeats, which keeps the file small.
    struct Slub {
        int from, to;
        float amount;
    };
    const auto slubs = [](int count, std::uint32_t seed) {
        std::vector<Slub> found;
        for (int i = 0; i < count; ++i) {
            if (latticeValue(i, 0, seed) < 0.05f) {
                const int width = 2 + static_cast<int>(3 * latticeValue(i, 2, seed));
                found.push_back({i, i + width, 0.015f + 0.025f * latticeValue(i, 1, seed)});
            }
        }
        return found;
    };
    const auto lift = [](const std::vector<Slub>& all, int at, int along, std::uint32_t seed) {
        for (const Slub& s : all) {
            if (at >= s.from && at < s.to)
                return s.amount * smoothstep(0.3f, 0.7f, valueNoise(along / 90.0f, s.from, seed));
        }
        return 0.0f;
    };
    const std::vector<Slub> rows = slubs(H, 80);
    const std::vector<Slub> columns = slubs(W, 81);
    f.forEach([&](int x, int y, Rgb& p) {
        const float across = std::abs((x + 0.5f) / W - 0.5f) * 2;
        p = ramp({{0, hex(0x485A70)}, {0.5f, hex(0x3F5067)}, {1, hex(0x2E3B4E)}}, (y + 0.5f) / H);
        p = p * (1 - 0.12f * across * across);
        const bool warpOver = (((x >> 1) + (y >> 1)) & 1) != 0;
        const float thread = warpOver ? 0.025f + lift(columns, x, y, 82) : -0.025f + lift(rows, y, x, 83);
        p = p * (1 + thread);
    });
    return f;
}

// Dark grey marble: soft clouding and a few broad, pale veins.
Field marble()
{
    Field f(W, H);
    f.forEach([&](int x, int y, Rgb& p) {
        const float mottle = fbm(x / 300.0f, y / 300.0f, 3, 90);
        p = mix(hex(0x2C2F35), hex(0x464A52), mottle);
        const float along = x * 0.0012f + y * 0.0009f + 0.9f * fbm(x / 520.0f, y / 520.0f, 3, 91);
        const float vein = std::pow(1 - std::abs(std::sin(along * kPi * 2.2f)), 10.0f);
        const float halo = std::pow(1 - std::abs(std::sin(along * kPi * 2.2f)), 3.0f);
        p = mix(p, hex(0x7E848E), 0.22f * vein + 0.1f * halo);
    });
    return f;
}

// Several soft pools of colour blended into each other.
Field meshGradient()
{
    struct Pool {
        float x, y;
        Rgb colour;
    };
    const std::array<Pool, 6> pools = {
        Pool{0.1f, 0.05f, hex(0x1D6E79)},  Pool{0.95f, 0.18f, hex(0x2F2C6E)},
        Pool{0.15f, 0.55f, hex(0x7E3560)}, Pool{0.9f, 0.62f, hex(0x1E3E6E)},
        Pool{0.3f, 0.98f, hex(0x4A2558)},  Pool{0.95f, 1.02f, hex(0x8A5A30)},
    };
    Field f(W, H);
    f.forEach([&](int x, int y, Rgb& p) {
        const float wx = (x + 0.5f) / W + 0.12f * (fbm(x / 500.0f, y / 500.0f, 3, 100) - 0.5f);
        const float wy = (y + 0.5f) / H + 0.08f * (fbm(x / 500.0f, y / 500.0f, 3, 101) - 0.5f);
        Rgb sum;
        float total = 0;
        for (const Pool& pool : pools) {
            const float dx = (wx - pool.x) * W;
            const float dy = (wy - pool.y) * H;
            const float weight = 1 / std::pow(dx * dx + dy * dy + 400.0f, 1.4f);
            sum = sum + pool.colour * weight;
            total += weight;
        }
        p = sum * (1 / total);
    });
    return f;
}

// Stacked waves like layers of cut paper, indigo at the top to rose at the bottom.
Field paperWaves()
{
    constexpr int bands = 9;
    Field f(W, H);
    std::vector<std::vector<float>> edges(bands, std::vector<float>(W));
    for (int k = 0; k < bands; ++k) {
        const float base = H * (0.06f + k * 0.11f);
        const float amplitude = 28 + 6 * k;
        for (int x = 0; x < W; ++x) {
            const float u = (x + 0.5f) / W;
            edges[k][x] = base + amplitude * std::sin(2 * kPi * u * (0.8f + 0.13f * k) + 1.7f * k) +
                0.4f * amplitude * std::sin(2 * kPi * u * 2.1f + 0.9f * k);
        }
    }
    f.forEach([&](int x, int y, Rgb& p) {
        // The band is the last edge above the pixel; the one before it casts a soft shadow.
        int band = -1;
        for (int k = 0; k < bands; ++k) {
            if (y + 0.5f >= edges[k][x]) band = k;
        }
        const Rgb top = hex(0x231D4C);
        if (band < 0) {
            p = top;
            return;
        }
        Rgb colour =
            ramp({{0, hex(0x2E2558)}, {0.5f, hex(0x5C2F6E)}, {1, hex(0x8E4468)}}, band / float(bands - 1));
        const float below = y + 0.5f - edges[band][x];
        colour = colour * (1 - 0.28f * std::exp(-below / 16.0f));
        // Smooth the edge over about one pixel.
        const Rgb above = band == 0 ? top
                                    : ramp({{0, hex(0x2E2558)}, {0.5f, hex(0x5C2F6E)}, {1, hex(0x8E4468)}},
                                           (band - 1) / float(bands - 1));
        p = mix(above, colour, clamp01(below + 0.5f));
    });
    return f;
}

// A warm burgundy glow fading to near black at the edges.
Field burgundyGlow()
{
    Field f(W, H);
    f.forEach([&](int x, int y, Rgb& p) {
        const float d = std::hypot(x - W * 0.5f, y - H * 0.42f) / (H * 0.62f);
        p = ramp({{0, hex(0x8A2934)}, {0.35f, hex(0x621B2B)}, {0.7f, hex(0x3B0F1D)}, {1.1f, hex(0x1C060E)}},
                 d);
        const float warm = std::hypot(x - W * 0.75f, y - H * 0.78f) / W;
        p = screen(p, hex(0xB0502E), 0.22f * std::exp(-warm * warm * 3));
    });
    return f;
}

// Sage green hexagon tiles, each a slightly different shade.
Field sageHexagons()
{
    constexpr float size = 48;  // centre to corner
    const float sqrt3 = std::sqrt(3.0f);
    Field f(W, H);
    f.forEach([&](int x, int y, Rgb& p) {
        p = ramp({{0, hex(0x586C51)}, {1, hex(0x30413A)}}, (y + 0.5f) / H);
        // Pointy-top axial coordinates, rounded through cube coordinates.
        const float px = x + 0.5f;
        const float py = y + 0.5f;
        const float q = (sqrt3 / 3 * px - py / 3) / size;
        const float r = (2.0f / 3 * py) / size;
        float cx = q, cz = r, cy = -q - r;
        float rx = std::round(cx), ry = std::round(cy), rz = std::round(cz);
        const float dx = std::abs(rx - cx), dy = std::abs(ry - cy), dz = std::abs(rz - cz);
        if (dx > dy && dx > dz) {
            rx = -ry - rz;
        } else if (dy > dz) {
            ry = -rx - rz;
        } else {
            rz = -rx - ry;
        }
        const int tq = static_cast<int>(rx);
        const int tr = static_cast<int>(rz);
        p = p * (0.95f + 0.1f * latticeValue(tq, tr, 130));
        // Distance to the tile's edge, from the largest of the three hex-axis projections.
        const float hx = size * sqrt3 * (rx + rz / 2);
        const float hy = size * 1.5f * rz;
        const float ox = std::abs(px - hx);
        const float oy = std::abs(py - hy);
        const float inradius = size * sqrt3 / 2;
        const float reach = std::max(ox, ox * 0.5f + oy * sqrt3 / 2);
        const float edge = inradius - reach;
        p = mix(p, hex(0x7E9374), 0.35f * (1 - smoothstep(0.5f, 2.0f, edge)));
    });
    return f;
}

// Warm terracotta paper with soft clouding and a scatter of pale fibres.
Field terracottaPaper()
{
    Field f(W, H);
    f.forEach([&](int x, int y, Rgb& p) {
        const float d = std::hypot(x - W * 0.5f, y - H * 0.45f) / H;
        p = ramp({{0, hex(0x8C4B32)}, {0.45f, hex(0x7A3F2A)}, {0.8f, hex(0x5A2C1E)}}, d);
        const float cloud = fbm(x / 120.0f, y / 120.0f, 3, 140) - 0.5f;
        p = p * (1 + 0.12f * cloud);
    });
    Random random(14);
    for (int i = 0; i < 320; ++i) {
        float x = random.uniform(0, W);
        float y = random.uniform(0, H);
        float heading = random.uniform(0, 2 * kPi);
        const int length = static_cast<int>(random.uniform(24, 80));
        const float opacity = random.uniform(0.08f, 0.16f);
        for (int step = 0; step < length; ++step) {
            heading += random.uniform(-0.12f, 0.12f);
            x += std::cos(heading);
            y += std::sin(heading);
            // Fade in and out along the fibre so its ends do not stop abruptly.
            const float along = std::sin(kPi * (step + 0.5f) / length);
            f.disc(x, y, 0.9f, 0.9f, hex(0xC98A6A), opacity * along);
        }
    }
    return f;
}

// Mountain ranges at dusk, blue-violet, lighter towards the horizon.
Field duskMountains()
{
    Field f(W, H);
    verticalRamp(f,
                 {{0, hex(0x1C2755)}, {0.3f, hex(0x333A74)}, {0.48f, hex(0x5C4C84)}, {0.56f, hex(0x8A5E86)}});
    const std::array<Rgb, 4> ranges = {hex(0x5A4E86), hex(0x443F72), hex(0x2F2F5A), hex(0x1A1C3A)};
    const Rgb haze = hex(0x7A6494);
    for (int layer = 0; layer < 4; ++layer) {
        const float base = H * (0.5f + 0.12f * layer);
        const float height = 150 + 40 * layer;
        for (int x = 0; x < W; ++x) {
            // Ridged noise gives sharp peaks and rounded valleys.
            float ridge = 0;
            float amplitude = 1;
            float scale = 240.0f - 20 * layer;
            for (int octave = 0; octave < 4; ++octave) {
                ridge += amplitude * (1 - std::abs(2 * noise1(x / scale, 150 + 10 * layer + octave) - 1));
                amplitude *= 0.45f;
                scale *= 0.5f;
            }
            const float top = base - height * ridge / 1.8f;
            for (int y = std::max(0, static_cast<int>(top) - 1); y < H; ++y) {
                const float cover = clamp01(y + 0.5f - top);
                const float low = clamp01((y - top) / (H * 0.18f));
                const Rgb colour =
                    layer == 3 ? ranges[layer] * (1 - 0.25f * low) : mix(ranges[layer], haze, 0.3f * low);
                f.at(x, y) = mix(f.at(x, y), colour, cover);
            }
        }
    }
    return f;
}

// The picker shows the centred square of a background, scaled down.
QImage thumbnailOf(const QImage& background)
{
    const int side = std::min(background.width(), background.height());
    const QImage square =
        background.copy((background.width() - side) / 2, (background.height() - side) / 2, side, side);
    return square.scaled(160, 160, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

std::vector<Picture> drawBackgrounds()
{
    struct Design {
        const char* word;
        Field (*draw)();
        Dither dither;
    };
    // Textured designs carry their own fine variation, which already hides any banding.
    const std::array<Design, 15> designs = {{
        {"one", ocean, Dither::Ordered},
        {"two", sunset, Dither::Ordered},
        {"three", starryNight, Dither::Ordered},
        {"four", aurora, Dither::None},
        {"five", forest, Dither::Ordered},
        {"six", bokeh, Dither::Ordered},
        {"seven", walnut, Dither::None},
        {"eight", linen, Dither::None},
        {"nine", marble, Dither::None},
        {"ten", meshGradient, Dither::Ordered},
        {"eleven", paperWaves, Dither::Ordered},
        {"twelve", burgundyGlow, Dither::Ordered},
        {"thirteen", sageHexagons, Dither::Ordered},
        {"fourteen", terracottaPaper, Dither::None},
        {"fifteen", duskMountains, Dither::Ordered},
    }};
    std::vector<Picture> pictures;
    for (const Design& design : designs) {
        const QImage picture = design.draw().toImage(design.dither);
        const QString stem = QStringLiteral("background_") + QString::fromLatin1(design.word);
        pictures.push_back({stem + QStringLiteral(".png"), picture});
        pictures.push_back({stem + QStringLiteral("_thumb.png"), thumbnailOf(picture)});
    }
    return pictures;
}

}  // namespace artgen
