/*
 * Converts between Unix seconds and calendar dates by arithmetic alone, without the system's time
 * zone or locale. dateParts() splits seconds into days and a time of day, and isoDate() prints the
 * result. parseIsoDate() goes the other way and uses both day conversions to reject dates that do
 * not exist.
 */
#include "engine/device/date_text.h"

#include <charconv>

#include <fmt/format.h>

namespace hb {

namespace {

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian calendar).
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so a leap day comes last and January and February belong to
    // the year before.
    y -= m <= 2;
    // Rounds down for negative years too: -1 gives era -1 and year 399 within it.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // The fraction gives the days before a month counted from March: 0 for March, 31 for April, 61
    // for May. 1970-01-01 becomes day 306 of year 1969, and the final sum is 0.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void civilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing. On the era's last day, 146096 - 100 + 4 - 1 =
    // 145999, which gives year 399; without the last term it would be 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (m <= 2));
}

bool number(std::string_view s, size_t at, size_t len, int& out) {
    if (at + len > s.size()) return false;
    auto r = std::from_chars(s.data() + at, s.data() + at + len, out);
    // Parsing must end exactly at the field's end, so "1x" is refused although it begins with a
    // number.
    return r.ec == std::errc() && r.ptr == s.data() + at + len;
}

}  // namespace

DateParts dateParts(int64_t t) {
    // Rounds down before 1970: -1 gives day -1 and 86399 seconds left, which is 23:59:59 on 31
    // December 1969.
    int64_t days = t >= 0 ? t / 86400 : -((-t + 86399) / 86400);
    int64_t rest = t - days * 86400;
    DateParts p;
    civilFromDays(days, p.year, p.month, p.day);
    p.hour = static_cast<int>(rest / 3600);
    p.minute = static_cast<int>(rest / 60 % 60);
    p.second = static_cast<int>(rest % 60);
    return p;
}

std::string isoDate(int64_t t) {
    DateParts p = dateParts(t);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", p.year, p.month, p.day, p.hour, p.minute,
                       p.second);
}

std::optional<int64_t> parseIsoDate(std::string_view s) {
    DateParts p;
    // The length is tested first, which keeps the fixed positions below in range.
    if (s.size() < 19 || s[4] != '-' || s[7] != '-' || (s[10] != 'T' && s[10] != ' ') || s[13] != ':' ||
        s[16] != ':')
        return std::nullopt;
    if (!number(s, 0, 4, p.year) || !number(s, 5, 2, p.month) || !number(s, 8, 2, p.day) ||
        !number(s, 11, 2, p.hour) || !number(s, 14, 2, p.minute) || !number(s, 17, 2, p.second))
        return std::nullopt;
    std::string_view zone = s.substr(19);
    if (!(zone.empty() || zone == "Z" || zone == "+00:00")) return std::nullopt;
    // Second 60 is let through for leap seconds and counts as the first second of the next minute.
    if (p.month < 1 || p.month > 12 || p.day < 1 || p.day > 31 || p.hour > 23 || p.minute > 59 ||
        p.second > 60)
        return std::nullopt;
    int y = 0, m = 0, d = 0;
    int64_t days = daysFromCivil(p.year, static_cast<unsigned>(p.month), static_cast<unsigned>(p.day));
    civilFromDays(days, y, m, d);
    // A day past the month's end comes back as another date: 31 April returns as 1 May, and 1 is
    // not 31.
    if (d != p.day) return std::nullopt;  // 31 April and the like
    return days * 86400 + p.hour * 3600 + p.minute * 60 + p.second;
}

}  // namespace hb
