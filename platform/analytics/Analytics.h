#pragma once
// The usage-analytics tracker. It keeps everything local: it sends nothing to any network
// and stores nothing; its logger prints to standard error.
#include <memory>
#include <string>
#include <vector>

namespace analytics {

enum LogLevel : int {
    LogLevelNone = 0,
    LogLevelError = 1,
    LogLevelWarning = 2,
    LogLevelInfo = 3,
    LogLevelVerbose = 4
};

class Logger {
public:
    // Messages at or below the level are printed; 4 prints everything.
    void setLogLevel(int level);
    int logLevel() const { return m_level; }
    void error(const std::string& message) const { log(LogLevelError, message); }
    void warning(const std::string& message) const { log(LogLevelWarning, message); }
    void info(const std::string& message) const { log(LogLevelInfo, message); }
    void verbose(const std::string& message) const { log(LogLevelVerbose, message); }

private:
    void log(int level, const std::string& message) const;
    int m_level = LogLevelWarning;
};

class Tracker {
public:
    explicit Tracker(std::string propertyIdentifier) : m_property(std::move(propertyIdentifier)) {}
    const std::string& propertyIdentifier() const { return m_property; }

private:
    std::string m_property;
};

class Analytics {
public:
    // The shared tracker package, or nullptr when the application's analytics property
    // identifier setting is empty.
    static Analytics* sharedInstance();

    // The tracker for a property identifier; asking twice gives the same tracker.
    Tracker* trackerWithTrackingId(const std::string& propertyIdentifier);
    // With reporting on, an exception that escapes to the top of the program is printed
    // (its type and message) to standard error before the process ends.
    void setTrackUncaughtExceptions(bool on);
    bool trackUncaughtExceptions() const { return m_trackExceptions; }
    Logger* logger() { return &m_logger; }
    const std::vector<std::unique_ptr<Tracker>>& trackers() const { return m_trackers; }

    // Forgets trackers and settings, for tests.
    void reset();

private:
    std::vector<std::unique_ptr<Tracker>> m_trackers;
    bool m_trackExceptions = false;
    Logger m_logger;
};

// The text printed for an uncaught exception, e.g. "std::runtime_error: disk full".
std::string describeCurrentException();

}  // namespace analytics
