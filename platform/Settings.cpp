/*
 * Loads the application's settings on the first call to shared() and keeps them in a
 * function-local optional, so the file is read at most once. setShared overwrites that cached
 * value, and calling it before shared() means the resource file is never read.
 */
#include "platform/Settings.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <optional>

namespace ui {
namespace {
std::optional<Settings>& current()
{
    static std::optional<Settings> settings;
    return settings;
}
}  // namespace

Settings Settings::fromJson(const QByteArray& json)
{
    // If the JSON is invalid or its root is not an object, this gives an empty object, so every
    // field comes out as an empty string.
    const QJsonObject o = QJsonDocument::fromJson(json).object();
    auto text = [&o](const char* key) { return o.value(QLatin1String(key)).toString().toStdString(); };
    Settings s;
    s.analyticsPropertyIdentifier = text("analyticsPropertyIdentifier");
    s.storeIdentifier = text("storeIdentifier");
    s.storeHost = text("storeHost");
    s.makerArtistNamePart = text("makerArtistNamePart");
    s.makerArtistNumber = text("makerArtistNumber");
    s.supportMailAddress = text("supportMailAddress");
    return s;
}

Settings Settings::fromResources()
{
    QFile file(QStringLiteral(":/settings/settings.json"));
    return file.open(QIODevice::ReadOnly) ? fromJson(file.readAll()) : Settings{};
}

const Settings& Settings::shared()
{
    if (!current()) {
        current() = fromResources();
    }
    return *current();
}

void Settings::setShared(const Settings& settings)
{
    current() = settings;
}

}  // namespace ui
