#pragma once

// The chart content view as a plain model: one ordered list of elements (boxes, connector
// lines, photo buttons, name plates) in drawing order, bottom first. The chart screen paints
// this list; the builder and the tests read it directly.

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace chart {

struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    double width = 0;
    double height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// A rectangle as (x, y, width, height) with (x, y) the top-left corner. A line rectangle may
// carry a negative width or height; it then extends leftwards or upwards from (x, y).
struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    Point center() const { return {x + width / 2, y + height / 2}; }
    // The same area with non-negative width and height.
    Rect normalized() const;
    friend bool operator==(const Rect&, const Rect&) = default;
};

// A colour with components in 0..1.
struct Rgba {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

enum class ElementKind : std::uint8_t {
    Box,
    Line,
    PhotoButton,
    NamePlate
};

// What is painted behind an element. Lines are always white bars and ignore this.
enum class Fill : std::uint8_t {
    None,  // transparent
    Black,  // boxes of rows 1 to 4, father's-sibling boxes, buttons of rows 2 and 3, cousin buttons
    Plate,  // the name plates' grey: red = green = blue = 64/255 (as float), alpha 0.7 (as float)
};

// The grey behind a name plate, with the single-precision rounding the plate colour carries.
Rgba plateColor();

// Stable handle of an element: its index in creation order. It never changes, whatever
// happens to the drawing order.
using ElementId = std::uint32_t;
inline constexpr ElementId kNoElement = std::numeric_limits<ElementId>::max();

inline constexpr const char* kPlaceholderPhoto = "add2.png";
inline constexpr const char* kPhotoButtonAction = "buttonPressed";
inline constexpr std::int64_t kContentModeAspectFill = 2;
inline constexpr double kPhotoButtonBorder = 2.0;

// One element of the content view. A chart holds a few elements per person, so the members are
// laid out to keep an element small: the texts every photo button shares are views of the
// constants above rather than copies, and the small fields share the last eight bytes.
struct Element {
    Rect frame;  // for a line: the rectangle handed to the path, sign kept
    std::string text;  // name plates: the name shown (centred, white, one line)
    std::string_view backgroundImage;  // photo buttons: the placeholder picture for the normal state
    std::string_view action;  // photo buttons: the screen's action for touch-up-inside
    std::int64_t tag = 0;  // 0 for plates and lines
    double borderWidth = 0;  // white border; 2.0 on photo buttons
    std::uint32_t orderKey = 0;  // position key in the drawing order; larger is drawn later
    ElementKind kind = ElementKind::Box;
    Fill background = Fill::None;
    std::int8_t contentMode = 0;  // photo buttons: aspect-fill
    bool attached = false;  // added to the content view (in the drawing order)
};

// The chart content view. Adds append at the top of the drawing order; bringing an element to
// the front gives it a fresh, larger order key and leaves a hole at its old key, so the drawing
// order is materialised on demand and adds, bring-to-front and look-ups take constant time.
// Look-up by tag returns the attached element that is earliest in the drawing order, as the
// platform's tag look-up does among siblings.
//
// Storage is flat: the elements, the element at each order key, and a tag table whose entries
// chain the attached elements of one tag in drawing order through a link per element. reserveMore()
// sizes all of it up front, so that a build whose size is known allocates each array once.
class Canvas {
public:
    // Room for `elements` more elements, `orderKeys` more adds and bring-to-fronts, and `tagged`
    // more elements with a tag other than 0. Only capacity changes; going beyond it stays correct.
    void reserveMore(std::size_t elements, std::size_t orderKeys, std::size_t tagged);

    // Creation does not add the element to the drawing order; addSubview does. Boxes start with
    // the frame (100, 50, 100, 100), photo buttons with (0, 0, 100, 100) and plates with
    // (0, 0, 100, 20); the builder then sets their centres.
    ElementId createBox(std::int64_t tag, Fill background);
    // Custom button: aspect-fill content, placeholder picture, white border 2.0, pressed action.
    ElementId createPhotoButton(std::int64_t tag, Fill background);
    ElementId createNamePlate(std::string text);

    // Appends an element at the top of the drawing order (or moves it there when it is
    // already attached, as adding a subview twice does).
    void addSubview(ElementId id);
    // A connector line: a white bar on the given rectangle, added at the top.
    ElementId addLine(const Rect& rect);
    // Moves an attached element to the top of the drawing order; a no-op for a detached one.
    void bringSubviewToFront(ElementId id);

    // Earliest attached element carrying the tag in the drawing order, or kNoElement. Tag 0
    // (plates, lines) is not looked up.
    ElementId viewWithTag(std::int64_t tag) const;

    const Element& element(ElementId id) const { return m_elements.at(id); }
    Point center(ElementId id) const { return element(id).frame.center(); }
    const Rect& frameOf(ElementId id) const { return element(id).frame; }
    // Moves the element so that its centre is p; its size stays.
    void setCenter(ElementId id, Point p);

    // Every element ever created, attached or not, indexed by ElementId.
    const std::vector<Element>& elements() const { return m_elements; }
    // Attached elements, bottom first.
    std::vector<ElementId> drawingOrder() const;
    // Calls f(id) for every attached element, bottom first, without building a list.
    template <class F>
    void forEachInDrawingOrder(F&& f) const
    {
        for (const ElementId id : m_slots)
            if (id != kNoElement) f(id);
    }
    std::size_t attachedCount() const { return m_attached; }

    // The content view's own geometry (set by the scroll fit) and background.
    Rect frame;
    Rect bounds;
    bool backgroundClear = false;

private:
    // One tag's attached elements: the first and last in drawing order. Tag 0 marks a free slot.
    struct TagEntry {
        std::int64_t tag = 0;
        ElementId first = kNoElement;
        ElementId last = kNoElement;
    };
    // The neighbours of an attached element among the attached elements of its tag.
    struct TagLink {
        ElementId previous = kNoElement;
        ElementId next = kNoElement;
    };

    Element& create(ElementKind kind, std::int64_t tag, const Rect& frame, Fill background);
    void index(ElementId id);
    void unindex(ElementId id);
    // The tag's entry in the table, or the table's size when it has none.
    std::size_t findTag(std::int64_t tag) const;
    TagEntry& insertTag(std::int64_t tag);
    void rehashTags(std::size_t capacity);

    std::vector<Element> m_elements;
    std::vector<TagLink> m_tagLinks;  // by ElementId
    // Element at each order key (key k at index k - 1); kNoElement where an element has left.
    std::vector<ElementId> m_slots;
    std::size_t m_attached = 0;
    // Open addressing with linear probing over a power-of-two table; a tag keeps its entry once
    // it has one, so nothing is ever removed and no probe chain is broken.
    std::vector<TagEntry> m_tags;
    std::size_t m_tagCount = 0;
};

}  // namespace chart
