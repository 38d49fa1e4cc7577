#pragma once
#include "chart/model/Canvas.h"
#include "chart/render/ChartPainter.h"
#include "platform/FocusRing.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

// The chart content view: one widget that paints the whole chart from its canvas model and
// answers taps on the photo buttons painted in it. Its top-left corner shows the canvas
// point at the canvas's bounds origin. Only the part being exposed is painted, so panning
// over a chart of thousands of people stays smooth. For accessibility tools every photo
// button is a button of its own, named after the person on the plate under it. The view takes
// the keyboard: one photo button at a time has it (shown by a ring when the keyboard brought
// it there), the arrow keys move it, and Return or Space presses it.
class ChartContentView : public QWidget, public ui::DrawsOwnFocusRing {
    Q_OBJECT
public:
    explicit ChartContentView(QWidget* parent = nullptr);
    ~ChartContentView() override;

    // The canvas stays its owner's; it must outlive the view or be taken away first.
    void setCanvas(const chart::Canvas* canvas);
    const chart::Canvas* canvas() const { return m_canvas; }
    const chart::CanvasIndex& canvasIndex() const { return m_index; }

    // The photo a photo button shows over its placeholder.
    void setPhoto(chart::ElementId button, const QImage& photo);
    const QImage* photo(chart::ElementId button) const;
    chart::PhotoLookup photoLookup() const;

    // What a tap on a photo button does.
    void setPhotoButtonAction(std::function<void(chart::ElementId)> action) { m_action = std::move(action); }
    // Presses the photo button as a tap would.
    void pressPhotoButton(chart::ElementId button);

    // Canvas point shown at a widget point, and the other way round.
    QPointF contentPoint(QPointF widgetPoint) const;
    QRectF widgetRect(const chart::Rect& contentRect) const;

    // The photo buttons in reading order (rows top to bottom, each left to right), and the
    // name on the plate under a button ("" when it has none). Worked out on first use.
    const std::vector<chart::ElementId>& photoButtons() const;
    int indexOfPhotoButton(chart::ElementId button) const;
    std::string plateText(chart::ElementId button) const;

    // The photo button that has the keyboard while the view has it (kNoElement for none).
    chart::ElementId focusedPhotoButton() const { return m_focused; }
    // Whether the box with the keyboard wears its ring: the keyboard brought it there.
    bool showsFocusRing() const override
    {
        return hasFocus() && m_ringShown && m_focused != chart::kNoElement;
    }
    // Gives `button` the keyboard's place; with `reveal`, scrolls it (with its plate) into view.
    void setFocusedPhotoButton(chart::ElementId button, bool reveal = true);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void indexButtons() const;
    // The button the arrow key `key` leads to from the focused one (itself at an edge).
    chart::ElementId neighbour(int key) const;
    // The area the focused button's ring is drawn in, in widget points.
    QRect focusArea(chart::ElementId button) const;

    const chart::Canvas* m_canvas = nullptr;
    // Built once per canvas: every paint and tap looks elements up through it.
    chart::CanvasIndex m_index;
    std::unordered_map<chart::ElementId, QImage> m_photos;
    std::function<void(chart::ElementId)> m_action;
    chart::ElementId m_pressed = chart::kNoElement;
    chart::ElementId m_focused = chart::kNoElement;
    // Whether the keyboard (not a click) brought the focus, so the ring shows.
    bool m_ringShown = false;

    // Accessibility index, built lazily.
    mutable bool m_indexed = false;
    mutable std::vector<chart::ElementId> m_buttons;
    mutable std::unordered_map<chart::ElementId, int> m_buttonIndex;
    mutable std::unordered_map<chart::ElementId, chart::ElementId> m_plateOf;
};
