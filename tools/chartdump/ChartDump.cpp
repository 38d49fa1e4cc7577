#include "tools/chartdump/ChartDump.h"

#include <nlohmann/json.hpp>

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>

namespace chartdump {

namespace {

using Json = nlohmann::json;

// --- input -------------------------------------------------------------------------------

// As much of an unknown key as its warning names.
constexpr std::size_t kNamedKeyLength = 64;

// The family's keys; the value of any other key is read past without being kept.
enum class Key {
    KinvorraArr,
    FatherSibling,
    Sibling,
    Child,
    RootViewSize,
    ContentViewFrame,
    Other
};

Key keyOf(std::string_view name)
{
    if (name == "kinvorraArr") return Key::KinvorraArr;
    if (name == "fatherSibling") return Key::FatherSibling;
    if (name == "sibling") return Key::Sibling;
    if (name == "child") return Key::Child;
    if (name == "rootViewSize") return Key::RootViewSize;
    if (name == "contentViewFrame") return Key::ContentViewFrame;
    return Key::Other;
}

// What one key's value gave: whether the key was there, and the first thing wrong with its
// value. A key given twice counts with its last value.
struct Slot {
    bool present = false;
    std::optional<std::string> error;

    void restart()
    {
        present = true;
        error.reset();
    }
    void fail(std::string why)
    {
        if (!error) error = std::move(why);
    }
};

// The kind of one value the parser reports.
enum class Value {
    Integer,
    Float,
    String,
    Array,
    Object,
    Other
};

// Reads a family from the parser's events as they come: names go straight into the family, and
// the values of other keys are only followed through, so memory follows what the family keeps,
// not the size or the shape of the rest. What is wrong with a key's value is noted and reported
// once the whole text has proved to be JSON, in a fixed order of the keys.
class FamilyReader {
public:
    explicit FamilyReader(Family& family) : m_family(family) {}

