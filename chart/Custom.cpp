#include "chart/Custom.h"

custom::custom()
{
    // The row of the menu's panel: 44 points high, clear over the panel's dark background.
    resize(180, 44);
    setBackgroundColor(ui::Color::clearColor());
}
