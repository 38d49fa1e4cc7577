/*
 * Holds each storyboard's scene factories by identifier, plus one process-wide registry of cell
 * factories keyed by nib name. Instantiating a scene calls its factory and marks the result with
 * this storyboard.
 */
#include "platform/Storyboard.h"

#include "platform/TableView.h"

#include <stdexcept>

namespace ui {

void Storyboard::registerScene(const std::string& identifier, SceneFactory factory)
{
    // Registering an identifier a second time replaces its factory.
    m_scenes[identifier] = std::move(factory);
}

std::unique_ptr<ViewController> Storyboard::instantiateViewControllerWithIdentifier(
    const std::string& identifier)
{
    const auto it = m_scenes.find(identifier);
    if (it == m_scenes.end()) {
        throw std::out_of_range("storyboard '" + m_name + "' has no scene '" + identifier + "'");
    }
    auto vc = it->second();
    // A factory may return nullptr. That result is passed back as is, with no storyboard set.
    if (vc) vc->setStoryboard(this);
    return vc;
}

std::unique_ptr<ViewController> Storyboard::instantiateInitialViewController()
{
    if (!m_initial) return nullptr;
    auto vc = m_initial();
    if (vc) {
        vc->setStoryboard(this);
        // Only the direct children that the initial factory already attached are marked. Deeper
        // descendants are not visited.
        for (ViewController* child : vc->childViewControllers()) child->setStoryboard(this);
    }
    return vc;
}

namespace {
std::map<std::string, Nib::CellFactory>& nibRegistry()
{
    static std::map<std::string, Nib::CellFactory> registry;
    return registry;
}
}  // namespace

void Nib::registerNib(const std::string& name, CellFactory factory)
{
    nibRegistry()[name] = std::move(factory);
}

TableViewCell* Nib::instantiate() const
{
    return instantiateAs<TableViewCell>();
}

Nib Nib::nibWithNibName(const std::string& name)
{
    Nib nib;
    nib.m_name = name;
    const auto it = nibRegistry().find(name);
    // For an unknown name, m_factory stays empty, so isValid() is false and instantiating the nib
    // gives nullptr.
    if (it != nibRegistry().end()) nib.m_factory = it->second;
    return nib;
}

}  // namespace ui
