#include "tools/chartdump/ChartDump.h"

#include <nlohmann/json.hpp>

namespace chartdump {

namespace {

using Json = nlohmann::ordered_json;

// --- input -------------------------------------------------------------------------------

const Json& required(const Json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end()) {
        throw InputError(std::string("missing required key \"") + key + "\"");
    }
    return *it;
}

std::vector<std::string> stringList(const Json& value, const char* what)
{
    if (!value.is_array()) {
        throw InputError(std::string(what) + " must be a list of strings");
    }
    std::vector<std::string> out;
    out.reserve(value.size());
    for (const auto& item : value) {
        if (!item.is_string()) {
            throw InputError(std::string(what) + " must be a list of strings");
        }
        out.push_back(item.get<std::string>());
    }
    return out;
}

std::int64_t integer(const Json& value, const char* what)
{
    if (!value.is_number_integer()) {
        throw InputError(std::string(what) + " must be an integer");
    }
    return value.get<std::int64_t>();
}

std::vector<double> numbers(const Json& value, std::size_t count, const char* what)
{
    if (!value.is_array() || value.size() != count) {
        throw InputError(std::string(what) + " must be a list of " + std::to_string(count) + " numbers");
    }
    std::vector<double> out;
    for (const auto& item : value) {
        if (!item.is_number()) {
            throw InputError(std::string(what) + " must be a list of " + std::to_string(count) + " numbers");
        }
        out.push_back(item.get<double>());
    }
    return out;
}

// The family form only ever hands over a slot list laid out for its counts, and father's-sibling
// records of 0, 2 or 4 to 7 entries, at most four of them. Anything else is not a family.
void checkShape(const chart::ChartInput& in)
{
    if (in.sibling < 1) {
        throw InputError("sibling must be at least 1");
    }
    if (in.child < 0) {
        throw InputError("child must not be negative");
    }
    const auto expected = in.child == 0 ? in.sibling + 8 : in.sibling + in.child + 9;
    if (static_cast<std::int64_t>(in.kinvorraArr.size()) != expected) {
        throw InputError("kinvorraArr must have " + std::to_string(expected) + " entries for sibling " +
                         std::to_string(in.sibling) + " and child " + std::to_string(in.child));
    }
    if (in.fatherSibling.size() > 4) {
        throw InputError("fatherSibling holds at most four records");
    }
    for (const auto& record : in.fatherSibling) {
        const auto n = record.size();
        if (n == 1 || n == 3 || n > 7) {
            throw InputError("a fatherSibling record has 0, 2 or 4 to 7 entries");
        }
    }
}

// --- output ------------------------------------------------------------------------------

Json rect(const chart::Rect& r)
{
    return Json::array({r.x, r.y, r.width, r.height});
}
Json point(const chart::Point& p)
{
    return Json::array({p.x, p.y});
}
Json background(chart::Fill fill)
{
    return fill == chart::Fill::Black ? Json("black") : Json(nullptr);
}
Json strings(const std::vector<std::string>& list)
{
    return Json(list);
}
Json tags(const chart::TagList& list)
{
    return Json(list.tags());
}

Json layer(const chart::Element& e)
{
    switch (e.kind) {
    case chart::ElementKind::Box:
        return {{"kind", "box"},
                {"tag", e.tag},
                {"frame", rect(e.frame)},
                {"background", background(e.background)}};
    case chart::ElementKind::Line:
        return {{"kind", "line"}, {"rect", rect(e.frame)}};
    case chart::ElementKind::PhotoButton:
        return {{"kind", "button"},
                {"tag", e.tag},
                {"frame", rect(e.frame)},
                {"background", background(e.background)},
                {"border", e.borderWidth}};
    case chart::ElementKind::NamePlate:
        return {{"kind", "plate"}, {"frame", rect(e.frame)}, {"text", e.text}};
    }
    return nullptr;
}

Json extremeTag(const chart::Canvas& canvas, chart::ElementId id)
{
    if (id == chart::kNoElement) {
        return nullptr;
    }
    return canvas.element(id).tag;
}

}  // namespace

