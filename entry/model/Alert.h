#pragma once

#include <string>

namespace entry {

// An alert for the screen to present: a title, a message and the title of its one button,
// which only closes the alert. The models return alerts as values and never show anything.
struct Alert {
    std::string title;
    std::string message;
    std::string buttonTitle;

    friend bool operator==(const Alert&, const Alert&) = default;
};

}  // namespace entry
