// chartdump: reads a family as JSON on standard input and prints the chart the builder makes of
// it. With --lines every input line is one family and every output line one chart.

#include <iostream>
#include <string>

#include "tools/chartdump/ChartDump.h"

namespace {

int usage()
{
    std::cerr << "usage: chartdump [--lines] < family.json\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    bool lines = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--lines") {
            lines = true;
        } else {
            return usage();
        }
    }

    try {
        if (!lines) {
            const std::string all{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
            std::cout << chartdump::dumpFamily(all) << '\n';
            return 0;
        }
        std::string line;
        std::size_t number = 0;
        while (std::getline(std::cin, line)) {
            ++number;
            try {
                std::cout << chartdump::dumpFamily(line) << '\n';
            } catch (const chartdump::InputError& e) {
                // Stop at the first bad line so that output line n always answers input line n.
                std::cout.flush();
                std::cerr << "chartdump: line " << number << ": " << e.what() << '\n';
                return 2;
            }
        }
        return 0;
    } catch (const chartdump::InputError& e) {
        std::cerr << "chartdump: " << e.what() << '\n';
        return 2;
    }
}