Family parseFamily(std::string_view text)
{
    Json doc;
    try {
        doc = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        throw InputError(std::string("not JSON: ") + e.what());
    }
    if (!doc.is_object()) {
        throw InputError("the input must be a JSON object");
    }

    Family f;
    f.input.kinvorraArr = stringList(required(doc, "kinvorraArr"), "kinvorraArr");
    f.input.sibling = integer(required(doc, "sibling"), "sibling");
    f.input.child = integer(required(doc, "child"), "child");
    if (const auto it = doc.find("fatherSibling"); it != doc.end()) {
        if (!it->is_array()) {
            throw InputError("fatherSibling must be a list of lists of strings");
        }
        for (const auto& record : *it) {
            f.input.fatherSibling.push_back(stringList(record, "each fatherSibling record"));
        }
    }
    if (const auto it = doc.find("rootViewSize"); it != doc.end()) {
        const auto v = numbers(*it, 2, "rootViewSize");
        f.rootViewSize = {v[0], v[1]};
    }
    if (const auto it = doc.find("contentViewFrame"); it != doc.end()) {
        const auto v = numbers(*it, 4, "contentViewFrame");
        f.contentViewFrame = {v[0], v[1], v[2], v[3]};
    }
    checkShape(f.input);
    return f;
}

std::string dumpChart(const chart::ChartModel& model)
{
    const chart::ChartState& s = model.state;
    const chart::Canvas& canvas = model.scene.scrollSubview;

    Json layers = Json::array();
    for (const chart::ElementId id : canvas.drawingOrder()) {
        layers.push_back(layer(canvas.element(id)));
    }

    Json lists = {
        {"davevuveZezoLevel1", tags(s.davevuveZezoLevel1)},
        {"davevuveZezoLevel2", tags(s.davevuveZezoLevel2)},
        {"davevuveZezoLevel3", tags(s.davevuveZezoLevel3)},
        {"davevuveZezoLevel4", tags(s.davevuveZezoLevel4)},
        {"davevuveZezoLevel3left", tags(s.davevuveZezoLevel3left)},
        {"davevuveZezoLevel3right", tags(s.davevuveZezoLevel3right)},
    };

    Json levels = Json::array();
    for (const auto& record : s.kinvorraLevel) {
        levels.push_back({{"Title", record.Title}, {"Level", record.Level}});
    }

    Json fields = {
        {"sibling", s.sibling},
        {"child", s.child},
        {"wife", s.wife},
        {"level1", s.level1},
        {"level2", s.level2},
        {"fatherSib", s.fatherSib},
        {"fatherleft", s.fatherleft},
        {"fatherright", s.fatherright},
        {"fatherSibLeftChild", s.fatherSibLeftChild},
        {"fatherSibRightChild", s.fatherSibRightChild},
        {"TMarried", s.TMarried},
        {"TUnmaried", s.TUnmaried},
        {"connectionStartCor", point(s.connectionStartCor)},
        {"connectionEndCor", point(s.connectionEndCor)},
        {"kinvorraSibling", strings(s.kinvorraSibling)},
        {"kinvorraChild", strings(s.kinvorraChild)},
        {"FatherlevelSibling", strings(s.FatherlevelSibling)},
        {"Fatherleftchild", strings(s.Fatherleftchild)},
        {"FatherRightChild", strings(s.FatherRightChild)},
        {"kinvorraLevel", levels},
    };

    Json extremes = {
        {"left", extremeTag(canvas, model.extremes.left)},
        {"right", extremeTag(canvas, model.extremes.right)},
        {"top", extremeTag(canvas, model.extremes.top)},
        {"bottom", extremeTag(canvas, model.extremes.bottom)},
    };

    Json out = {
        {"layers", layers},
        {"lists", lists},
        {"fields", fields},
        {"extremes", extremes},
        {"scrollViewFrame", rect(model.scene.scrollViewFrame)},
        {"contentViewFrame", rect(canvas.frame)},
        {"contentViewBounds", rect(canvas.bounds)},
        {"scrollviewHeight", model.scene.scrollviewHeight},
        {"scrollviewwidth", model.scene.scrollviewwidth},
    };
    // Names were valid UTF-8 when they came in; replacing never changes a valid text.
    return out.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string dumpFamily(std::string_view json)
{
    const Family f = parseFamily(json);
    return dumpChart(chart::buildChart(f.input, f.rootViewSize, f.contentViewFrame));
}

}  // namespace chartdump
