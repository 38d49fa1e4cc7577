#pragma once
// Writers for a named pipe, so that a test of code that must never wait on a pipe fails
// instead of waiting for ever.
//
// LateWriter comes to the pipe only after a while: should the code under test wait on the pipe
// for a writer, it is let go.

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

// A writer that holds a named pipe open and never writes: a read from the pipe waits until
// the writer is released (then it sees the end).
class HeldWriter {
public:
    explicit HeldWriter(const std::string& pipe)
    {
        // Opening for writing without waiting needs a reader for the moment: one is opened
        // first, and closed once the writer is in.
        const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
        m_fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
        if (reader >= 0) ::close(reader);
    }
    ~HeldWriter() { release(); }
    HeldWriter(const HeldWriter&) = delete;
    HeldWriter& operator=(const HeldWriter&) = delete;

    bool isHolding() const { return m_fd >= 0; }
    void release()
    {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd = -1;
};

}  // namespace testsupport
