// chartpng: reads one family as JSON on standard input (chartdump's input), builds its chart as
// the chart screen does, and writes the chart picture that "Preview" makes of it as a PNG.
//
// Exit status: 0 done, 1 the input could not be read or the picture not written (or memory ran
// out), 2 the input is not a family or the command line is wrong. Every failure is one line on
// standard error; so is the warning about a key that is not a family's.

#include <QGuiApplication>
#include <QIODevice>

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <new>
#include <string>

#include "chart/png/ChartPng.h"
#include "outputfile/OutputFile.h"
#include "resources/Resources.h"
#include "tools/chartdump/ChartDump.h"

namespace {

constexpr const char* kUsage = "usage: chartpng -o FILE < family.json\n";

int usage()
{
    std::cerr << kUsage;
    return 2;
}

int help()
{
    std::cout << kUsage
              << "Writes the chart picture that \"Preview\" makes of the family as a PNG file.\n"
                 "  -o FILE  the picture: a regular file is replaced only once the picture is\n"
                 "           complete; a pipe or a device is written through\n"
                 "  --help   this text\n\n"
              << chartdump::kInputFormat;
    std::cout.flush();
    return std::cout ? 0 : 1;
}

int fail(int status, const std::string& message)
{
    std::cerr << "chartpng: " << message << '\n';
    return status;
}

// Writes straight to a file descriptor; a failed write keeps the system's reason as its error
// string.
class DescriptorDevice : public QIODevice {
public:
    explicit DescriptorDevice(int fd) : m_fd(fd) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        if (const int error = outputfile::writeAll(m_fd, std::string_view(data, std::size_t(size)))) {
            setErrorString(QString::fromLocal8Bit(std::strerror(error)));
            return -1;
        }
        return size;
    }

private:
    int m_fd;
};

// The signals that end a run from outside: a run they interrupt removes its temporary file,
// as any other failure does, and then ends as the signal would have ended it.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};
std::string g_temporaryName;
std::atomic<const char*> g_temporary{nullptr};
static_assert(std::atomic<const char*>::is_always_lock_free);

extern "C" void endInterrupted(int signal)
{
    if (const char* name = g_temporary.load()) ::unlink(name);
    // The handler was reset on entry: the signal, raised again, ends the program.
    ::raise(signal);
}

sigset_t endingSignals()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : kEndingSignals) sigaddset(&set, signal);
    return set;
}

void removeTemporaryWhenInterrupted()
{
    struct sigaction action {};
    action.sa_handler = endInterrupted;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (const int signal : kEndingSignals) {
        struct sigaction before {};
        // A signal ignored by whoever started the program (a shell's background job) stays so.
        if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler != SIG_IGN)
            sigaction(signal, &action, nullptr);
    }
}

// Opens the output with the ending signals held back until the signal handler knows the
// temporary file's name, so that no moment leaves it behind.
bool openOutput(outputfile::OutputFile& file, const std::string& path, std::string& why)
{
    const sigset_t ending = endingSignals();
    sigset_t before;
    sigprocmask(SIG_BLOCK, &ending, &before);
    const bool opened = file.open(path, why);
    if (opened && !file.temporaryName().empty()) {
        g_temporaryName = file.temporaryName();
        g_temporary = g_temporaryName.c_str();
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
    return opened;
}

// Qt's own messages (platform notes, font warnings) are not for the user of this tool.
void quiet(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg) std::cerr << "chartpng: " << message.toStdString() << '\n';
}

// Reads, builds, paints and writes; failures return their status. Out of memory throws.
int run(const std::string& output, char* program)
{
    // The whole input is read and the chart built before anything else, so that bad input
    // costs no start-up and leaves no file behind.
    chart::ChartModel model;
    {
        std::string all;
        if (const int error = chartdump::readAll(STDIN_FILENO, all))
            return fail(1, std::string("cannot read the input: ") + std::strerror(error));
        try {
            const chartdump::Family family = chartdump::parseFamily(all);
            model = chartdump::buildChart(family);
            if (family.unknownKey) std::cerr << "chartpng: " << chartdump::unknownKeyWarning(family) << '\n';
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception& e) {
            return fail(2, e.what());
        }
    }

    // The output is looked at and opened before the painting, which a path that cannot be
    // written would waste.
    removeTemporaryWhenInterrupted();
    outputfile::OutputFile file("chartpng");
    std::string why;
    if (!openOutput(file, output, why)) return fail(1, "cannot write " + output + ": " + why);
    DescriptorDevice device(file.fd());

    // Names need a GUI application for their fonts; unless told otherwise it draws off screen.
    qInstallMessageHandler(quiet);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // No event loop runs here, so the plain dispatcher does, and it starts faster than GLib's.
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB")) qputenv("QT_NO_GLIB", "1");
    int qtArgc = 1;
    char* qtArgv[] = {program, nullptr};
    QGuiApplication app(qtArgc, qtArgv);
    // The platform plugin is loaded; nothing else here needs a plugin (PNG is built in), so
    // reading pictures need not search the plugin folders first.
    QCoreApplication::setLibraryPaths({});
    initApplicationResources();

    const chart::Canvas& canvas = model.scene.scrollSubview;
    const QSizeF content(model.scene.scrollviewwidth, model.scene.scrollviewHeight);
    // Unlike QSaveFile this does not wait for the disk to confirm the bytes: that wait costs
    // more than the whole drawing, and a picture lost to a power cut can simply be made again.
    QString error;
    if (!chart::writeChartPng(device, canvas, content, {}, {}, &error))
        return fail(1, "cannot write " + output + ": " + error.toStdString());
    if (!file.commit(why)) return fail(1, "cannot write " + output + ": " + why);
    g_temporary = nullptr;
    // Done: leave without tearing down the fonts and the application, which takes longer than
    // the drawing did and frees nothing the system does not free anyway.
    std::cout.flush();
    std::cerr.flush();
    std::_Exit(0);
}

}  // namespace

int main(int argc, char** argv)
{
    std::string output;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-o" && i + 1 < argc && argv[i + 1][0] != '\0') {
            output = argv[++i];
        } else if (arg == "--help" || arg == "-h") {
            return help();
        } else {
            return usage();
        }
    }
    if (output.empty()) return usage();

    // A reader that goes away, or a file size limit, is a failed write with its reason, not a
    // signal that ends the program without a word.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    int status = 1;
    try {
        status = run(output, argv[0]);
    } catch (const std::bad_alloc&) {
        status = fail(1, "out of memory");
    }
    // The temporary file has gone with the failure; its name goes with the program.
    g_temporary = nullptr;
    return status;
}
