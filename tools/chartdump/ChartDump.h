#pragma once

// Conversion between a family given as JSON and the chart model built from it, for the
// chartdump developer tool and for tests that compare whole charts.

#include <stdexcept>
#include <string>
#include <string_view>

#include "chart/model/ChartBuilder.h"

namespace chartdump {

// Input that is not a family object: not JSON, not an object, a required key missing, or a
// value of the wrong type or out of range.
class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The builder's inputs and scene geometry read from one family object.
struct Family {
    chart::ChartInput input;
    chart::Size rootViewSize = chart::kDefaultRootViewSize;
    chart::Rect contentViewFrame = chart::kDefaultContentViewFrame;
};

// Throws InputError.
Family parseFamily(std::string_view json);

// The built chart as one line of JSON (no trailing newline).
std::string dumpChart(const chart::ChartModel& model);

// parseFamily, buildChart and dumpChart in one go. Throws InputError.
std::string dumpFamily(std::string_view json);

}  // namespace chartdump
