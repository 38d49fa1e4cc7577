/*
 * Implements the local analytics package: a level-filtered logger that prints to standard error, a
 * shared instance returned only while the analytics property identifier setting is non-empty, and
 * one reusable tracker per property. Turning exception reporting on installs a terminate handler
 * that prints the current exception's demangled type and message, calls the handler it replaced,
 * then aborts. Turning it off reinstates that handler.
 */
#include "platform/analytics/Analytics.h"

#include "platform/Settings.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <typeinfo>

namespace analytics {
namespace {

std::terminate_handler g_previousHandler = nullptr;

[[noreturn]] void reportAndTerminate()
{
    // Terminate can run with no exception in flight, and then nothing is printed.
    if (std::current_exception()) {
        std::fprintf(stderr, "Uncaught exception: %s\n", describeCurrentException().c_str());
        std::fflush(stderr);
    }
    if (g_previousHandler) g_previousHandler();
    // Reached when the previous handler returns or there was none.
    std::abort();
}

std::string demangle(const char* name)
{
    int status = 0;
    // On failure the call returns null with a nonzero status, so the mangled name is kept.
    char* readable = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string result = (status == 0 && readable) ? readable : name;
    std::free(readable);
    return result;
}

}  // namespace

void Logger::setLogLevel(int level)
{
    m_level = level;
    log(LogLevelVerbose, "log level set to " + std::to_string(level));
}

void Logger::log(int level, const std::string& message) const
{
    // Levels at or below none never print. With level 2, warning (2) prints and info (3) is
    // dropped.
    if (level > m_level || level <= LogLevelNone) return;
    static const char* const names[] = {"", "error", "warning", "info", "verbose"};
    std::fprintf(stderr, "analytics [%s] %s\n", names[level], message.c_str());
}

Analytics* Analytics::sharedInstance()
{
    if (ui::Settings::shared().analyticsPropertyIdentifier.empty()) return nullptr;
    static Analytics instance;
    return &instance;
}

Tracker* Analytics::trackerWithTrackingId(const std::string& propertyIdentifier)
{
    for (const auto& t : m_trackers) {
        if (t->propertyIdentifier() == propertyIdentifier) return t.get();
    }
    m_trackers.push_back(std::make_unique<Tracker>(propertyIdentifier));
    m_logger.verbose("tracker created for property " + propertyIdentifier + " (nothing is sent)");
    return m_trackers.back().get();
}

void Analytics::setTrackUncaughtExceptions(bool on)
{
    // Skipping an unchanged value keeps reportAndTerminate from being saved as its own previous
    // handler.
    if (on == m_trackExceptions) return;
    m_trackExceptions = on;
    if (on) {
        g_previousHandler = std::set_terminate(reportAndTerminate);
    } else {
        std::set_terminate(g_previousHandler);
        g_previousHandler = nullptr;
    }
    m_logger.verbose(on ? "uncaught exception reporting on" : "uncaught exception reporting off");
}

void Analytics::reset()
{
    setTrackUncaughtExceptions(false);
    m_trackers.clear();
    m_logger = Logger{};
}

std::string describeCurrentException()
{
    const std::exception_ptr current = std::current_exception();
    if (!current) return "no exception";
    const std::type_info* type = abi::__cxa_current_exception_type();
    const std::string typeName = type ? demangle(type->name()) : "unknown type";
    try {
        // Rethrowing is what reaches what(). Exceptions not derived from std::exception give only
        // their type name.
        std::rethrow_exception(current);
    } catch (const std::exception& e) {
        return typeName + ": " + e.what();
    } catch (...) {
        return typeName;
    }
}

}  // namespace analytics
