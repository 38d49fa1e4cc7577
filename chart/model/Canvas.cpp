#include "Canvas.h"

#include <stdexcept>

namespace chart {

Rect Rect::normalized() const
{
    Rect r = *this;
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
    // The plate colour is given in single precision; keep that rounding so that a painted
    // plate matches the original colour bit for bit.
    const float grey = 64.0f / 255.0f;
    const float alpha = 0.7f;
    return {grey, grey, grey, alpha};
}

ElementId Canvas::create(Element e)
{
    if (m_elements.size() >= kNoElement) throw std::length_error("canvas: too many elements");
    m_elements.push_back(std::move(e));
    return static_cast<ElementId>(m_elements.size() - 1);
}

ElementId Canvas::createBox(std::int64_t tag, Fill background)
{
    Element e;
    e.kind = ElementKind::Box;
    e.tag = tag;
    e.frame = {100, 50, 100, 100};
    e.background = background;
    return create(std::move(e));
}

ElementId Canvas::createPhotoButton(std::int64_t tag, Fill background)
{
    Element e;
    e.kind = ElementKind::PhotoButton;
    e.tag = tag;
    e.frame = {0, 0, 100, 100};
    e.background = background;
    e.borderWidth = kPhotoButtonBorder;
    e.backgroundImage = kPlaceholderPhoto;
    e.action = kPhotoButtonAction;
    e.contentMode = kContentModeAspectFill;
    return create(std::move(e));
}

ElementId Canvas::createNamePlate(std::string text)
{
    Element e;
    e.kind = ElementKind::NamePlate;
    e.frame = {0, 0, 100, 20};
    e.background = Fill::Plate;
    e.text = std::move(text);
    return create(std::move(e));
}

void Canvas::index(ElementId id)
{
    const Element& e = m_elements[id];
    m_slots.push_back(id);
    ++m_attached;
    if (e.tag != 0) m_byTag[e.tag].emplace_back(e.orderKey, id);
}

void Canvas::unindex(ElementId id)
{
    const Element& e = m_elements[id];
    m_slots[e.orderKey - 1] = kNoElement;
    --m_attached;
    if (e.tag != 0) {
        auto it = m_byTag.find(e.tag);
        if (it != m_byTag.end()) {
            auto& list = it->second;
            for (auto entry = list.begin(); entry != list.end(); ++entry) {
                if (entry->first == e.orderKey) {
                    list.erase(entry);
                    break;
                }
            }
        }
    }
}

void Canvas::addSubview(ElementId id)
{
    Element& e = m_elements.at(id);
    if (e.attached) unindex(id);
    e.attached = true;
    e.orderKey = m_slots.size() + 1;
    index(id);
}

ElementId Canvas::addLine(const Rect& rect)
{
    Element e;
    e.kind = ElementKind::Line;
    e.frame = rect;
    const ElementId id = create(std::move(e));
    addSubview(id);
    return id;
}

void Canvas::bringSubviewToFront(ElementId id)
{
    if (!m_elements.at(id).attached) return;
    addSubview(id);
}

ElementId Canvas::viewWithTag(std::int64_t tag) const
{
    if (tag == 0) return kNoElement;
    auto it = m_byTag.find(tag);
    if (it == m_byTag.end() || it->second.empty()) return kNoElement;
    return it->second.front().second;
}

void Canvas::setCenter(ElementId id, Point p)
{
    Rect& f = m_elements.at(id).frame;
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
