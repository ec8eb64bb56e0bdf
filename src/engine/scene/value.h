// The argument of an operation called by name (a control's binding, a message, a delayed call).
#pragma once

#include <optional>
#include <string>
#include <variant>

namespace hb {

using Value = std::variant<std::monostate, bool, int, float, std::string>;

// Converts a value to an operation's parameter type; empty when it does not fit.
template <class T>
std::optional<T> valueAs(const Value& v) {
    if constexpr (std::is_same_v<T, bool>) {
        if (auto* b = std::get_if<bool>(&v)) return *b;
    } else if constexpr (std::is_same_v<T, int>) {
        if (auto* i = std::get_if<int>(&v)) return *i;
    } else if constexpr (std::is_same_v<T, float>) {
        if (auto* f = std::get_if<float>(&v)) return *f;
        if (auto* i = std::get_if<int>(&v)) return static_cast<float>(*i);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (auto* s = std::get_if<std::string>(&v)) return *s;
    }
    return std::nullopt;
}

}  // namespace hb
