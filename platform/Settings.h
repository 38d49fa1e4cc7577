#pragma once
#include <QByteArray>

#include <string>

namespace ui {

// The application's settings, read from the settings file compiled into its resources
// (":/settings/settings.json").
struct Settings {
    std::string analyticsPropertyIdentifier;
    std::string storeIdentifier;
    std::string storeHost;
    std::string makerArtistNamePart;
    std::string makerArtistNumber;
    std::string supportMailAddress;

    // Reads the file once; a missing file or key leaves the value empty.
    static const Settings& shared();
    // Replaces what shared() answers, for tests.
    static void setShared(const Settings& settings);
    // Parses settings JSON; keys that are absent or not text stay empty.
    static Settings fromJson(const QByteArray& json);
    // The settings file compiled into the resources, read afresh (empty settings without it).
    static Settings fromResources();
};

}  // namespace ui