    // --- the parser's events (nlohmann's SAX interface) ---
    bool null() { return value(Value::Other); }
    bool boolean(bool) { return value(Value::Other); }
    bool number_integer(Json::number_integer_t v)
    {
        m_integer = v;
        m_tooLarge = false;
        m_number = double(v);
        return value(Value::Integer);
    }
    bool number_unsigned(Json::number_unsigned_t v)
    {
        constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
        m_tooLarge = v > Json::number_unsigned_t(kMax);
        m_integer = m_tooLarge ? kMax : std::int64_t(v);
        m_number = double(v);
        return value(Value::Integer);
    }
    bool number_float(Json::number_float_t v, const Json::string_t&)
    {
        m_number = v;
        return value(Value::Float);
    }
    bool string(Json::string_t& v)
    {
        m_string = &v;
        return value(Value::String);
    }
    bool binary(Json::binary_t&) { return value(Value::Other); }
    bool start_object(std::size_t) { return value(Value::Object) && open(); }
    bool start_array(std::size_t) { return value(Value::Array) && open(); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool key(Json::string_t& name)
    {
        if (m_depth != 1) return true;
        const Key key = keyOf(name);
        // The first one is kept to be named, cut short: a key may be as long as the input.
        if (key == Key::Other && !m_family.unknownKey) m_family.unknownKey = name.substr(0, kNamedKeyLength);
        startKey(key);
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e)
    {
        m_stop = std::string("not JSON: ") + e.what();
        return false;
    }

    // Why the parse stopped early.
    const std::string& stopReason() const { return m_stop; }

    // Checks what was read and fills in the optional keys given. Throws InputError.
    void finish()
    {
        if (m_notObject) throw InputError("the input must be a JSON object");
        required(m_kinvorra, "kinvorraArr");
        required(m_sibling, "sibling");
        required(m_child, "child");
        if (m_fatherSibling.error) throw InputError(*m_fatherSibling.error);
        if (m_rootViewSize.present) {
            if (m_rootViewSize.error) throw InputError(*m_rootViewSize.error);
            m_family.rootViewSize = {m_rootView[0], m_rootView[1]};
        }
        if (m_contentViewFrame.present) {
            if (m_contentViewFrame.error) throw InputError(*m_contentViewFrame.error);
            m_family.contentViewFrame = {m_contentView[0], m_contentView[1], m_contentView[2],
                                         m_contentView[3]};
        }
    }

private:
    static void required(const Slot& slot, const char* key)
    {
        if (!slot.present) throw InputError(std::string("missing required key \"") + key + "\"");
        if (slot.error) throw InputError(*slot.error);
    }

    void startKey(Key key)
    {
        m_key = key;
        m_count = 0;
        switch (key) {
        case Key::KinvorraArr:
            m_kinvorra.restart();
            m_family.input.kinvorraArr.clear();
            break;
        case Key::FatherSibling:
            m_fatherSibling.restart();
            m_family.input.fatherSibling.clear();
            break;
        case Key::Sibling:
            m_sibling.restart();
            break;
        case Key::Child:
            m_child.restart();
            break;
        case Key::RootViewSize:
            m_rootViewSize.restart();
            break;
        case Key::ContentViewFrame:
            m_contentViewFrame.restart();
            break;
        case Key::Other:
            break;
        }
    }

    bool open()
    {
        if (++m_depth <= kMaxNesting) return true;
        m_stop = "not a family: nested deeper than " + std::to_string(kMaxNesting) + " levels";
        return false;
    }

    bool close()
    {
        if (--m_depth == 1) endOfKeyValue();
        return true;
    }

    // A value at the current depth: the whole input (depth 0), a key's value (1), an item of that
    // value (2), or an item of a father's-sibling record (3). Deeper values belong to a value
    // already found wrong or to a key that is not kept.
    bool value(Value kind)
    {
        switch (m_depth == 0 ? Key::Other : m_key) {
        case Key::Other:
            if (m_depth == 0 && kind != Value::Object) m_notObject = true;
            break;
        case Key::KinvorraArr:
            if (m_kinvorra.error) break;
            if (m_depth == 1 ? kind != Value::Array : kind != Value::String) {
                m_kinvorra.fail("kinvorraArr must be a list of strings");
            } else if (m_depth == 2) {
                m_family.input.kinvorraArr.push_back(std::move(*m_string));
            }
            break;
        case Key::FatherSibling:
            fatherSibling(kind);
            break;
        case Key::Sibling:
        case Key::Child:
            if (m_depth == 1) count(m_key == Key::Sibling, kind);
            break;
        case Key::RootViewSize:
            number(m_rootViewSize, "rootViewSize", kind, m_rootView.data(), m_rootView.size());
            break;
        case Key::ContentViewFrame:
            number(m_contentViewFrame, "contentViewFrame", kind, m_contentView.data(), m_contentView.size());
            break;
        }
        m_string = nullptr;
        return true;
    }

    void fatherSibling(Value kind)
    {
        Slot& slot = m_fatherSibling;
        if (slot.error) return;
        auto& records = m_family.input.fatherSibling;
        if (m_depth == 1) {
            if (kind != Value::Array) slot.fail("fatherSibling must be a list of lists of strings");
        } else if (m_depth == 2 && kind == Value::Array) {
            records.emplace_back();
        } else if (m_depth == 3 && kind == Value::String) {
            records.back().push_back(std::move(*m_string));
        } else if (m_depth <= 3) {
            slot.fail("each fatherSibling record must be a list of strings");
        }
    }

    void count(bool sibling, Value kind)
    {
        Slot& slot = sibling ? m_sibling : m_child;
        const std::string name = sibling ? "sibling" : "child";
        if (kind != Value::Integer) {
            slot.fail(name + " must be an integer");
        } else if (m_tooLarge) {
            // No slot list is that long.
            slot.fail(name + " is larger than kinvorraArr can hold");
        } else {
            (sibling ? m_family.input.sibling : m_family.input.child) = m_integer;
        }
    }

    void number(Slot& slot, const char* name, Value kind, double* out, std::size_t n)
    {
        if (slot.error || m_depth > 2) return;
        const bool ok = m_depth == 1 ? kind == Value::Array
                                     : (kind == Value::Integer || kind == Value::Float) && m_count < n;
        if (!ok) {
            slot.fail(std::string(name) + " must be a list of " + std::to_string(n) + " numbers");
        } else if (m_depth == 2) {
            out[m_count++] = m_number;
        }
    }

    // The value of a key of the top object has ended.
    void endOfKeyValue()
    {
        auto all = [this](Slot& slot, const char* name, std::size_t n) {
            if (m_count != n)
                slot.fail(std::string(name) + " must be a list of " + std::to_string(n) + " numbers");
        };
        if (m_key == Key::RootViewSize) all(m_rootViewSize, "rootViewSize", m_rootView.size());
        if (m_key == Key::ContentViewFrame) all(m_contentViewFrame, "contentViewFrame", m_contentView.size());
    }

    Family& m_family;
    int m_depth = 0;
    Key m_key = Key::Other;
    bool m_notObject = false;
    std::string m_stop;
    Slot m_kinvorra, m_fatherSibling, m_sibling, m_child, m_rootViewSize, m_contentViewFrame;
    std::array<double, 2> m_rootView{};
    std::array<double, 4> m_contentView{};
    std::size_t m_count = 0;  // numbers read into the current key's list
    // The current event's value.
    std::int64_t m_integer = 0;
    bool m_tooLarge = false;
    double m_number = 0;
    Json::string_t* m_string = nullptr;
};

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
    // Counts the slot list cannot hold are refused before any arithmetic on them.
    const auto slots = static_cast<std::int64_t>(in.kinvorraArr.size());
    if (in.sibling > slots) {
        throw InputError("sibling is larger than kinvorraArr can hold");
    }
    if (in.child > slots) {
        throw InputError("child is larger than kinvorraArr can hold");
    }
    const auto expected = in.child == 0 ? in.sibling + 8 : in.sibling + in.child + 9;
    if (slots != expected) {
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

// Writes JSON text into a buffer that goes to the sink whenever it has grown to a chunk.
// Numbers and strings are formatted by the JSON library, as a whole document would be.
class Writer {
public:
    explicit Writer(const Sink& sink) : m_sink(sink) { m_buffer.reserve(kChunk + 4096); }

    bool ok() const { return m_ok; }

    Writer& raw(std::string_view text)
    {
        m_buffer += text;
        return *this;
    }
    Writer& integer(std::int64_t v)
    {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
        m_buffer.append(digits, end);
        return *this;
    }
    Writer& number(double v)
    {
        m_buffer += Json(v).dump();
        return *this;
    }
    Writer& string(const std::string& v)
    {
        // Names were valid UTF-8 when they came in; replacing never changes a valid text.
        m_buffer += Json(v).dump(-1, ' ', false, Json::error_handler_t::replace);
        return *this;
    }
    Writer& rect(const chart::Rect& r)
    {
        raw("[").number(r.x).raw(",").number(r.y).raw(",").number(r.width).raw(",").number(r.height);
        return raw("]");
    }
    Writer& point(const chart::Point& p) { return raw("[").number(p.x).raw(",").number(p.y).raw("]"); }
    Writer& background(chart::Fill fill) { return raw(fill == chart::Fill::Black ? "\"black\"" : "null"); }
    template <class List, class Item>
    Writer& list(const List& items, Item item)
    {
        raw("[");
        bool first = true;
        for (const auto& v : items) {
            if (!first) raw(",");
            first = false;
            item(v);
            if (!next()) break;
        }
        return raw("]");
    }
    Writer& strings(const std::vector<std::string>& items)
    {
        return list(items, [this](const std::string& s) { string(s); });
    }
    Writer& tags(const chart::TagList& items)
    {
        return list(items.tags(), [this](std::int64_t t) { integer(t); });
    }

    // Hands the buffer to the sink once it holds a chunk. False once the sink has refused.
    bool next()
    {
        if (m_buffer.size() >= kChunk) flush();
        return m_ok;
    }
    bool flush()
    {
        if (m_ok && !m_buffer.empty()) m_ok = m_sink(m_buffer);
        m_buffer.clear();
        return m_ok;
    }

private:
    static constexpr std::size_t kChunk = 64 * 1024;
    const Sink& m_sink;
    std::string m_buffer;
    bool m_ok = true;
};

void writeLayer(Writer& w, const chart::Element& e)
{
    switch (e.kind) {
    case chart::ElementKind::Box:
        w.raw(R"({"kind":"box","tag":)").integer(e.tag).raw(R"(,"frame":)").rect(e.frame);
        w.raw(R"(,"background":)").background(e.background).raw("}");
        return;
    case chart::ElementKind::Line:
        w.raw(R"({"kind":"line","rect":)").rect(e.frame).raw("}");
        return;
    case chart::ElementKind::PhotoButton:
        w.raw(R"({"kind":"button","tag":)").integer(e.tag).raw(R"(,"frame":)").rect(e.frame);
        w.raw(R"(,"background":)").background(e.background);
        w.raw(R"(,"border":)").number(e.borderWidth).raw("}");
        return;
    case chart::ElementKind::NamePlate:
        w.raw(R"({"kind":"plate","frame":)").rect(e.frame).raw(R"(,"text":)").string(e.text).raw("}");
        return;
    }
    w.raw("null");
}

}  // namespace

Family parseFamily(std::string_view text)
{
    // The JSON library takes a NUL byte for the end of the text; no JSON text holds one.
    if (const auto nul = text.find('\0'); nul != std::string_view::npos) {
        throw InputError("not JSON: a NUL byte at byte " + std::to_string(nul + 1));
    }
    Family f;
    FamilyReader reader(f);
    if (!Json::sax_parse(text.begin(), text.end(), &reader)) {
        throw InputError(reader.stopReason());
    }
    reader.finish();
    checkShape(f.input);
    return f;
}

bool writeChart(const chart::ChartModel& model, const Sink& sink)
{
    const chart::ChartState& s = model.state;
    const chart::Canvas& canvas = model.scene.scrollSubview;
    Writer w(sink);

    w.raw(R"({"layers":)");
    w.list(canvas.drawingOrder(), [&](chart::ElementId id) { writeLayer(w, canvas.element(id)); });

    w.raw(R"(,"lists":{"davevuveZezoLevel1":)").tags(s.davevuveZezoLevel1);
    w.raw(R"(,"davevuveZezoLevel2":)").tags(s.davevuveZezoLevel2);
    w.raw(R"(,"davevuveZezoLevel3":)").tags(s.davevuveZezoLevel3);
    w.raw(R"(,"davevuveZezoLevel4":)").tags(s.davevuveZezoLevel4);
    w.raw(R"(,"davevuveZezoLevel3left":)").tags(s.davevuveZezoLevel3left);
    w.raw(R"(,"davevuveZezoLevel3right":)").tags(s.davevuveZezoLevel3right).raw("}");

    const std::pair<const char*, std::int64_t> counts[] = {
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
    };
    w.raw(R"(,"fields":{)");
    for (const auto& [name, v] : counts) w.raw("\"").raw(name).raw("\":").integer(v).raw(",");
    w.raw(R"("connectionStartCor":)").point(s.connectionStartCor);
    w.raw(R"(,"connectionEndCor":)").point(s.connectionEndCor);
    w.raw(R"(,"kinvorraSibling":)").strings(s.kinvorraSibling);
    w.raw(R"(,"kinvorraChild":)").strings(s.kinvorraChild);
    w.raw(R"(,"FatherlevelSibling":)").strings(s.FatherlevelSibling);
    w.raw(R"(,"Fatherleftchild":)").strings(s.Fatherleftchild);
    w.raw(R"(,"FatherRightChild":)").strings(s.FatherRightChild);
    w.raw(R"(,"kinvorraLevel":)").list(s.kinvorraLevel, [&](const chart::LevelRecord& r) {
        w.raw(R"({"Title":)").string(r.Title).raw(R"(,"Level":)").string(r.Level).raw("}");
    });
    w.raw("}");

    auto extreme = [&](chart::ElementId id) -> Writer& {
        return id == chart::kNoElement ? w.raw("null") : w.integer(canvas.element(id).tag);
    };
    w.raw(R"(,"extremes":{"left":)");
    extreme(model.extremes.left).raw(R"(,"right":)");
    extreme(model.extremes.right).raw(R"(,"top":)");
    extreme(model.extremes.top).raw(R"(,"bottom":)");
    extreme(model.extremes.bottom).raw("}");

    w.raw(R"(,"scrollViewFrame":)").rect(model.scene.scrollViewFrame);
    w.raw(R"(,"contentViewFrame":)").rect(canvas.frame);
    w.raw(R"(,"contentViewBounds":)").rect(canvas.bounds);
    w.raw(R"(,"scrollviewHeight":)").number(model.scene.scrollviewHeight);
    w.raw(R"(,"scrollviewwidth":)").number(model.scene.scrollviewwidth).raw("}");
    return w.flush();
}

std::string dumpChart(const chart::ChartModel& model)
{
    std::string out;
    writeChart(model, [&out](std::string_view piece) {
        out += piece;
        return true;
    });
    return out;
}

std::string dumpFamily(std::string_view json)
{
    return dumpChart(buildChart(parseFamily(json)));
}

const std::string_view kInputFormat =
    R"(The input is one JSON object, a family as the family form hands it over:
  "kinvorraArr"       the names, one string per row of the form, in this order:
                        0 you, 1 father, 2 "" (the father's-siblings row), 3 mother,
                        4 father's father, 5 father's mother,
                        6 to S+5 your brothers and sisters (S = "sibling"),
                        S+6 "" (the married row),
                        while married (C = "child" >= 1): S+7 your spouse,
                        S+8 to S+C+7 your children,
                        last "" (the button row);
                      S+8 entries when C is 0, S+C+9 when married
  "sibling"           S, the number of brother/sister rows, at least 1
  "child"             C, the number of child rows; 0 when not married
  "fatherSibling"     optional: your father's brothers and sisters, at most four records,
                      each a list of strings: [] (closed), [name, ""] (not married), or
                      [name, "", spouse, child, ...] with one to four children
  "rootViewSize"      optional: [width, height] of the screen in points (414 x 896)
  "contentViewFrame"  optional: [x, y, width, height] of the chart's content view
                      (0, 0, 414 x 896)
Other keys are dropped with a warning. Example:
  {"kinvorraArr":["Me","Dad","","Mum","","","Sis","",""],"sibling":1,"child":0}
)";

std::string unknownKeyWarning(const Family& family)
{
    if (!family.unknownKey) return {};
    // Quoted as JSON, so that the warning stays one line whatever the key holds.
    return "warning: ignored the key " +
        Json(*family.unknownKey).dump(-1, ' ', false, Json::error_handler_t::replace) +
        ", which is not a family's (see --help)";
}

chart::ChartModel buildChart(const Family& family)
{
    chart::ChartModel model = chart::buildChart(family.input, family.rootViewSize, family.contentViewFrame);
    if (!(model.scene.scrollviewwidth > 0 && model.scene.scrollviewHeight > 0)) {
        throw InputError("nothing to draw: no name of the family is in a row the chart shows");
    }
    return model;
}

int readAll(int fd, std::string& out)
{
    out.clear();
    // A file's size is known up front: one allocation, no growing.
    struct stat st {};
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) out.reserve(std::size_t(st.st_size));
    char chunk[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n == 0) return 0;
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        out.append(chunk, std::size_t(n));
    }
}

}  // namespace chartdump
