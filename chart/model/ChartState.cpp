/*
 * Supplies the default lists a new ChartState copies, the reset of its working fields, and a
 * by-name accessor surface. Each property gets one table row pairing a getter and a setter built
 * from a member pointer. valueForKey and setValueForKey find the row by a linear scan of its name,
 * and propertyNames lists the rows' names in table order. Row tag lists go through TagList, so
 * reading yields only the tags and replacing one drops the elements recorded beside them.
 */
#include "ChartState.h"

#include <functional>

namespace chart {

// Function-local static, built on the first call and returned by reference; each new ChartState
// copies this list into colorArray.
const std::vector<std::string>& defaultColorArray()
{
    static const std::vector<std::string> colors = {
        "#90A4AE", "#F44336", "#E57373", "#E91E63", "#F06292", "#9C27B0", "#BA68C8", "#673AB7",
        "#9575CD", "#3F51B5", "#7986CB", "#2196F3", "#64B5F6", "#03A9F4", "#4FC3F7", "#00BCD4",
        "#4DD0E1", "#009688", "#4DB6AC", "#4CAF50", "#81C784", "#8BC34A", "#AED581", "#CDDC39",
        "#DCE775", "#FFEB3B", "#FFF176", "#FFC107", "#FFD54F", "#FF9800", "#FFB74D", "#FF5722",
        "#FF8A65", "#795548", "#A1887F", "#9E9E9E", "#E0E0E0", "#607D8B", "#000000", "#FFFFFF"};
    return colors;
}

namespace {
// The order of these words fixes the order of both background lists, so index i of the thumbnail
// list and index i of the picture list come from the same word.
const char* const kNumberWords[] = {"one",    "two",    "three",    "four",     "five",
                                    "six",    "seven",  "eight",    "nine",     "ten",
                                    "eleven", "twelve", "thirteen", "fourteen", "fifteen"};

// Concatenates prefix, word and suffix; with suffix "_thumb.png" the first entry is
// "background_one_thumb.png", with ".png" it is "background_one.png".
std::vector<std::string> backgroundNames(const char* suffix)
{
    std::vector<std::string> out;
    for (const char* word : kNumberWords) out.push_back(std::string("background_") + word + suffix);
    return out;
}
}  // namespace

const std::vector<std::string>& defaultBackgroundArrayT()
{
    static const std::vector<std::string> names = backgroundNames("_thumb.png");
    return names;
}

const std::vector<std::string>& defaultBackgroundArray()
{
    static const std::vector<std::string> names = backgroundNames(".png");
    return names;
}

const std::vector<std::string>& defaultOptionArr()
{
    static const std::vector<std::string> options = {"Background", "BG Color", "Preview"};
    return options;
}

void ChartState::resetWorkingFields()
{
    // Declaration order, as the screen clears them; OptionArr sits among them and is kept.
    TUnmaried = 0;
    TMarried = 0;
    circularFwife = 0;
    // Clearing kinvorraArr and fatherSibling and zeroing sibling and child below also empties the
    // handed-over inputs, so a build after this reset sees an empty family unless they are set
    // again.
    kinvorraArr.clear();
    kinvorraLevel.clear();
    kinvorraChild.clear();
    kinvorraSibling.clear();
    FatherlevelSibling.clear();
    Fatherleftchild.clear();
    FatherRightChild.clear();
    davevuveZezoLevel1.clear();
    davevuveZezoLevel2.clear();
    davevuveZezoLevel3.clear();
    davevuveZezoLevel4.clear();
    davevuveZezoLevel3left.clear();
    davevuveZezoLevel3right.clear();
    // nullopt is how the state holds the empty dictionary.
    dictFatherSib.reset();
    connectionStartCor = {};
    connectionEndCor = {};
    finalDictArray.clear();
    Married = false;
    fatherleft = 0;
    fatherright = 0;
    fatherSibLeftChild = 0;
    fatherSibRightChild = 0;
    fatherSibling.clear();
    val1 = 0;
    fatherSibMarried = 0;
    fathersibTotalMarried = 0;
    fatherSib = 0;
    fatherSibchild = 0;
    sibling = 0;
    child = 0;
    wife = 0;
    level1 = 0;
    level2 = 0;
    wifeChart = false;
    actualScale = 0;
}

namespace {

// One table row: get wraps the member's current value in the variant; set writes only when the
// variant holds the member's exact type and reports whether it wrote.
struct Accessor {
    std::string_view name;
    std::function<ChartState::Value(const ChartState&)> get;
    std::function<bool(ChartState&, ChartState::Value&)> set;
};

// The member pointer is captured by value in both lambdas. Types must match exactly: setting
// "val1" (a double) with the int64 alternative 5 makes get_if<double> return null, so the setter
// returns false and val1 keeps its value.
template <class T>
Accessor field(std::string_view name, T ChartState::*member)
{
    return {name, [member](const ChartState& s) { return ChartState::Value(s.*member); },
            [member](ChartState& s, ChartState::Value& v) {
                T* p = std::get_if<T>(&v);
                if (!p) return false;
                // Moves out of v, which is setValueForKey's own by-value parameter, so the
                // caller's value is left untouched.
                s.*member = std::move(*p);
                return true;
            }};
}

// Reads copy out the tags alone; writes go through TagList::assign, which marks every entry's
// recorded element kNoElement, so boxAt then resolves that list's entries by tag look-up.
Accessor tagList(std::string_view name, TagList ChartState::*member)
{
    return {name, [member](const ChartState& s) { return ChartState::Value((s.*member).tags()); },
            [member](ChartState& s, ChartState::Value& v) {
                auto* p = std::get_if<std::vector<std::int64_t>>(&v);
                if (!p) return false;
                (s.*member).assign(std::move(*p));
                return true;
            }};
}

// Row order follows the declaration order of ChartState and is what propertyNames reports; a name
// listed twice would make find return only the first row.
const std::vector<Accessor>& accessors()
{
    static const std::vector<Accessor> table = {
        field("colorArray", &ChartState::colorArray),
        field("backgroundArrayT", &ChartState::backgroundArrayT),
        field("backgroundArray", &ChartState::backgroundArray),
        field("paperImageView", &ChartState::paperImageView),
        field("selectimageName", &ChartState::selectimageName),
        field("selectIndex", &ChartState::selectIndex),
        field("TUnmaried", &ChartState::TUnmaried),
        field("TMarried", &ChartState::TMarried),
        field("circularFwife", &ChartState::circularFwife),
        field("OptionArr", &ChartState::OptionArr),
        field("kinvorraArr", &ChartState::kinvorraArr),
        field("kinvorraLevel", &ChartState::kinvorraLevel),
        field("kinvorraChild", &ChartState::kinvorraChild),
        field("kinvorraSibling", &ChartState::kinvorraSibling),
        field("FatherlevelSibling", &ChartState::FatherlevelSibling),
        field("Fatherleftchild", &ChartState::Fatherleftchild),
        field("FatherRightChild", &ChartState::FatherRightChild),
        tagList("davevuveZezoLevel1", &ChartState::davevuveZezoLevel1),
        tagList("davevuveZezoLevel2", &ChartState::davevuveZezoLevel2),
        tagList("davevuveZezoLevel3", &ChartState::davevuveZezoLevel3),
        tagList("davevuveZezoLevel4", &ChartState::davevuveZezoLevel4),
        tagList("davevuveZezoLevel3left", &ChartState::davevuveZezoLevel3left),
        tagList("davevuveZezoLevel3right", &ChartState::davevuveZezoLevel3right),
        field("dictFatherSib", &ChartState::dictFatherSib),
        field("connectionStartCor", &ChartState::connectionStartCor),
        field("connectionEndCor", &ChartState::connectionEndCor),
        field("finalDictArray", &ChartState::finalDictArray),
        field("Married", &ChartState::Married),
        field("fatherleft", &ChartState::fatherleft),
        field("fatherright", &ChartState::fatherright),
        field("fatherSibLeftChild", &ChartState::fatherSibLeftChild),
        field("fatherSibRightChild", &ChartState::fatherSibRightChild),
        field("fatherSibling", &ChartState::fatherSibling),
        field("val1", &ChartState::val1),
        field("fatherSibMarried", &ChartState::fatherSibMarried),
        field("fathersibTotalMarried", &ChartState::fathersibTotalMarried),
        field("fatherSib", &ChartState::fatherSib),
        field("fatherSibchild", &ChartState::fatherSibchild),
        field("sibling", &ChartState::sibling),
        field("child", &ChartState::child),
        field("wife", &ChartState::wife),
        field("level1", &ChartState::level1),
        field("level2", &ChartState::level2),
        field("wifeChart", &ChartState::wifeChart),
        field("actualScale", &ChartState::actualScale),
        field("chosenImage", &ChartState::chosenImage),
        field("buttontag", &ChartState::buttontag),
    };
    return table;
}

// Linear scan, first match wins; an unknown name gives nullptr, which both callers turn into their
// failure result.
const Accessor* find(std::string_view name)
{
    for (const Accessor& a : accessors())
        if (a.name == name) return &a;
    return nullptr;
}

}  // namespace

// Built once from the table; the views refer to the string literals the rows were made from, so
// they remain valid for the program's lifetime.
const std::vector<std::string_view>& ChartState::propertyNames()
{
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> out;
        for (const Accessor& a : accessors()) out.push_back(a.name);
        return out;
    }();
    return names;
}

// Returns a copy of the property packed in the variant; for a row tag list that is the vector of
// its tags.
std::optional<ChartState::Value> ChartState::valueForKey(std::string_view name) const
{
    const Accessor* a = find(name);
    if (!a) return std::nullopt;
    return a->get(*this);
}

// Short-circuits: an unknown name returns false without calling a setter, and a wrong-typed value
// returns false from the setter with the state unchanged.
bool ChartState::setValueForKey(std::string_view name, Value value)
{
    const Accessor* a = find(name);
    return a && a->set(*this, value);
}

}  // namespace chart
