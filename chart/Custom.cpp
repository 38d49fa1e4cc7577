#include "chart/Custom.h"

custom::custom()
{
    // The row of the menu's panel: 44 points high, clear over the panel's dark background.
    resize(180, 44);
    setBackgroundColor(ui::Color::clearColor());
    // A command row takes the keyboard itself: Return or Space runs its command.
    setFocusPolicy(Qt::StrongFocus);
}
