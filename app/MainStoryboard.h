#pragma once
#include "platform/Storyboard.h"

#include <memory>

// The application's storyboard: its scenes by identifier, and the initial scene, a
// navigation controller whose root is the family form.
std::unique_ptr<ui::Storyboard> makeMainStoryboard();
