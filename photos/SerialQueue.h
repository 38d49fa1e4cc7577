#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace photos {

// One worker thread that runs tasks one after the other, in the order they were added. A
// photo library runs its change blocks and callbacks here, off the caller's thread.
class SerialQueue {
public:
    SerialQueue();
    // Runs what is queued already, then stops the worker.
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    void async(std::function<void()> task);
    // Waits until every task added before this call has run. Never call it from the queue.
    void drain();
    bool isCurrent() const { return std::this_thread::get_id() == m_thread.get_id(); }

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::function<void()>> m_tasks;
    bool m_busy = false;
    bool m_stopping = false;
    std::thread m_thread;
};

}  // namespace photos
