#pragma once
// Stand-ins for xdg-email and xdg-mime first on the PATH, for as long as the object lives:
// xdg-mime answers `handler` for the mail link type; xdg-email writes each argument it gets on
// a line of its own, then stays for `seconds` (a mail program open in its foreground) and ends
// with `status` (4: the mail program it was to run could not run).
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace testsupport {

class FakeDesktop {
public:
    explicit FakeDesktop(const QString& handler, int status = 0, int seconds = 0)
    {
        m_oldPath = qgetenv("PATH");
        write("xdg-email",
              QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"%1.tmp\"\n"
                             "mv \"%1.tmp\" \"%1\"\nsleep %2\nexit %3\n")
                  .arg(argsFile())
                  .arg(seconds)
                  .arg(status));
        write("xdg-mime", QStringLiteral("#!/bin/sh\nprintf '%1'\n").arg(handler));
        qputenv("PATH", m_dir.path().toLocal8Bit() + ":" + m_oldPath);
    }
    ~FakeDesktop() { qputenv("PATH", m_oldPath); }

    // Where xdg-email wrote its arguments, once it has run.
    QString argsFile() const { return m_dir.filePath("args"); }
    QStringList arguments() const
    {
        QFile f(argsFile());
        if (!f.open(QIODevice::ReadOnly)) return {};
        QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
        lines.removeLast();
        return lines;
    }

private:
    void write(const QString& name, const QString& script)
    {
        QFile f(m_dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(script.toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QTemporaryDir m_dir;
    QByteArray m_oldPath;
};

}  // namespace testsupport
