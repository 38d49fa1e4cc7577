#pragma once
// An indeterminate busy overlay laid over a view.
class QWidget;

namespace progress {

class ProgressOverlay {
public:
    // Covers `view` with a dimmed layer and a busy indicator; the overlay follows the view's
    // size. Showing twice over the same view keeps one overlay.
    static QWidget* showHUDAddedTo(QWidget* view, bool animated);
    // Removes the overlay from `view`; false when there was none.
    static bool hideHUDForView(QWidget* view, bool animated);
    static QWidget* HUDForView(QWidget* view);
};

}  // namespace progress
