#pragma once

// A spatial index of a chart canvas, so that painting a small part of a chart of thousands of
// people, or finding the photo button under a tap, looks at the elements near that part only.
//
// The index records where each attached element was when it was built. A built chart does not
// move its elements afterwards (only photos change), so the chart screen builds it once. The
// order of the answer is read from the canvas at query time, so bringing an element to the
// front needs no rebuild; moving, adding or detaching elements does.

#include "chart/model/Canvas.h"

#include <cstdint>
#include <vector>

namespace chart {

// A rectangle in content coordinates as left, top, right, bottom.
struct Extent {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    bool intersects(const Extent& o) const
    {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
};

class CanvasIndex {
public:
    CanvasIndex() = default;
    explicit CanvasIndex(const Canvas& canvas);

    // Appends to `out` every attached element whose frame (normalised, for lines) meets
    // `area`, bottom first in the canvas's drawing order. `out` is cleared first.
    void query(const Canvas& canvas, const Extent& area, std::vector<ElementId>& out) const;

    // How many elements were attached when the index was built.
    std::size_t size() const { return m_count; }

private:
    void cellRange(const Extent& e, int& c0, int& r0, int& c1, int& r1) const;

    std::size_t m_count = 0;
    double m_left = 0;
    double m_top = 0;
    double m_cell = 1;
    int m_columns = 0;
    int m_rows = 0;
    // Cell (c, r) holds m_items[m_start[r * m_columns + c] .. m_start[... + 1]).
    std::vector<std::uint32_t> m_start;
    std::vector<ElementId> m_items;
    // Elements too large for the grid (or with coordinates it cannot place): always checked.
    std::vector<ElementId> m_everywhere;
};

// The area an element's frame covers: lines are normalised first.
Extent extentOf(const Element& e);

}  // namespace chart
