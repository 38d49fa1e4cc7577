#pragma once
// The export screen's fixed texts and the store links it opens.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace capture {

// What the share sheet gets along with the picture.
inline constexpr std::string_view kShareText =
    "I just love  DavevuveZezo App and hope you will love it too. \n ";

inline constexpr std::string_view kMailSubject = "Feedback";
inline constexpr std::string_view kMailBody =
    "Thank you for taking the time to fill feedback form. By providing us your feedback, you are helping us "
    "understand what we do well and what improvements we need to implement.";
inline constexpr std::string_view kMailFailureTitle = "Could Not Send Email";
inline constexpr std::string_view kMailFailureMessage =
    "Your device could not send e-mail.  Please check e-mail configuration and try again.";
inline constexpr std::string_view kMailFailureButton = "OK";

// The export menu's rows, in order.
std::vector<std::string> defaultOptionTitles();

// The store identifier setting as a number; 0 when it is not a decimal number.
std::int64_t appidFromSetting(std::string_view text);

// The application's own page in the store.
std::string rateUsLink(std::string_view storeHost, std::int64_t appid);
// The maker's page of applications in the store.
std::string moreAppLink(std::string_view storeHost, std::string_view artistNamePart,
                        std::string_view artistNumber);

}  // namespace capture
