#pragma once
#include "tools/artgen/Icons.h"

namespace artgen {

// Full-screen backgrounds for the chart (828 x 1792 pixels, a portrait phone screen at 2x) and a
// 160-pixel square thumbnail of each for the background picker.
std::vector<Picture> drawBackgrounds();

}  // namespace artgen
