#pragma once
#include "platform/Color.h"
#include "platform/View.h"

#include <QPointF>
#include <QPointer>
#include <QScrollArea>
#include <QSizeF>

class QScrollBar;
class QTimer;

namespace ui {

class ScrollView;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView*) {}
};

// A view that shows part of a larger content area and scrolls it: by dragging the content
// with the mouse (a press and release without movement stays a tap for the view under the
// pointer), with the wheel and with its scroll indicators. The indicators are thin bars laid
// over the content's edges that show while the content moves (and briefly when the view
// appears or its content changes size), then fade, so that they hide nothing for long; while
// the pointer is on one, it stays and can be dragged. The scroll view's subviews live in
// content coordinates, origin at the content's top-left corner; the content size alone
// decides how far it scrolls. Subviews reaching past the content size still show where the
// scroll view is larger than its content. It has no background of its own unless one is set.
class ScrollView : public QScrollArea {
    Q_OBJECT
public:
    explicit ScrollView(QWidget* parent = nullptr);
    ~ScrollView() override;

    QSizeF contentSize() const { return m_contentSize; }
    // Ignored while a content view decides the content size.
    void setContentSize(QSizeF size);

    // How far the content is scrolled: the content point shown at the top-left corner.
    QPointF contentOffset() const;
    // Kept within the scrollable range. The animated flag is accepted; changes are immediate.
    void setContentOffset(QPointF offset, bool animated = false);

    ContentMode contentMode() const { return m_contentMode; }
    void setContentMode(ContentMode mode) { m_contentMode = mode; }

    void setDelegate(ScrollViewDelegate* delegate) { m_delegate = delegate; }
    ScrollViewDelegate* delegate() const { return m_delegate; }

    void setBackgroundColor(const Color& color);

    // Subviews in content coordinates, in subview order (later ones are drawn above).
    void addSubview(QWidget* view);
    void bringSubviewToFront(QWidget* view);
    void sendSubviewToBack(QWidget* view);
    // The widget that holds the subviews.
    QWidget* contentContainer() const { return m_container; }

    // A subview pinned to the content's top-left corner whose size is the content size, as a
    // content view held by edge constraints is. It becomes a subview when it is not one.
    void setContentView(QWidget* view);
    QWidget* contentView() const { return m_contentView.data(); }
    // Forms put the one widget they place inside a scroll area here: it becomes the content
    // view. (This replaces QScrollArea::setWidget for calls made on a ScrollView.)
    void setWidget(QWidget* view) { setContentView(view); }

    // A subview that stays put behind the content while the content scrolls over it: at every
    // offset and every size of the scroll view it covers exactly the visible area. It becomes
    // the rearmost subview; nullptr lets go of it (it stays where it is).
    void setBackgroundView(QWidget* view);
    QWidget* backgroundView() const { return m_backgroundView.data(); }

    // Whether the mouse is dragging the content right now.
    bool isDragging() const { return m_panning; }

    // Scrolls as little as needed to show `area` (content coordinates) whole, clear of the
    // controls that float over the view's top and bottom edges (a back button laid over a
    // chart); an area too large to show whole shows its start. Returns whether it scrolled.
    bool revealContentRect(const QRect& area);

protected:
    // Tab goes where the window's one keyboard walk says, without scrolling: the area would
    // otherwise bring the subview that last had the keyboard into view, even as the keyboard
    // leaves it. A content view that takes the keyboard shows its own focus (the chart scrolls
    // its focused box into view), and a list scrolls its items in as Tab reaches them.
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    // Called after every change of the content offset.
    virtual void didScroll();

private:
    void watch(QObject* object);
    void sizeContainer();
    QScrollBar* makeIndicator(QScrollBar* bar);
    // Copies range, page, step and value of the area's hidden bars to the indicators.
    void followBars();
    void placeIndicators();
    // Shows the indicators for a while (when there is something to scroll).
    void flashIndicators();
    void placeBackgroundView();
    bool handleMouse(QObject* watched, QEvent* event);
    // How far the controls floating over the view reach into it from its top and bottom.
    QMargins coveredMargins() const;

    QWidget* m_container;
    QScrollBar* m_hIndicator = nullptr;
    QScrollBar* m_vIndicator = nullptr;
    QTimer* m_fade = nullptr;
    bool m_indicatorsShown = false;
    QPointer<QWidget> m_contentView;
    QPointer<QWidget> m_backgroundView;
    QSizeF m_contentSize;
    ContentMode m_contentMode = ContentMode::ScaleToFill;
    ScrollViewDelegate* m_delegate = nullptr;

    // Dragging: where the press was, the offset then, and which widget took the press.
    bool m_tracking = false;
    bool m_panning = false;
    bool m_cancelling = false;
    QPointF m_pressGlobal;
    QPointF m_pressOffset;
    QPointer<QWidget> m_pressTarget;
};

}  // namespace ui
