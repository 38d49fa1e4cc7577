// The chart picture's PNG writer when the system refuses threads: it makes the picture with the
// threads it gets, down to none, instead of ending the program.
#include "chart/png/ChartPng.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <system_error>
#include <thread>
#include <vector>

namespace chart {
namespace {

constexpr QSize kSize(600, 900);

// Stripes and a gradient, painted without a painter so that nothing but the writer runs.
void paintBand(QImage& band, int top, PictureColumns& painted)
{
    for (int y = 0; y < band.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(band.scanLine(y));
        for (int x = 0; x < band.width(); ++x)
            row[x] =
                ((x / 40 + (top + y) / 30) % 3 == 0) ? qRgba(0, 0, 0, 0) : qRgb(x % 256, (top + y) % 256, 90);
    }
    painted.emplace_back(0, band.width());
}

// The picture written on `threads` threads, read back.
QImage png(int threads)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    PngSettings settings;
    settings.threads = threads;
    if (!writeBandedPng(buffer, kSize, paintBand, settings)) return {};
    return QImage::fromData(buffer.data(), "PNG").convertToFormat(QImage::Format_ARGB32);
}

// The process's address space now, in bytes.
rlim_t addressSpace()
{
    unsigned long pages = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%lu", &pages) != 1) pages = 0;
        std::fclose(f);
    }
    return rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE));
}

// In a child process whose every new thread needs a stack of 256 MiB, within an address space
// that has room for `stacks` of them: writes the PNG on four threads. Exits 0 when it holds
// `expected`, 3 when the system started more threads than it should have.
int writeWithRoomForThreads(int stacks, const QImage& expected)
{
    const pid_t pid = fork();
    if (pid == 0) {
        constexpr std::size_t kStack = std::size_t(256) << 20;
        pthread_attr_t attr;
        pthread_attr_init(&attr);
        pthread_attr_setstacksize(&attr, kStack);
        pthread_setattr_default_np(&attr);
        const rlim_t room = addressSpace() + rlim_t(stacks) * (kStack + (1 << 20)) + (rlim_t(96) << 20);
        const rlimit limit{room, room};
        setrlimit(RLIMIT_AS, &limit);
        // Threads beyond the room must be refused, or the test tests nothing.
        std::vector<std::thread> probes;
        try {
            for (int i = 0; i <= stacks; ++i) probes.emplace_back([] {});
        } catch (const std::system_error&) {}
        const bool refused = int(probes.size()) == stacks;
        for (auto& t : probes) t.join();
        if (!refused) _exit(3);
        _exit(png(4) == expected ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(PngThreads, ThePictureIsMadeWithTheThreadsThereAreDownToNone)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers cannot run within an address-space limit";
#endif
    const QImage expected = png(4);
    ASSERT_EQ(expected.size(), kSize);
    ASSERT_EQ(png(1), expected);
    for (int stacks : {0, 1}) {
        SCOPED_TRACE(stacks);
        const int status = writeWithRoomForThreads(stacks, expected);
        if (status == 3) GTEST_SKIP() << "this system starts threads beyond the address-space limit";
        EXPECT_EQ(status, 0);
    }
}

}  // namespace
}  // namespace chart
