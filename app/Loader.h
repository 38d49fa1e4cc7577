#pragma once
#include <QString>

namespace ui {
class ViewController;
}

// Shows and hides the busy overlay over a screen, together with the network activity flag.
class Loader {
public:
    // The message is not shown: the overlay is a plain busy indicator.
    static void showWithMessage(const QString& message, ui::ViewController* delegate);
    static void hideWithDelegate(ui::ViewController* delegate);
};
