#pragma once
#include "platform/ViewController.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace ui {

class TableViewCell;

// The scenes of the application by identifier. Each scene is a screen class that builds its
// view from a designer form; the storyboard makes a new one on every request and tells it
// which storyboard it came from.
class Storyboard {
public:
    using SceneFactory = std::function<std::unique_ptr<ViewController>()>;

    explicit Storyboard(std::string name) : m_name(std::move(name)) {}
    const std::string& name() const { return m_name; }

    void registerScene(const std::string& identifier, SceneFactory factory);
    void setInitialScene(SceneFactory factory) { m_initial = std::move(factory); }

    // Throws std::out_of_range for an identifier with no scene: that is a mistake in the
    // program, not a condition to carry on from.
    std::unique_ptr<ViewController> instantiateViewControllerWithIdentifier(const std::string& identifier);
    std::unique_ptr<ViewController> instantiateInitialViewController();

    template <class T>
    std::unique_ptr<T> instantiate(const std::string& identifier)
    {
        auto vc = instantiateViewControllerWithIdentifier(identifier);
        if (auto* typed = dynamic_cast<T*>(vc.get())) {
            vc.release();
            return std::unique_ptr<T>(typed);
        }
        return nullptr;
    }

private:
    std::string m_name;
    std::map<std::string, SceneFactory> m_scenes;
    SceneFactory m_initial;
};

// A cell form by name. Cell classes register their form's factory once; tables and
// collection views make cells from it.
class Nib {
public:
    using CellFactory = std::function<QWidget*()>;

    static void registerNib(const std::string& name, CellFactory factory);
    // A nib with no factory when the name is unknown; instantiating it gives nullptr.
    static Nib nibWithNibName(const std::string& name);

    const std::string& name() const { return m_name; }
    bool isValid() const { return static_cast<bool>(m_factory); }
    // A new cell of the form, or nullptr when there is no factory or the form makes some other
    // kind of view (that view is deleted).
    template <class Cell>
    Cell* instantiateAs() const
    {
        QWidget* made = m_factory ? m_factory() : nullptr;
        if (auto* cell = dynamic_cast<Cell*>(made)) return cell;
        delete made;
        return nullptr;
    }
    TableViewCell* instantiate() const;

private:
    std::string m_name;
    CellFactory m_factory;
};

}  // namespace ui
