// Dates as text. Dates that are stored or sent are written in one locale-neutral form, ISO 8601 in
// UTC ("2027-01-01T12:00:00Z"), so they read back the same under any language or system locale.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hb {

struct DateParts {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

DateParts dateParts(int64_t unixSeconds);
std::string isoDate(int64_t unixSeconds);
// Reads the form that isoDate writes (a trailing "Z" or "+00:00", or none); empty when it is not one.
std::optional<int64_t> parseIsoDate(std::string_view text);

}  // namespace hb
