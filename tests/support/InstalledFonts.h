#pragma once

// Tests that look at drawn text need the fonts the setup installs. Without one of them a
// script draws as empty boxes and a test would fail on a pixel far from the cause; these tests
// check first and name the missing package.

#include <QFontDatabase>
#include <QStringList>

#include <gtest/gtest.h>

namespace testsupport {

// Each font package with a family it installs.
inline ::testing::AssertionResult fontsInstalled()
{
    static const struct {
        const char* package;
        const char* family;
    } needed[] = {
        {"fonts-dejavu-core", "DejaVu Sans"},           {"fonts-noto-core", "Noto Sans"},
        {"fonts-noto-core", "Noto Sans Arabic"},        {"fonts-noto-core", "Noto Sans Hebrew"},
        {"fonts-noto-core", "Noto Sans Devanagari"},    {"fonts-noto-core", "Noto Sans Thai"},
        {"fonts-noto-color-emoji", "Noto Color Emoji"}, {"fonts-wqy-microhei", "WenQuanYi Micro Hei"},
    };
    const QStringList families = QFontDatabase::families();
    QStringList packages, missing;
    for (const auto& n : needed) {
        const QString package = QString::fromLatin1(n.package);
        if (families.contains(QString::fromLatin1(n.family), Qt::CaseInsensitive) ||
            packages.contains(package))
            continue;
        packages << package;
        missing << QStringLiteral("%1 (no font \"%2\")").arg(package, QString::fromLatin1(n.family));
    }
    if (missing.isEmpty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
        << "font packages not installed: " << missing.join(", ").toStdString()
        << "; install them (scripts/setup.sh test does)";
}

}  // namespace testsupport
