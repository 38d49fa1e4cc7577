/*
 * Keeps every chart element in one vector, addressed by its index as an ElementId, and builds the
 * drawing order and a tag lookup over it. Attaching or re-attaching an element through addSubview
 * gives it the next order key, records it at slot orderKey-1 of m_slots, and links it onto the
 * chain of its tag in an open-addressed table whose empty slots hold tag 0. Re-attaching first
 * unindexes the element, leaving a kNoElement hole at its old slot, so bringing to front only ever
 * appends. drawingOrder reads the slots in order and skips the holes.
 */
#include "Canvas.h"

#include <stdexcept>

namespace chart {

Rect Rect::normalized() const
{
    Rect r = *this;
    // A negative extent flips the origin to the other end, e.g. x 10 with width -4 becomes x 6
    // with width 4.
    if (r.width < 0) {
        r.x += r.width;
        r.width = -r.width;
    }
    if (r.height < 0) {
        r.y += r.height;
        r.height = -r.height;
    }
    return r;
}

Rgba plateColor()
{
    // A name plate is grey 64/255 at alpha 0.7, each value held in single precision: its
    // components are those floats widened, not the nearer doubles.
    const float grey = 64.0f / 255.0f;
    const float alpha = 0.7f;
    return {grey, grey, grey, alpha};
}

namespace {

// Keeps the tag table at most three quarters full.
std::size_t tagTableSizeFor(std::size_t tags)
{
    // Sizes stay powers of two so size-1 works as a probe mask; for 13 tags, 16 allows only 12, so
    // the result is 32.
    std::size_t size = 16;
    while (size / 4 * 3 < tags) size *= 2;
    return size;
}

// Fibonacci hashing: spreads consecutive tags, the common case, over the whole table.
std::size_t tagHash(std::int64_t tag, std::size_t mask)
{
    return static_cast<std::size_t>((static_cast<std::uint64_t>(tag) * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}

}  // namespace

void Canvas::reserveMore(std::size_t elements, std::size_t orderKeys, std::size_t tagged)
{
    m_elements.reserve(m_elements.size() + elements);
    m_tagLinks.reserve(m_tagLinks.size() + elements);
    m_slots.reserve(m_slots.size() + orderKeys);
    // Tags already in the table are counted as if all were new: an upper bound is enough.
    const std::size_t size = tagTableSizeFor(m_tagCount + tagged);
    if (size > m_tags.size()) rehashTags(size);
}

Element& Canvas::create(ElementKind kind, std::int64_t tag, const Rect& frame, Fill background)
{
    // Capping the count at kNoElement keeps every real id distinct from that marker. The returned
    // reference lasts only until the next element is created.
    if (m_elements.size() >= kNoElement) throw std::length_error("canvas: too many elements");
    Element& e = m_elements.emplace_back();
    m_tagLinks.emplace_back();
    e.kind = kind;
    e.tag = tag;
    e.frame = frame;
    e.background = background;
    return e;
}

ElementId Canvas::createBox(std::int64_t tag, Fill background)
{
    create(ElementKind::Box, tag, {100, 50, 100, 100}, background);
    return static_cast<ElementId>(m_elements.size() - 1);
}

ElementId Canvas::createPhotoButton(std::int64_t tag, Fill background)
{
    Element& e = create(ElementKind::PhotoButton, tag, {0, 0, 100, 100}, background);
    e.borderWidth = kPhotoButtonBorder;
    e.backgroundImage = kPlaceholderPhoto;
    e.action = kPhotoButtonAction;
    e.contentMode = kContentModeAspectFill;
    return static_cast<ElementId>(m_elements.size() - 1);
}

ElementId Canvas::createNamePlate(std::string text)
{
    Element& e = create(ElementKind::NamePlate, 0, {0, 0, 100, 20}, Fill::Plate);
    e.text = std::move(text);
    return static_cast<ElementId>(m_elements.size() - 1);
}

std::size_t Canvas::findTag(std::int64_t tag) const
{
    // Absent tags report m_tags.size(), which is also 0 for an empty table. Probing always ends,
    // because the table is never more than three quarters full.
    if (m_tags.empty()) return 0;
    const std::size_t mask = m_tags.size() - 1;
    for (std::size_t i = tagHash(tag, mask);; i = (i + 1) & mask) {
        if (m_tags[i].tag == tag) return i;
        if (m_tags[i].tag == 0) return m_tags.size();
    }
}

Canvas::TagEntry& Canvas::insertTag(std::int64_t tag)
{
    // Growing before probing guarantees a free slot. A tag that is already present returns its
    // existing entry and is not counted twice.
    if (m_tags.empty() || (m_tagCount + 1) > m_tags.size() / 4 * 3)
        rehashTags(tagTableSizeFor(m_tagCount + 1));
    const std::size_t mask = m_tags.size() - 1;
    for (std::size_t i = tagHash(tag, mask);; i = (i + 1) & mask) {
        TagEntry& entry = m_tags[i];
        if (entry.tag == tag) return entry;
        if (entry.tag == 0) {
            entry.tag = tag;
            ++m_tagCount;
            return entry;
        }
    }
}

void Canvas::rehashTags(std::size_t size)
{
    std::vector<TagEntry> old(size);
    // The new empty table is swapped in, and the old entries are re-probed into it. Their first
    // and last ids carry over unchanged, because the chain links live in m_tagLinks.
    old.swap(m_tags);
    const std::size_t mask = size - 1;
    for (const TagEntry& entry : old) {
        if (entry.tag == 0) continue;
        std::size_t i = tagHash(entry.tag, mask);
        while (m_tags[i].tag != 0) i = (i + 1) & mask;
        m_tags[i] = entry;
    }
}

void Canvas::index(ElementId id)
{
    m_slots.push_back(id);
    ++m_attached;
    const std::int64_t tag = m_elements[id].tag;
    if (tag == 0) return;
    // Order keys only grow, so the element joins its tag's chain at the end.
    TagEntry& entry = insertTag(tag);
    m_tagLinks[id] = {entry.last, kNoElement};
    if (entry.last != kNoElement)
        m_tagLinks[entry.last].next = id;
    else
        entry.first = id;
    entry.last = id;
}

void Canvas::unindex(ElementId id)
{
    const Element& e = m_elements[id];
    // The slot becomes a hole rather than being erased, so the other elements keep valid order
    // keys. The tag entry itself stays in the table even when its chain empties.
    m_slots[e.orderKey - 1] = kNoElement;
    --m_attached;
    if (e.tag == 0) return;
    TagEntry& entry = m_tags[findTag(e.tag)];  // an attached element's tag has its entry
    const TagLink link = m_tagLinks[id];
    if (link.previous != kNoElement)
        m_tagLinks[link.previous].next = link.next;
    else
        entry.first = link.next;
    if (link.next != kNoElement)
        m_tagLinks[link.next].previous = link.previous;
    else
        entry.last = link.previous;
    m_tagLinks[id] = {};
}

void Canvas::addSubview(ElementId id)
{
    Element& e = m_elements.at(id);
    if (m_slots.size() >= std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("canvas: too many order keys");
    // An attached element is unlinked first, so it never sits twice in m_slots or in its tag
    // chain.
    if (e.attached) unindex(id);
    e.attached = true;
    // The key is size+1 because index pushes the id, putting it at slot orderKey-1.
    e.orderKey = static_cast<std::uint32_t>(m_slots.size() + 1);
    index(id);
}

ElementId Canvas::addLine(const Rect& rect)
{
    create(ElementKind::Line, 0, rect, Fill::None);
    const auto id = static_cast<ElementId>(m_elements.size() - 1);
    addSubview(id);
    return id;
}

void Canvas::bringSubviewToFront(ElementId id)
{
    // Detached elements stay detached. Every call on an attached one grows m_slots by one.
    if (!m_elements.at(id).attached) return;
    addSubview(id);
}

ElementId Canvas::viewWithTag(std::int64_t tag) const
{
    // Tag 0 elements are never indexed. Otherwise the result is the tag's attached element with
    // the lowest order key.
    if (tag == 0) return kNoElement;
    const std::size_t i = findTag(tag);
    return i < m_tags.size() ? m_tags[i].first : kNoElement;
}

void Canvas::setCenter(ElementId id, Point p)
{
    Rect& f = m_elements.at(id).frame;
    // Only the origin moves: a width of 100 centred at x 300 gives x 250.
    f.x = p.x - f.width / 2;
    f.y = p.y - f.height / 2;
}

std::vector<ElementId> Canvas::drawingOrder() const
{
    std::vector<ElementId> out;
    out.reserve(m_attached);
    for (ElementId id : m_slots)
        if (id != kNoElement) out.push_back(id);
    return out;
}

}  // namespace chart
