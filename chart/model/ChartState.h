#pragma once

// The stored state of the chart screen (TreeFrameViewController), apart from its outlets, in
// declaration order with the values a new screen starts with, plus the outlets that the chart
// build writes (modelled in ChartScene). The screen owns one ChartState and one ChartScene; the
// builder fills them.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "Canvas.h"

namespace chart {

// A level record: one per slot of the family slot list except the father's-siblings row.
struct LevelRecord {
    std::string Title;  // the name as typed, "" for an empty slot
    std::string Level;  // "1".."4" for the chart row, "0" for no box
    friend bool operator==(const LevelRecord&, const LevelRecord&) = default;
};

// The summary of one father's-sibling record.
struct FatherSiblingSummary {
    std::vector<std::string> SiblingVal;  // the record itself
    std::int64_t Married = 0;  // 1 when the spouse entry is named
    std::int64_t Child = 0;  // named entries from index 3 on
    friend bool operator==(const FatherSiblingSummary&, const FatherSiblingSummary&) = default;
};

// A row tag list. Beside each tag it keeps the element the tag was recorded for, because the
// tag scheme repeats tags in large families (a row box can share its tag with a photo button
// or a father's-sibling box). The builder always finds "the box of entry k" through the
// recorded element, so a family of any size lays out as if every tag were distinct. A list
// replaced through the accessor surface has tags only; its entries then resolve by tag look-up.
class TagList {
public:
    TagList() = default;
    TagList(std::initializer_list<std::int64_t> tags) : m_tags(tags), m_elements(m_tags.size(), kNoElement) {}

    void append(std::int64_t tag, ElementId element)
    {
        m_tags.push_back(tag);
        m_elements.push_back(element);
    }
    void assign(std::vector<std::int64_t> tags)
    {
        m_tags = std::move(tags);
        m_elements.assign(m_tags.size(), kNoElement);
    }
    void clear()
    {
        m_tags.clear();
        m_elements.clear();
    }
    void reserve(std::size_t n)
    {
        m_tags.reserve(n);
        m_elements.reserve(n);
    }

    std::size_t size() const { return m_tags.size(); }
    bool empty() const { return m_tags.empty(); }
    std::int64_t operator[](std::size_t k) const { return m_tags.at(k); }
    std::int64_t back() const { return m_tags.back(); }
    // The element recorded for entry k, or kNoElement when the entry was set from outside.
    ElementId element(std::size_t k) const { return m_elements.at(k); }
    const std::vector<std::int64_t>& tags() const { return m_tags; }

