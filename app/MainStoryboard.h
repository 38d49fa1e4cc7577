#pragma once
#include "platform/Storyboard.h"

#include <memory>

// Makes the compiled-in pictures and settings available; safe to call more than once.
void initApplicationResources();

// The application's storyboard: its scenes by identifier, and the initial scene, a
// navigation controller whose root is the family form.
std::unique_ptr<ui::Storyboard> makeMainStoryboard();
