/*
 * Builds the export menu titles and store links from plain strings, with no shared state.
 */
#include "export/model/ExportTexts.h"

#include <charconv>

namespace capture {

std::vector<std::string> defaultOptionTitles()
{
    return {"Save", "Share", "Home", "Rate Us", "More App", "Feedback"};
}

std::int64_t appidFromSetting(std::string_view text)
{
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // A parse error, trailing characters or a value out of range all give 0: "123" gives 123,
    // "123a" gives 0, and empty text gives 0.
    return ec == std::errc() && ptr == end ? value : 0;
}

std::string rateUsLink(std::string_view storeHost, std::int64_t appid)
{
    // A 0 appid from a bad setting is put in as is.
    return "itms-apps://" + std::string(storeHost) + "/app/id" + std::to_string(appid);
}

std::string moreAppLink(std::string_view storeHost, std::string_view artistNamePart,
                        std::string_view artistNumber)
{
    return "itms://" + std::string(storeHost) + "/us/artist/" + std::string(artistNamePart) + "/id" +
        std::string(artistNumber) + "?uo=4";
}

}  // namespace capture
