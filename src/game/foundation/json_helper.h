// Lists stored as JSON text, as the message history keeps them. Kept apart from the other helpers
// because the JSON library is a heavy include.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace hb {

// Lists are stored as {"Items": [...]}; records need nlohmann to_json/from_json.
struct JsonHelper {
    template <class T>
    static std::string ToJson(const std::vector<T>& list) {
        nlohmann::json items = nlohmann::json::array();
        for (const T& item : list) items.push_back(item);
        return nlohmann::json{{"Items", items}}.dump();
    }
    // Text that is not such a list gives an empty list.
    template <class T>
    static std::vector<T> FromJson(const std::string& text) {
        try {
            auto doc = nlohmann::json::parse(text);
            if (!doc.is_object() || !doc.contains("Items") || !doc["Items"].is_array()) return {};
            return doc["Items"].template get<std::vector<T>>();
        } catch (const std::exception&) {
            return {};
        }
    }
};

}  // namespace hb