    friend bool operator==(const TagList& a, const TagList& b) { return a.m_tags == b.m_tags; }

private:
    std::vector<std::int64_t> m_tags;
    std::vector<ElementId> m_elements;
};

// A picture as the model knows it: the resource name it was made from ("" for an empty image).
struct ImageModel {
    std::string name;
    friend bool operator==(const ImageModel&, const ImageModel&) = default;
};

// An image view: its picture, frame and content mode.
struct ImageViewModel {
    ImageModel image;
    Rect frame;
    std::int64_t contentMode = 0;
    friend bool operator==(const ImageViewModel&, const ImageViewModel&) = default;
};

// The application's scene geometry before the scroll fit: the portrait phone screen, with the
// chart content view filling it. The anchor of the chart (the user's place) is derived from the
// content view's frame: (0.8 x width, height).
inline constexpr Size kDefaultRootViewSize{414, 896};
inline constexpr Rect kDefaultContentViewFrame{0, 0, 414, 896};

const std::vector<std::string>& defaultColorArray();  // the 40 colours, "#" + 6 hex digits
const std::vector<std::string>& defaultBackgroundArrayT();  // the 15 thumbnails
const std::vector<std::string>& defaultBackgroundArray();  // the 15 pictures
const std::vector<std::string>& defaultOptionArr();  // "Background", "BG Color", "Preview"

// Every stored property of the screen that is not an outlet, in declaration order, named as the
// screen names them. The image picker is a platform object that the screen owns itself.
struct ChartState {
    // background
    std::vector<std::string> colorArray = defaultColorArray();
    std::vector<std::string> backgroundArrayT = defaultBackgroundArrayT();
    std::vector<std::string> backgroundArray = defaultBackgroundArray();
    ImageViewModel paperImageView;
    std::string selectimageName = "90A4AE";
    std::int64_t selectIndex = 0;
    // builder
    std::int64_t TUnmaried = 0;
    std::int64_t TMarried = 0;
    std::int64_t circularFwife = 0;  // spare
    // options
    std::vector<std::string> OptionArr = defaultOptionArr();
    // input and builder
    std::vector<std::string> kinvorraArr;
    std::vector<LevelRecord> kinvorraLevel;
    std::vector<std::string> kinvorraChild;
    std::vector<std::string> kinvorraSibling;
    std::vector<std::string> FatherlevelSibling;
    std::vector<std::string> Fatherleftchild;
    std::vector<std::string> FatherRightChild;
    TagList davevuveZezoLevel1;
    TagList davevuveZezoLevel2;
    TagList davevuveZezoLevel3;
    TagList davevuveZezoLevel4;
    TagList davevuveZezoLevel3left;
    TagList davevuveZezoLevel3right;
    std::optional<FatherSiblingSummary> dictFatherSib;  // empty dictionary = nullopt
    Point connectionStartCor;
    Point connectionEndCor;
    std::vector<FatherSiblingSummary> finalDictArray;
    bool Married = false;  // spare
    std::int64_t fatherleft = 0;
    std::int64_t fatherright = 0;
    std::int64_t fatherSibLeftChild = 0;
    std::int64_t fatherSibRightChild = 0;
    std::vector<std::vector<std::string>> fatherSibling;
    double val1 = 0;  // spare
    std::int64_t fatherSibMarried = 0;
    std::int64_t fathersibTotalMarried = 0;  // spare
    std::int64_t fatherSib = 0;
    std::int64_t fatherSibchild = 0;
    std::int64_t sibling = 0;
    std::int64_t child = 0;
    std::int64_t wife = 0;
    std::int64_t level1 = 0;
    std::int64_t level2 = 0;
    bool wifeChart = false;  // spare
    double actualScale = 0;  // spare
    // photo
    ImageModel chosenImage;
    std::int64_t buttontag = 0;

    // The reset run each time the screen's view disappears: every working field (from
    // TUnmaried to actualScale, except OptionArr) back to its value at creation, the four
    // handed-over inputs included. Background, options and photo state are kept.
    void resetWorkingFields();

    // Accessor surface: read or replace a property by its name. Values travel as the variant
    // below; a row tag list reads and is replaced as a list of integers.
    using Value = std::variant<bool, std::int64_t, double, std::string, std::vector<std::string>,
                               std::vector<std::int64_t>, Point, std::vector<LevelRecord>,
                               std::vector<FatherSiblingSummary>, std::vector<std::vector<std::string>>,
                               std::optional<FatherSiblingSummary>, ImageViewModel, ImageModel>;
    // Property names in declaration order.
    static const std::vector<std::string_view>& propertyNames();
    // nullopt for an unknown name.
    std::optional<Value> valueForKey(std::string_view name) const;
    // false (and nothing changed) for an unknown name or a value of the wrong type.
    bool setValueForKey(std::string_view name, Value value);
};

// The outlets of the scene that the chart build reads and writes.
struct ChartScene {
    // The screen's root view: its size (read by steps 3 and 20) and the background colour that
    // step 20 sets when the background choice names no picture.
    Size rootViewSize = kDefaultRootViewSize;
    std::optional<Rgba> rootViewBackground;
    // ScrollView: frame, background and whether the paper image view has been put behind the
    // chart content view.
    Rect scrollViewFrame = kDefaultContentViewFrame;
    bool scrollViewBackgroundClear = false;
    bool paperImageViewInScrollView = false;
    // scrollSubview: the chart content view. Its frame and bounds start as the scene's.
    Canvas scrollSubview = makeContentView(kDefaultContentViewFrame);
    // The constants of the two size constraints.
    double scrollviewHeight = 0;
    double scrollviewwidth = 0;
    // Whether the application's resources hold a picture of this name; the scroll fit tries
    // the background choice as a picture first. When unset, the pictures the chart screen
    // offers (backgrounds, their thumbnails, the placeholder photo) are the ones known.
    std::function<bool(const std::string&)> pictureNamed;

    static Canvas makeContentView(const Rect& frame)
    {
        Canvas c;
        c.frame = frame;
        c.bounds = {0, 0, frame.width, frame.height};
        return c;
    }
};

}  // namespace chart
