#pragma once

// Conversion between a family given as JSON and the chart model built from it, for the
// chartdump developer tool and for tests that compare whole charts.

#include <functional>
#include <optional>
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
    // The first key of the object that is not a family's (its value was dropped unread).
    std::optional<std::string> unknownKey;
};

// What the tools' --help says about their input: the keys, the slot order of kinvorraArr and
// the father's-sibling records.
extern const std::string_view kInputFormat;

// Arrays and objects nested deeper than this are refused; a family needs three levels.
inline constexpr int kMaxNesting = 64;

// Reads one family object. The whole text must be that one JSON value (white space around it
// aside). Only the family's keys are kept; the values of other keys are checked as JSON and
// dropped as they are read. Throws InputError; running out of memory throws std::bad_alloc.
Family parseFamily(std::string_view json);

// The warning line (without the tool's name and the line break) about a key that was dropped;
// empty when every key was the family's.
std::string unknownKeyWarning(const Family& family);

// Builds the family's chart. A chart with nothing to draw (no name in a row the chart shows)
// is not a family's either: throws InputError.
chart::ChartModel buildChart(const Family& family);

// Receives the output in pieces, in order. Returns false to stop the output.
using Sink = std::function<bool(std::string_view)>;

// Writes the built chart as one line of JSON (no trailing newline) to `sink` in pieces of
// some tens of KiB, so that the whole text is never held. Returns false when the sink stopped
// it.
bool writeChart(const chart::ChartModel& model, const Sink& sink);

// The built chart as one line of JSON (no trailing newline).
std::string dumpChart(const chart::ChartModel& model);

// parseFamily, buildChart and dumpChart in one go. Throws InputError.
std::string dumpFamily(std::string_view json);

// Reads everything from the file descriptor into `out`. Returns 0, or the errno of a failed
// read.
int readAll(int fd, std::string& out);

}  // namespace chartdump
