/*
 * Builds a uniform grid over the attached elements' extents and answers rectangle queries from it.
 * The constructor bounds all finite extents, picks a cell size, and counts and then fills a
 * compressed cell-to-element table, where each cell's items are one contiguous slice of m_items.
 * query() checks the m_everywhere list, walks the cells the area covers, and then sorts the hits
 * by the canvas's current orderKey. cellRange() maps an extent to clamped cell indices for both
 * building and querying.
 */
#include "chart/render/CanvasIndex.h"

#include <algorithm>
#include <cmath>

namespace chart {

namespace {

// Chart boxes are 100 points and 200 points apart; cells of this size hold a few elements each.
constexpr double kCellSize = 256;
// An element that spans more cells than this (a long row line) is kept apart and checked on
// every query rather than copied into every cell it crosses.
constexpr double kMaxCellsPerElement = 16;

// A NaN or infinite edge would spoil the bounding box and the cell arithmetic, so such elements
// are kept out of the grid.
bool finite(const Extent& e)
{
    return std::isfinite(e.left) && std::isfinite(e.top) && std::isfinite(e.right) && std::isfinite(e.bottom);
}

}  // namespace

Extent extentOf(const Element& e)
{
    const Rect r = e.frame.normalized();
    return {r.x, r.y, r.x + r.width, r.y + r.height};
}

CanvasIndex::CanvasIndex(const Canvas& canvas)
{
    const auto& elements = canvas.elements();
    std::vector<ElementId> placed;
    placed.reserve(canvas.attachedCount());
    Extent all{0, 0, 0, 0};
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const Element& e = elements[i];
        if (!e.attached) continue;
        // m_count counts every attached element, including those that end up in m_everywhere.
        ++m_count;
        const Extent x = extentOf(e);
        if (!finite(x)) {
            m_everywhere.push_back(static_cast<ElementId>(i));
            continue;
        }
        // The first placed extent seeds the box; seeding from the initial zeros would wrongly pull
        // the origin into it.
        if (placed.empty()) {
            all = x;
        } else {
            all.left = std::min(all.left, x.left);
            all.top = std::min(all.top, x.top);
            all.right = std::max(all.right, x.right);
            all.bottom = std::max(all.bottom, x.bottom);
        }
        placed.push_back(static_cast<ElementId>(i));
    }
    if (placed.empty()) return;

    // Grow the cells for charts spread very thinly, so that the grid stays proportional to
    // the number of elements.
    m_cell = kCellSize;
    // Example: 1000 elements give a budget of 8096 cells. Over 100000 points square, 256-point
    // cells give 391 × 391 cells, so the size doubles until 2048 gives 49 × 49 = 2401.
    const double budget = 4.0 * static_cast<double>(placed.size()) + 4096;
    auto cellsAlong = [&](double length) { return std::floor(length / m_cell) + 1; };
    while (cellsAlong(all.right - all.left) * cellsAlong(all.bottom - all.top) > budget) m_cell *= 2;
    m_left = all.left;
    m_top = all.top;
    m_columns = static_cast<int>(cellsAlong(all.right - all.left));
    m_rows = static_cast<int>(cellsAlong(all.bottom - all.top));

    std::vector<ElementId> gridded;
    gridded.reserve(placed.size());
    std::vector<std::uint32_t> counts(static_cast<std::size_t>(m_columns) * m_rows + 1, 0);
    for (ElementId id : placed) {
        int c0, r0, c1, r1;
        cellRange(extentOf(elements[id]), c0, r0, c1, r1);
        // The product is taken in double, so a huge span cannot overflow int.
        if (double(c1 - c0 + 1) * double(r1 - r0 + 1) > kMaxCellsPerElement) {
            m_everywhere.push_back(id);
            continue;
        }
        gridded.push_back(id);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) ++counts[static_cast<std::size_t>(r) * m_columns + c];
    }
    // Exclusive prefix sums: m_start has one entry per cell plus a final total, so cell k's slice
    // ends at m_start[k + 1]. The extra slot in counts stays zero.
    m_start.assign(counts.size(), 0);
    std::uint32_t sum = 0;
    for (std::size_t k = 0; k + 1 < counts.size(); ++k) {
        m_start[k] = sum;
        sum += counts[k];
    }
    m_start.back() = sum;
    m_items.resize(sum);
    // Per-cell write cursors, starting at each cell's slice start.
    std::vector<std::uint32_t> fill(m_start.begin(), m_start.end() - 1);
    // Items go in in creation order; query() sorts by drawing order.
    for (ElementId id : gridded) {
        int c0, r0, c1, r1;
        cellRange(extentOf(elements[id]), c0, r0, c1, r1);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) m_items[fill[static_cast<std::size_t>(r) * m_columns + c]++] = id;
    }
}

void CanvasIndex::cellRange(const Extent& e, int& c0, int& r0, int& c1, int& r1) const
{
    auto clampIndex = [](double v, int n) {
        // NaN and negatives map to cell 0, and anything past the end maps to the last cell, so
        // out-of-grid coordinates land in edge cells.
        if (!(v > 0)) return 0;
        if (v >= n - 1) return n - 1;
        return static_cast<int>(v);
    };
    c0 = clampIndex(std::floor((e.left - m_left) / m_cell), m_columns);
    c1 = clampIndex(std::floor((e.right - m_left) / m_cell), m_columns);
    r0 = clampIndex(std::floor((e.top - m_top) / m_cell), m_rows);
    r1 = clampIndex(std::floor((e.bottom - m_top) / m_cell), m_rows);
}

void CanvasIndex::query(const Canvas& canvas, const Extent& area, std::vector<ElementId>& out) const
{
    out.clear();
    const auto& elements = canvas.elements();
    auto consider = [&](ElementId id) {
        // Ids from an index built on another canvas state are skipped rather than read out of
        // range.
        if (id >= elements.size()) return;
        const Element& e = elements[id];
        if (e.attached && extentOf(e).intersects(area)) out.push_back(id);
    };
    for (ElementId id : m_everywhere) consider(id);
    const bool comparable = !std::isnan(area.left) && !std::isnan(area.top) && !std::isnan(area.right) &&
        !std::isnan(area.bottom);
    // This skips the grid when it was never built (m_columns == 0), when an edge is NaN, or when
    // the area misses the grid's bounds.
    if (m_columns > 0 && comparable && area.right >= m_left && area.bottom >= m_top &&
        area.left <= m_left + m_cell * m_columns && area.top <= m_top + m_cell * m_rows) {
        int c0, r0, c1, r1;
        cellRange(area, c0, r0, c1, r1);
        for (int r = r0; r <= r1; ++r) {
            const std::size_t row = static_cast<std::size_t>(r) * m_columns;
            // Cells are stored row-major, so columns c0..c1 of one row form a single contiguous
            // run of m_items.
            for (std::uint32_t k = m_start[row + c0]; k < m_start[row + c1 + 1]; ++k) consider(m_items[k]);
        }
    }
    std::sort(out.begin(), out.end(),
              [&](ElementId a, ElementId b) { return elements[a].orderKey < elements[b].orderKey; });
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

}  // namespace chart
