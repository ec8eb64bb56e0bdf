/*
 * Loads one table of texts per language from YAML files and answers lookups from those tables. The
 * constructor fills them through addLanguage, and setLanguage picks the current one and tells
 * listeners. Both count and showDate fall back on text, so they share its path from the current
 * language to the default and then to the key.
 */
#include "engine/device/localization.h"

#include <filesystem>

#include "engine/core/data.h"
#include "engine/device/date_text.h"

namespace hb {

Localization::Localization(const std::string& folder, Log& log) {
    std::error_code ec;
    // With `ec` passed, an unreadable folder gives an empty loop instead of an exception; the
    // warning after the loop reports it.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().extension() != ".yaml") continue;
        try {
            Data file = Data::parseFile(entry.path().string());
            if (!file.isMap()) file.fail("a language file is a map of English keys to texts");
            std::map<std::string, std::string> texts;
            for (const auto& [key, value] : file.entries()) {
                if (!value.isScalar()) value.fail("the text of '" + key + "' is not a text");
                texts[key] = value.text();
            }
            // Reached only once the whole file has been read, so a fault halfway leaves no partial
            // language. The file name gives the code: "ru.yaml" becomes "ru".
            addLanguage(entry.path().stem().string(), std::move(texts));
        } catch (const DataError& e) {
            log.error("locale: {}", e.what());
        }
    }
    if (ec) log.warning("locale: cannot read {}: {}", folder, ec.message());
}

void Localization::addLanguage(const std::string& code, std::map<std::string, std::string> texts) {
    languages_[code] = std::move(texts);
}

void Localization::setLanguage(const std::string& code) {
    current_ = languages_.contains(code) ? code : kDefault;
    // Raised after current_ is set, so a listener that reads its texts again gets the new
    // language. It is raised even when the language stays the same.
    changed.raise();
}

// The result refers into languages_ or to `key` itself, so it must not outlive the key passed in
// or a replacement of that language's texts.
const std::string& Localization::text(const std::string& key) const {
    for (const std::string& code : {current_, std::string(kDefault)}) {
        auto lang = languages_.find(code);
        if (lang == languages_.end()) continue;
        auto it = lang->second.find(key);
        if (it != lang->second.end()) return it->second;
    }
    return key;
}

std::string Localization::count(int64_t n, const std::string& key) const {
    int64_t a = n < 0 ? -n : n;
    const char* form = "";
    if (current_ == "ru") {
        // The last two digits exclude the teens: 21 takes ".one" and 22 ".few", while 11 and 12
        // keep the plain key.
        int64_t last = a % 10, lastTwo = a % 100;
        if (last == 1 && lastTwo != 11)
            form = ".one";
        else if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14))
            form = ".few";
    } else if (a == 1) {
        form = ".one";
    }
    // A form is looked up in the current language only: one that has no such form (Turkish keeps
    // the noun as it is after a number) reads the key's own text, not English's singular.
    if (*form) {
        if (auto lang = languages_.find(current_); lang != languages_.end())
            if (auto it = lang->second.find(key + form); it != lang->second.end())
                return std::to_string(n) + " " + it->second;
    }
    return std::to_string(n) + " " + text(key);
}

std::string Localization::showDate(int64_t unixSeconds) const {
    static const std::string kFormatKey = "date format";
    std::string format = text(kFormatKey);
    // Getting the key back means that neither language has a format.
    if (format == kFormatKey) format = "{year}-{month}-{day} {hour}:{minute}";
    DateParts d = dateParts(unixSeconds);
    auto two = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    std::string out;
    for (size_t i = 0; i < format.size();) {
        // A "{" with no "}" after it is copied as ordinary text, and an unknown field keeps its
        // braces.
        size_t close = format[i] == '{' ? format.find('}', i) : std::string::npos;
        if (close == std::string::npos) {
            out += format[i++];
            continue;
        }
        std::string field = format.substr(i + 1, close - i - 1);
        if (field == "day")
            out += two(d.day);
        else if (field == "month")
            out += two(d.month);
        else if (field == "year")
            out += std::to_string(d.year);
        else if (field == "hour")
            out += two(d.hour);
        else if (field == "minute")
            out += two(d.minute);
        else
            out += format.substr(i, close - i + 1);
        i = close + 1;
    }
    return out;
}

}  // namespace hb
