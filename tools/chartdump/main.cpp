// chartdump: reads a family as JSON on standard input and prints the chart the builder makes of
// it. With --lines every input line is one family and every output line one chart.
//
// Exit status: 0 done, 1 the input could not be read or the output not written (or memory ran
// out), 2 the input is not a family or the command line is wrong. Every failure is one line on
// standard error; so is the warning about a key that is not a family's.

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <new>
#include <string>

#include "outputfile/OutputFile.h"
#include "tools/chartdump/ChartDump.h"

namespace {

constexpr const char* kUsage = "usage: chartdump [--lines] < family.json\n";

int usage()
{
    std::cerr << kUsage;
    return 2;
}

int help()
{
    std::cout << kUsage
              << "Prints the chart the builder makes of the family as one line of JSON.\n"
                 "  --lines  every input line is one family and every output line its chart\n"
                 "  --help   this text\n\n"
              << chartdump::kInputFormat;
    std::cout.flush();
    return std::cout ? 0 : 1;
}

int fail(int status, const std::string& message)
{
    std::cerr << "chartdump: " << message << '\n';
    return status;
}

// Standard output, written with the system's calls so that a failed write is seen with its
// reason (a full disk, a closed pipe) rather than lost in a stream's state.
class Output {
public:
    bool write(std::string_view bytes)
    {
        m_error = outputfile::writeAll(STDOUT_FILENO, bytes);
        return m_error == 0;
    }
    bool writeChart(const chart::ChartModel& model)
    {
        return chartdump::writeChart(model, [this](std::string_view piece) { return write(piece); }) &&
            write("\n");
    }
    std::string error() const { return "cannot write the output: " + std::string(std::strerror(m_error)); }

private:
    int m_error = 0;
};

// Reads and builds one family. The first key that is not a family's is warned about once,
// when the family is good: a bad one gets its one line.
class Builder {
public:
    chart::ChartModel build(const std::string& text, const std::string& where = {})
    {
        const chartdump::Family f = chartdump::parseFamily(text);
        chart::ChartModel model = chartdump::buildChart(f);
        if (!m_warned && f.unknownKey) {
            m_warned = true;
            std::cerr << "chartdump: " << where << chartdump::unknownKeyWarning(f) << '\n';
        }
        return model;
    }

private:
    bool m_warned = false;
};

// Reads standard input line by line, a chunk at a time.
class Lines {
public:
    // The next line without its newline; false at the end (or on a read error, then error()).
    bool next(std::string& line)
    {
        line.clear();
        for (;;) {
            const auto newline = m_buffer.find('\n', m_start);
            if (newline != std::string::npos) {
                line.assign(m_buffer, m_start, newline - m_start);
                m_start = newline + 1;
                return true;
            }
            m_buffer.erase(0, m_start);
            m_start = 0;
            if (m_end) {
                line.swap(m_buffer);
                return !line.empty();
            }
            char chunk[64 * 1024];
            const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) m_error = errno;
            if (n <= 0) {
                m_end = true;
                continue;
            }
            m_buffer.append(chunk, std::size_t(n));
        }
    }
    int error() const { return m_error; }

private:
    std::string m_buffer;
    std::size_t m_start = 0;
    bool m_end = false;
    int m_error = 0;
};

int dumpLines(Output& out)
{
    Lines lines;
    Builder builder;
    std::string line;
    std::size_t number = 0;
    while (lines.next(line)) {
        ++number;
        chart::ChartModel model;
        try {
            model = builder.build(line, "line " + std::to_string(number) + ": ");
        } catch (const chartdump::InputError& e) {
            // Stop at the first bad line so that output line n always answers input line n.
            return fail(2, "line " + std::to_string(number) + ": " + e.what());
        }
        if (!out.writeChart(model)) return fail(1, out.error());
    }
    if (lines.error()) return fail(1, std::string("cannot read the input: ") + std::strerror(lines.error()));
    return 0;
}

int dumpOne(Output& out)
{
    std::string all;
    if (const int error = chartdump::readAll(STDIN_FILENO, all))
        return fail(1, std::string("cannot read the input: ") + std::strerror(error));
    chart::ChartModel model;
    try {
        model = Builder().build(all);
    } catch (const chartdump::InputError& e) {
        return fail(2, e.what());
    }
    std::string().swap(all);
    if (!out.writeChart(model)) return fail(1, out.error());
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    bool lines = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--lines") {
            lines = true;
        } else if (arg == "--help" || arg == "-h") {
            return help();
        } else {
            return usage();
        }
    }
    Output out;
    try {
        return lines ? dumpLines(out) : dumpOne(out);
    } catch (const std::bad_alloc&) {
        return fail(1, "out of memory");
    }
}
