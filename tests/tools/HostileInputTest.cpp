// chartdump and chartpng given what an attacker would give them: input built to exhaust the
// parser, counts at the integer limits, bytes after the JSON, too little memory, and output
// paths that name something other than a regular file. Each tool must answer with its status
// and one line, and leave nothing behind that is not its own.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tools/chartdump/ChartDump.h"

namespace {

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;  // the address sanitizer needs far more address space
#else
constexpr bool kSanitized = false;
#endif

const std::string kFamily = R"({"kinvorraArr":["Me","","","","","","","",""],"sibling":1,"child":0})";

// The family with more keys before its closing brace.
std::string familyWith(const std::string& more)
{
    return kFamily.substr(0, kFamily.size() - 1) + "," + more + "}";
}

std::string nested(int levels)
{
    return std::string(std::size_t(levels), '[') + std::string(std::size_t(levels), ']');
}

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

bool isPng(const std::string& bytes)
{
    return bytes.rfind("\x89PNG\r\n\x1a\n", 0) == 0 && bytes.find("IEND") != std::string::npos;
}

struct Limits {
    rlim_t addressSpace = RLIM_INFINITY;
    rlim_t fileSize = RLIM_INFINITY;
    uid_t user = 0;  // another user to run as (and group of the same number); 0 to stay
};

struct Result {
    int status = -1;  // exit status, or 128 + signal
    std::string out;
    std::string err;
    long peakKiB = 0;
};

// A temporary folder for one test, removed with everything in it.
class Folder {
public:
    Folder()
    {
        char name[] = "/tmp/dz-hostile-XXXXXX";
        m_path = mkdtemp(name);
    }
    ~Folder() { fs::remove_all(m_path); }
    const fs::path& path() const { return m_path; }
    fs::path operator/(const std::string& name) const { return m_path / name; }

private:
    fs::path m_path;
};

// Starts a program with `input` on standard input, within `limits`, under umask 022 and with the
// signals that end a run at their defaults.
pid_t start(const Folder& folder, const char* program, const std::vector<std::string>& args,
            const std::string& input, Limits limits = {})
{
    const fs::path in = folder / ".in", out = folder / ".out", err = folder / ".err";
    writeFile(in, input);
    const pid_t pid = fork();
    if (pid == 0) {
        const int i = open(in.c_str(), O_RDONLY), o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600),
                  e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(i, 0);
        dup2(o, 1);
        dup2(e, 2);
        const rlimit as{limits.addressSpace, limits.addressSpace}, fsize{limits.fileSize, limits.fileSize};
        setrlimit(RLIMIT_AS, &as);
        setrlimit(RLIMIT_FSIZE, &fsize);
        umask(022);
        for (const int signal : {SIGINT, SIGTERM, SIGHUP}) ::signal(signal, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        if (limits.user != 0 && (setgid(limits.user) != 0 || setuid(limits.user) != 0)) _exit(126);
        std::vector<char*> argv{const_cast<char*>(program)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program, argv.data());
        _exit(127);
    }
    return pid;
}

// Waits for a started program (killing it after a minute) and collects what it left.
Result finish(const Folder& folder, const char* program, pid_t pid)
{
    Result r;
    int status = 0;
    rusage usage{};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (wait4(pid, &status, WNOHANG, &usage) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            wait4(pid, &status, 0, &usage);
            ADD_FAILURE() << program << " did not finish within a minute";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.out = readFile(folder / ".out");
    r.err = readFile(folder / ".err");
    r.peakKiB = usage.ru_maxrss;
    for (const char* name : {".in", ".out", ".err"}) fs::remove(folder / name);
    return r;
}

Result run(const Folder& folder, const char* program, const std::vector<std::string>& args,
           const std::string& input, Limits limits = {})
{
    return finish(folder, program, start(folder, program, args, input, limits));
}

// The names in a folder, apart from the runner's own files.
std::vector<std::string> entries(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (name != ".in" && name != ".out" && name != ".err") names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// ---- bad input through both tools ---------------------------------------------------------

struct InputCase {
    const char* what;
    std::string input;
    int status;
    // What the one line on standard error says (a regular expression): the failure, or with
    // status 0 the warning about the first key that is not a family's (empty: no line at all).
    const char* message;
};

std::vector<InputCase> inputCases()
{
    const std::string deep = "{\"x\":" + std::string(100000, '[') + std::string(100000, ']') + ",\"y\":0}";
    std::string keys;
    for (int i = 0; i < 80000; ++i) keys += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":0";
    return {
        {"100,000 levels of nesting", deep, 2, "nested deeper than 64 levels"},
        // The family object is the first level.
        {"64 levels of nesting", familyWith("\"x\":" + nested(63)), 0, "warning: ignored the key \"x\""},
        {"65 levels of nesting", familyWith("\"x\":" + nested(64)), 2, "nested deeper than 64 levels"},
        {"80,000 keys nobody reads, the first named", familyWith(keys), 0, "warning: ignored the key \"k0\""},
        {"a misspelt key", familyWith(R"("fatherSiblings":[["Uncle",""]])"), 0,
         "warning: ignored the key \"fatherSiblings\", which is not a family's"},
        {"an unknown key too long for a line is cut short",
         familyWith("\"" + std::string(100000, 'k') + "\":0"), 0, "warning: ignored the key \"k{64}\""},
        {"a family without a name to draw",
         R"({"kinvorraArr":["","","","","","","","",""],"sibling":1,"child":0})", 2, "nothing to draw"},
        {"a number beyond double", R"({"x":1e400})", 2, "not JSON: .*number overflow"},
        {"a number beyond double in a size", familyWith(R"("rootViewSize":[1e400,1])"), 2,
         "not JSON: .*overflow"},
        {"counts that wrap around 64 bits",
         R"({"kinvorraArr":["Me","","","","","",""],)"
         R"("sibling":9223372036854775807,"child":9223372036854775807})",
         2, "sibling is larger than kinvorraArr can hold"},
        {"a child count at the 64-bit limit",
         R"({"kinvorraArr":["Me","","","","","","","",""],"sibling":1,"child":9223372036854775807})", 2,
         "child is larger than kinvorraArr can hold"},
        {"a count beyond 64 bits",
         R"({"kinvorraArr":["Me","","","","","","","",""],"sibling":18446744073709551615,"child":0})", 2,
         "sibling is larger than kinvorraArr can hold"},
        {"a NUL byte, then garbage", kFamily + std::string("\0garbage", 8), 2, "NUL byte at byte 69"},
        {"a NUL byte between keys", std::string(R"({"x":1,)") + '\0' + kFamily.substr(1), 2, "NUL byte"},
        {"garbage after the object", kFamily + " x", 2, "not JSON"},
        {"a second object", kFamily + kFamily, 2, "not JSON"},
        {"a key given twice counts with its last value", familyWith(R"("sibling":7,"sibling":1)"), 0, ""},
    };
}

TEST(HostileInput, BothToolsRefuseWithOneLineAndLeaveNoFile)
{
    Folder folder;
    const std::string picture = (folder / "chart.png").string();
    for (const InputCase& c : inputCases()) {
        SCOPED_TRACE(c.what);
        const Result dump = run(folder, DZ_CHARTDUMP, {}, c.input);
        const Result png = run(folder, DZ_CHARTPNG, {"-o", picture}, c.input);
        EXPECT_EQ(dump.status, c.status) << dump.err;
        EXPECT_EQ(png.status, c.status) << png.err;
        if (c.status == 0) {
            EXPECT_TRUE(dump.out.ends_with("}\n"));
            EXPECT_TRUE(isPng(readFile(picture)));
            fs::remove(picture);
            for (const Result* r : {&dump, &png}) {
                if (*c.message == '\0') {
                    EXPECT_EQ(r->err, "");
                } else {
                    EXPECT_TRUE(std::regex_match(r->err, std::regex("^chart(dump|png): [^\n]*\n$")))
                        << r->err;
                    EXPECT_TRUE(std::regex_search(r->err, std::regex(c.message))) << r->err;
                }
            }
            continue;
        }
        EXPECT_EQ(dump.out, "");
        EXPECT_EQ(png.out, "");
        for (const Result* r : {&dump, &png}) {
            EXPECT_TRUE(std::regex_match(r->err, std::regex("^chart(dump|png): [^\n]*\n$"))) << r->err;
            EXPECT_TRUE(std::regex_search(r->err, std::regex(c.message))) << r->err;
        }
        EXPECT_EQ(entries(folder.path()), std::vector<std::string>{});
    }
}

TEST(HostileInput, UnknownKeysCostTimeInProportionAndNoMemory)
{
    // 80,000 distinct keys took seconds while every key was kept in order: ten times the keys
    // took a hundred times as long. The fastest of three parses of each, taken in turn.
    const auto withKeys = [](int count) {
        std::string keys;
        for (int i = 0; i < count; ++i) keys += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":[0]";
        return familyWith(keys);
    };
    const std::string inputs[2] = {withKeys(8000), withKeys(80000)};
    double fastest[2] = {1e9, 1e9};
    for (int round = 0; round < 3; ++round) {
        for (int which = 0; which < 2; ++which) {
            const auto start = std::chrono::steady_clock::now();
            const chartdump::Family f = chartdump::parseFamily(inputs[which]);
            fastest[which] =
                std::min(fastest[which],
                         std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            EXPECT_EQ(f.input.kinvorraArr.front(), "Me");
        }
    }
    EXPECT_LT(fastest[1], 30 * fastest[0] + 0.05)
        << "8,000 keys " << fastest[0] << " s, 80,000 " << fastest[1] << " s";
    std::printf("8,000 keys %.3f s, 80,000 keys %.3f s\n", fastest[0], fastest[1]);

    if (kSanitized) GTEST_SKIP() << "peak memory is the sanitizer's own here";
    // 8 MiB of small values under keys nobody reads: the tool holds the text, not a tree of it.
    std::string values = "[0]";
    while (values.size() < (std::size_t(4) << 20)) values += ",[0]";
    Folder folder;
    const std::string input = familyWith("\"junk\":[" + values + "],\"more\":{\"a\":[" + values + "]}");
    const Result r = run(folder, DZ_CHARTDUMP, {}, input);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_LT(r.peakKiB, long(input.size() / 1024) + 32 * 1024);
}

TEST(HostileInput, OutOfMemoryIsStatusOneWithOneLine)
{
    if (kSanitized) GTEST_SKIP() << "the address sanitizer cannot run within an address-space limit";
    // A slot list of 2.2 million names: its list alone needs 32 and then 64 MiB as it grows.
    std::string names = "\"\"";
    for (int i = 1; i < 2'200'000; ++i) names += ",\"\"";
    const std::string input = "{\"kinvorraArr\":[" + names + "],\"sibling\":2199992,\"child\":0}";
    Folder folder;
    const std::string picture = (folder / "chart.png").string();
    Limits limits;
    limits.addressSpace = rlim_t(100) << 20;
    for (const auto& [program, args] : {std::pair<const char*, std::vector<std::string>>{DZ_CHARTDUMP, {}},
                                        {DZ_CHARTPNG, {"-o", picture}}}) {
        SCOPED_TRACE(program);
        const Result r = run(folder, program, args, input, limits);
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_TRUE(std::regex_match(r.err, std::regex("^chart(dump|png): out of memory\n$"))) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(entries(folder.path()), std::vector<std::string>{});
    }
}

// ---- where chartdump's output goes ---------------------------------------------------------

TEST(HostileOutput, ChartdumpReportsAnOutputItCannotWrite)
{
    Folder folder;
    const fs::path in = folder / "family.json";
    writeFile(in, kFamily);
    const std::string tool = DZ_CHARTDUMP;
    const fs::path err = folder / "err";
    for (const std::string redirect : {"> /dev/full", "--lines > /dev/full"}) {
        SCOPED_TRACE(redirect);
        const std::string command =
            "'" + tool + "' " + redirect + " < '" + in.string() + "' 2> '" + err.string() + "'";
        const int status = std::system(command.c_str());
        EXPECT_EQ(WEXITSTATUS(status), 1);
        EXPECT_EQ(readFile(err), "chartdump: cannot write the output: No space left on device\n");
    }
}

TEST(HostileOutput, ChartdumpWritesInPiecesAndStopsWhenRefused)
{
    chart::ChartInput in;
    in.sibling = 5000;
    in.child = 0;
    in.kinvorraArr.assign(std::size_t(in.sibling + 8), "");
    for (int i = 0; i < in.sibling; ++i) in.kinvorraArr[std::size_t(6 + i)] = "Sibling " + std::to_string(i);
    in.kinvorraArr[0] = "Me";
    const chart::ChartModel model = chart::buildChart(in);
    const std::string whole = chartdump::dumpChart(model);
    ASSERT_GT(whole.size(), std::size_t(1) << 20);

    std::vector<std::size_t> pieces;
    std::string joined;
    EXPECT_TRUE(chartdump::writeChart(model, [&](std::string_view piece) {
        pieces.push_back(piece.size());
        joined += piece;
        return true;
    }));
    EXPECT_EQ(joined, whole);
    EXPECT_GT(pieces.size(), std::size_t(10));
    EXPECT_LT(*std::max_element(pieces.begin(), pieces.end()), std::size_t(80) << 10);

    int calls = 0;
    EXPECT_FALSE(chartdump::writeChart(model, [&](std::string_view) {
        ++calls;
        return false;
    }));
    EXPECT_EQ(calls, 1);
}

// ---- where chartpng's picture goes --------------------------------------------------------

struct Target {
    std::string path;
    std::function<void()> check;  // what must be at the path afterwards
};

struct TargetCase {
    const char* what;
    std::function<Target(const Folder&)> make;
    int status;
    const char* message;  // the line on standard error after "chartpng: cannot write <path>: "
    Limits limits;
};

struct stat statOf(const std::string& path, bool follow = true)
{
    struct stat st {};
    EXPECT_EQ(follow ? stat(path.c_str(), &st) : lstat(path.c_str(), &st), 0) << path;
    return st;
}

// A device to write to (one of the memory devices, 1:`minor`). Where the system lets the test
// make nodes, a node of its own in the test's folder, so that a tool that wrongly replaced it
// replaces nothing of the system's; otherwise the system's own, which a user who cannot make
// nodes cannot replace either. Empty when neither is safe.
std::string deviceNode(const Folder& folder, const char* name, unsigned minor)
{
    const std::string path = (folder / name).string();
    if (mknod(path.c_str(), S_IFCHR | 0666, makedev(1, minor)) == 0) {
        if (const int fd = open(path.c_str(), O_WRONLY); fd >= 0) {
            close(fd);
            return path;
        }
        unlink(path.c_str());  // a file system that keeps no devices
        return {};
    }
    if (geteuid() == 0) return {};
    return std::string("/dev/") + name;
}

std::vector<TargetCase> targetCases()
{
    const std::string old = "the old content\n";
    std::vector<TargetCase> cases;
    auto add = [&cases](const char* what, std::function<Target(const Folder&)> make, int status,
                        const char* message, Limits limits = {}) {
        cases.push_back(TargetCase{what, std::move(make), status, message, limits});
    };
    // A file written with these permissions first; the picture must keep them.
    const auto existing = [old](mode_t mode) {
        return [old, mode](const Folder& f) {
            const std::string path = (f / "chart.png").string();
            writeFile(path, old);
            EXPECT_EQ(chmod(path.c_str(), mode), 0);
            return Target{path, [path, mode] {
                              EXPECT_TRUE(isPng(readFile(path)));
                              EXPECT_EQ(statOf(path).st_mode & 07777, mode);
                          }};
        };
    };
    add("a regular file is replaced and keeps its permissions", existing(0644), 0, "");
    add("a private file stays private", existing(0600), 0, "");
    add(
        "a new path is made with the permissions of a new file",
        [](const Folder& f) {
            const std::string path = (f / "new.png").string();
            return Target{path, [path] {
                              EXPECT_TRUE(S_ISREG(statOf(path).st_mode));
                              EXPECT_EQ(statOf(path).st_mode & 07777, mode_t(0644)) << "under umask 022";
                              EXPECT_TRUE(isPng(readFile(path)));
                          }};
        },
        0, "");
    // As the shell's `>` would, in a folder the person may write to. The superuser may write
    // anything: the tool then runs as another user, who owns the file.
    Limits someone;
    someone.user = geteuid() == 0 ? 65534 : 0;
    add(
        "a file the person may not write is refused and kept",
        [old, someone](const Folder& f) {
            const std::string path = (f / "chart.png").string();
            writeFile(path, old);
            EXPECT_EQ(chmod(path.c_str(), 0444), 0);
            if (someone.user != 0) {
                EXPECT_EQ(chmod(f.path().c_str(), 0777), 0);
                EXPECT_EQ(chown(path.c_str(), someone.user, someone.user), 0);
            }
            return Target{path, [path, old] {
                              EXPECT_EQ(readFile(path), old);
                              EXPECT_EQ(statOf(path).st_mode & 07777, mode_t(0444));
                          }};
        },
        1, "Permission denied", someone);
    add(
        "a device node is written to and stays a device",
        [](const Folder& f) {
            const std::string path = deviceNode(f, "null", 3);
            if (path.empty()) return Target{};
            const struct stat before = statOf(path);
            return Target{path, [path, before] {
                              const struct stat after = statOf(path);
                              EXPECT_TRUE(S_ISCHR(after.st_mode));
                              EXPECT_EQ(after.st_rdev, before.st_rdev);
                              EXPECT_EQ(after.st_ino, before.st_ino);
                          }};
        },
        0, "");
    add(
        "a symbolic link leads to its file, and stays a link",
        [old](const Folder& f) {
            const std::string target = (f / "target.png").string(), link = (f / "link.png").string();
            writeFile(target, old);
            fs::create_symlink("target.png", link);
            return Target{link, [target, link] {
                              EXPECT_TRUE(S_ISLNK(statOf(link, false).st_mode));
                              EXPECT_TRUE(isPng(readFile(target)));
                          }};
        },
        0, "");
    add(
        "a link to nothing yet makes its file",
        [](const Folder& f) {
            const std::string link = (f / "link.png").string();
            fs::create_symlink("made.png", link);
            return Target{link, [f = f.path(), link] {
                              EXPECT_TRUE(S_ISLNK(statOf(link, false).st_mode));
                              EXPECT_TRUE(isPng(readFile(f / "made.png")));
                          }};
        },
        0, "");
    add(
        "a full disk on a device",
        [](const Folder& f) {
            const std::string path = deviceNode(f, "full", 7);
            if (path.empty()) return Target{};
            return Target{path, [path] { EXPECT_TRUE(S_ISCHR(statOf(path).st_mode)); }};
        },
        1, "No space left on device");
    // The file size limit stands for a disk that fills while the picture is written.
    Limits small;
    small.fileSize = 2048;
    add(
        "a file that cannot grow keeps its old content",
        [old](const Folder& f) {
            const std::string path = (f / "chart.png").string();
            writeFile(path, old);
            return Target{path, [path, old] { EXPECT_EQ(readFile(path), old); }};
        },
        1, "File too large", small);
    add(
        "a directory is refused and kept",
        [](const Folder& f) {
            const std::string path = (f / "folder").string();
            fs::create_directory(path);
            return Target{path, [path] {
                              EXPECT_TRUE(fs::is_directory(path));
                              EXPECT_TRUE(fs::is_empty(path));
                          }};
        },
        1, "Is a directory");
    add(
        "a name longer than the folder takes",
        [](const Folder& f) {
            return Target{(f / (std::string(300, 'x') + ".png")).string(), [] {}};
        },
        1, "File name too long");
    add(
        "a folder that does not exist",
        [](const Folder& f) {
            return Target{(f / "nowhere" / "chart.png").string(), [] {}};
        },
        1, "No such file or directory");
    add(
        "a chain of links that never ends",
        [](const Folder& f) {
            fs::create_symlink("b", f / "a");
            fs::create_symlink("a", f / "b");
            return Target{(f / "a").string(), [] {}};
        },
        1, "Too many levels of symbolic links");
    return cases;
}

TEST(HostileOutput, ChartpngReplacesOnlyRegularFilesAndWritesThroughTheRest)
{
    // Enough people for a picture of some hundred KiB.
    std::string names = "\"Me\"";
    for (int i = 1; i < 208; ++i) names += ",\"Person " + std::to_string(i) + "\"";
    const std::string family = "{\"kinvorraArr\":[" + names + "],\"sibling\":200,\"child\":0}";
    for (const TargetCase& c : targetCases()) {
        SCOPED_TRACE(c.what);
        Folder folder;
        const Target target = c.make(folder);
        if (target.path.empty()) {
            std::printf("skipped \"%s\": no device here is safe to write to\n", c.what);
            continue;
        }
        const std::vector<std::string> before = entries(folder.path());
        const Result r = run(folder, DZ_CHARTPNG, {"-o", target.path}, family, c.limits);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(r.err,
                  c.status == 0 ? "" : "chartpng: cannot write " + target.path + ": " + c.message + "\n");
        target.check();
        // No temporary file is left over, whatever happened; a refusal changes nothing.
        const std::vector<std::string> after = entries(folder.path());
        for (const std::string& name : after) EXPECT_FALSE(name.starts_with(".chartpng")) << name;
        if (c.status != 0) {
            EXPECT_EQ(after, before);
        }
    }
}

TEST(HostileOutput, ChartpngWritesIntoAPipeThatHasAReader)
{
    Folder folder;
    const std::string pipe = (folder / "pipe").string();
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // The reading end is open before the tool starts, and is read without ever waiting, so
    // that the test ends whatever the tool does with the path.
    const int fd = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    std::atomic<bool> finished{false};
    std::string received;
    std::thread reader([&] {
        char chunk[4096];
        for (;;) {
            const bool last = finished;
            const ssize_t n = read(fd, chunk, sizeof chunk);
            if (n > 0) {
                received.append(chunk, std::size_t(n));
            } else if (last) {
                break;
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
    });
    const Result r = run(folder, DZ_CHARTPNG, {"-o", pipe}, kFamily);
    finished = true;
    reader.join();
    close(fd);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(isPng(received));
    EXPECT_TRUE(S_ISFIFO(statOf(pipe).st_mode));
    EXPECT_EQ(entries(folder.path()), std::vector<std::string>{"pipe"});
}

// A run ended from outside while it writes (Ctrl+C, a shutdown, a closed terminal) leaves
// nothing new behind, as any failure does, and the old picture as it was.
TEST(HostileOutput, AnInterruptedChartpngLeavesNothingBehind)
{
    // Three thousand brothers and sisters: the painting takes long enough to be interrupted.
    std::string names = "\"Me\"";
    for (int i = 1; i < 3008; ++i) names += ",\"Person " + std::to_string(i) + "\"";
    const std::string family = "{\"kinvorraArr\":[" + names + "],\"sibling\":3000,\"child\":0}";
    const std::string old = "the old content\n";
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        Folder folder;
        const fs::path picture = folder / "chart.png";
        writeFile(picture, old);
        const pid_t pid = start(folder, DZ_CHARTPNG, {"-o", picture.string()}, family);
        // Interrupted once the picture is being written under its temporary name.
        bool writing = false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!writing && std::chrono::steady_clock::now() < deadline) {
            for (const std::string& name : entries(folder.path()))
                writing = writing || name.starts_with(".chartpng-");
            if (!writing) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(writing);
        kill(pid, signal);
        const Result r = finish(folder, DZ_CHARTPNG, pid);
        EXPECT_EQ(r.status, 128 + signal) << r.err;
        EXPECT_EQ(readFile(picture), old);
        EXPECT_EQ(entries(folder.path()), std::vector<std::string>{"chart.png"});
    }
}

}  // namespace
