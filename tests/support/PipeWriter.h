#pragma once
// A writer that comes to a named pipe only after a while: should the code under test wait on
// the pipe for a writer, it is let go, so that the test fails instead of waiting for ever.

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace testsupport {

class LateWriter {
public:
    explicit LateWriter(std::string pipe, std::chrono::milliseconds after = std::chrono::seconds(2))
        : m_thread([this, pipe = std::move(pipe), after] {
              const auto deadline = std::chrono::steady_clock::now() + after;
              while (!m_stopped && std::chrono::steady_clock::now() < deadline)
                  std::this_thread::sleep_for(std::chrono::milliseconds(10));
              if (m_stopped) return;
              // Opening for writing succeeds only while something has the pipe open to read.
              if (const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK); fd >= 0) {
                  m_came = true;
                  ::close(fd);
              }
          })
    {}
    ~LateWriter() { stop(); }

    // Ends the wait. True when the writer had to come: something was waiting on the pipe.
    bool stop()
    {
        m_stopped = true;
        if (m_thread.joinable()) m_thread.join();
        return m_came;
    }

private:
    std::atomic<bool> m_stopped{false};
    std::atomic<bool> m_came{false};
    std::thread m_thread;
};

}  // namespace testsupport
