#pragma once
// A screen that writes its lifecycle callbacks into a shared log as "<name>.<callback>".
#include "platform/ViewController.h"

#include <string>
#include <vector>

using Log = std::vector<std::string>;

class Probe : public ui::ViewController {
public:
    Probe(std::string name, Log* log) : m_name(std::move(name)), m_log(log) {}
    ~Probe() override { add("deleted"); }
    void viewDidLoad() override { add("load"); }
    void viewWillAppear(bool) override { add("willAppear"); }
    void viewDidAppear(bool) override { add("didAppear"); }
    void viewWillDisappear(bool) override { add("willDisappear"); }
    void viewDidDisappear(bool) override { add("didDisappear"); }

private:
    void add(const char* what)
    {
        if (m_log) m_log->push_back(m_name + "." + what);
    }
    std::string m_name;
    Log* m_log;
};

// Takes the log and empties it.
inline Log take(Log& log)
{
    Log out;
    out.swap(log);
    return out;
}
