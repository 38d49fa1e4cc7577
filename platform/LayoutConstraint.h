#pragma once
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace ui {

// Which part of a view a constraint fixes.
enum class LayoutAttribute : int {
    Leading,  // left edge, `constant` points in from the superview's left edge
    Trailing,  // right edge, `constant` points in from the superview's right edge
    Top,  // top edge, `constant` points down from the superview's top edge
    Bottom,  // bottom edge, `constant` points up from the superview's bottom edge
    Width,  // width = `constant`
    Height,  // height = `constant`
    CenterX,  // centre `constant` points right of the superview's centre
    CenterY,  // centre `constant` points below the superview's centre
};

// One rule that places or sizes a view inside its superview. A view's constraints together
// give its frame: a size constraint fixes the size; otherwise two opposite edges give it,
// and with neither the view keeps its size. One edge or a centre places it; with none the
// view stays where it is. Constraints are laid out when they are made, when their constant
// changes and when the superview changes size. A frame set on a constrained view by hand
// lasts until the next layout pass, which runs from the event loop (or at once through
// layoutIfNeeded), as on a phone. The constraint belongs to the view it constrains.
class LayoutConstraint : public QObject {
    Q_OBJECT
public:
    static LayoutConstraint* constraintWithItem(QWidget* view, LayoutAttribute attribute, double constant);

    QWidget* firstItem() const { return m_view.data(); }
    LayoutAttribute firstAttribute() const { return m_attribute; }
    double constant() const { return m_constant; }
    // Lays the view out again at once.
    void setConstant(double constant);

private:
    LayoutConstraint(QWidget* view, LayoutAttribute attribute, double constant);

    QPointer<QWidget> m_view;
    LayoutAttribute m_attribute;
    double m_constant;
};

// Lays out now every constrained view at or below `view`, and drops their pending passes.
void layoutIfNeeded(QWidget* view);

// The frame the constraints of `view` give it inside a superview of `superviewSize`, starting
// from its current frame where they leave something open.
QRect constrainedFrame(const QWidget* view, const QSize& superviewSize);

}  // namespace ui
