// chart_corpus: prints a fixed corpus of families, one chartdump input object per line: the
// benchmark's families of 10, 100, 1,000 and 10,000 people, then `count` (default 5,000)
// random families from a fixed seed. Fed to `chartdump --lines`, the corpus gives one chart per
// line; its hash pins the builder's whole output, so that work on the model's internals can show
// that no chart changed.
//
// The random families vary everything chartdump accepts: row counts from one to sixty (large
// enough to repeat tags), empty and long names, the father's-sibling records in every accepted
// shape, names in rows the forms leave empty, and other screen and content view sizes. Only the
// Mersenne Twister's raw output is used (its sequence is fixed by the standard), so the corpus is
// the same with any compiler and library.

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "BenchFamily.h"

namespace {

using Json = nlohmann::ordered_json;

class Generator {
public:
    explicit Generator(std::uint32_t seed) : m_rng(seed) {}

    // 0 .. n-1.
    std::uint32_t below(std::uint32_t n) { return static_cast<std::uint32_t>(m_rng() % n); }
    std::int64_t between(std::int64_t lo, std::int64_t hi)
    {
        return lo + static_cast<std::int64_t>(below(static_cast<std::uint32_t>(hi - lo + 1)));
    }
    // True with probability percent / 100.
    bool chance(std::uint32_t percent) { return below(100) < percent; }

    std::string name()
    {
        static const char* const pool[] = {
            "Ann",
            "Bob",
            "Mary Ann",
            "A",
            "O'brien",
            "\xC3\x89lodie",
            "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D",
            "\xE6\x9D\x8E",
            "\xF0\x9F\x91\xAA",
            "Alexandra Konstantinopoulou-Smythe",
            "  spaced  ",
            "Quote \" and \\ backslash",
            "\xE5\xBC\xA0\xE4\xBC\x9F\xE5\xBC\xBA\xE5\x92\x8C\xE6\x9D\x8E\xE5\xA8\x9C\xE5\xA8\x9C",
        };
        std::string n = pool[below(std::size(pool))];
        // Now and then a numbered name, so that charts of many people read apart.
        if (chance(20)) n += " " + std::to_string(below(1000));
        return n;
    }
    std::string maybeName(std::uint32_t percent) { return chance(percent) ? name() : std::string(); }

    // A row count: usually small, now and then large enough to repeat tags.
    std::int64_t count(std::int64_t lo) { return chance(12) ? between(lo, 60) : between(lo, 6); }

    // Records of 0, 2 or 4 to 7 entries, at most four of them, mostly as the father's-siblings
    // form hands them over (name, button row, spouse, children).
    Json fatherSiblings()
    {
        Json list = Json::array();
        const auto n = between(0, 4);
        for (std::int64_t r = 0; r < n; ++r) {
            static const std::size_t sizes[] = {0, 2, 4, 5, 6, 7};
            std::size_t size = 2;
            if (chance(65)) size = chance(10) ? sizes[below(std::size(sizes))] : sizes[2 + below(4)];
            Json record = Json::array();
            for (std::size_t k = 0; k < size; ++k) {
                if (k == 1) {
                    record.push_back(chance(95) ? std::string() : name());
                } else if (k == 0) {
                    record.push_back(maybeName(92));
                } else {
                    record.push_back(maybeName(80));
                }
            }
            list.push_back(std::move(record));
        }
        return list;
    }

    Json family()
    {
        const std::int64_t S = count(1);
        const std::int64_t C = chance(50) ? count(1) : 0;
        const std::string grandfather = maybeName(60);
        const std::string grandmother = maybeName(60);
        // The form asks for the father before the grandparents; a few families break that.
        const std::string father = grandfather.empty() && grandmother.empty()
            ? maybeName(70)
            : (chance(97) ? name() : std::string());
        Json slots =
            Json::array({chance(98) ? name() : std::string(), father, chance(90) ? std::string() : name(),
                         maybeName(70), grandfather, grandmother});
        for (std::int64_t i = 0; i < S; ++i) slots.push_back(maybeName(70));
        slots.push_back(chance(97) ? std::string() : name());  // married row
        if (C > 0) {
            slots.push_back(chance(95) ? name() : std::string());  // spouse
            for (std::int64_t i = 0; i < C; ++i) slots.push_back(maybeName(70));
        }
        slots.push_back(chance(97) ? std::string() : name());  // button row

        Json f = {{"kinvorraArr", std::move(slots)}};
        if (chance(85)) f["fatherSibling"] = fatherSiblings();
        f["sibling"] = S;
        f["child"] = C;
        if (chance(10)) f["rootViewSize"] = chance(50) ? Json::array({896, 414}) : Json::array({375.5, 667});
        if (chance(10)) {
            f["contentViewFrame"] = chance(50) ? Json::array({0, 0, 896, 414})
                                               : Json::array({between(-50, 50), between(0, 80),
                                                              between(200, 1200) + 0.25, between(200, 1200)});
        }
        return f;
    }

private:
    std::mt19937 m_rng;
};

Json benchJson(std::int64_t people)
{
    const chart::ChartInput in = bench::benchFamily(people);
    return {{"kinvorraArr", in.kinvorraArr},
            {"fatherSibling", in.fatherSibling},
            {"sibling", in.sibling},
            {"child", in.child}};
}

}  // namespace

int main(int argc, char** argv)
{
    long count = 5000;
    if (argc > 2 || (argc == 2 && (count = std::strtol(argv[1], nullptr, 10)) < 0)) {
        std::cerr << "usage: chart_corpus [count]\n";
        return 2;
    }
    for (const std::int64_t people : {10, 100, 1000, 10000}) std::cout << benchJson(people).dump() << '\n';
    Generator gen(20260301);
    for (long i = 0; i < count; ++i) std::cout << gen.family().dump() << '\n';
    return 0;
}
