/*
 * Reads the two texts that lead a client to its services: the player's address and the backend's
 * JSON health answer. Both parsers give nothing, not a partly filled result, when a required part
 * is missing or malformed. The room and chat addresses then join the player's host with the ports
 * from the health answer.
 */
#include "online/backend/service_directory.h"

#include <nlohmann/json.hpp>

#include <charconv>

namespace hb::online {

namespace {

constexpr uint16_t kDefaultPort = 8080;

std::optional<uint16_t> parsePort(std::string_view text) {
    unsigned value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must use up the whole text: "80x" yields 80 but stops early and is refused. 0 and
    // 65536 fail the range.
    if (error != std::errc() || end != text.data() + text.size() || value == 0 || value > 65535) return {};
    return static_cast<uint16_t>(value);
}

std::optional<uint16_t> portField(const nlohmann::json& health, const char* name) {
    auto it = health.find(name);
    // Keeps out -1, 8080.5 and the string "8080"; reading 64 bits below means 65537 is refused,
    // not wrapped to 1.
    if (it == health.end() || !it->is_number_unsigned()) return {};
    auto value = it->get<uint64_t>();
    if (value == 0 || value > 65535) return {};
    return static_cast<uint16_t>(value);
}

std::optional<ServiceDirectory::Key> keyField(const nlohmann::json& health, const char* name) {
    auto it = health.find(name);
    if (it == health.end() || !it->is_string()) return {};
    const std::string& hex = it->get_ref<const std::string&>();
    ServiceDirectory::Key key{};
    // Tested first, so that the loop's two-digit steps stay inside the string.
    if (hex.size() != key.size() * 2) return {};
    for (size_t i = 0; i < key.size(); ++i) {
        auto [end, error] = std::from_chars(hex.data() + 2 * i, hex.data() + 2 * i + 2, key[i], 16);
        // "4g" would parse as 4 after one character; the end test refuses it.
        if (error != std::errc() || end != hex.data() + 2 * i + 2) return {};
    }
    return key;
}

std::string hostPort(const std::string& host, uint16_t port) {
    // Brackets keep an IPv6 host's colons apart from the port's: "::1" with 8080 gives
    // "[::1]:8080".
    bool v6 = host.find(':') != std::string::npos;
    return (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

}  // namespace

std::string ServerAddress::baseUrl() const {
    return (fingerprint.empty() ? "http://" : "https://") + hostPort(host, port);
}

std::optional<ServerAddress> parseServerAddress(std::string_view text) {
    ServerAddress out;
    if (text.empty()) return ServerAddress{"127.0.0.1", kDefaultPort, {}};
    // Cut off first, because colons in the fingerprint would upset the search for the port.
    if (auto hash = text.find('#'); hash != std::string_view::npos) {
        out.fingerprint = std::string(text.substr(hash + 1));
        text = text.substr(0, hash);
        if (out.fingerprint.empty()) return {};
    }
    std::string_view host, port;
    if (text.starts_with('[')) {
        auto close = text.find(']');
        if (close == std::string_view::npos || close + 1 >= text.size() || text[close + 1] != ':') return {};
        // In "[::1]:8080" the bracket closes at index 4, so the host is the 3 characters from 1
        // and the port starts at 6.
        host = text.substr(1, close - 1);
        port = text.substr(close + 2);
    } else {
        auto colon = text.rfind(':');
        // Exactly one colon may appear here; an unbracketed IPv6 address has several and is
        // refused.
        if (colon == std::string_view::npos || text.find(':') != colon) return {};
        host = text.substr(0, colon);
        port = text.substr(colon + 1);
    }
    auto number = parsePort(port);
    if (host.empty() || !number) return {};
    out.host = std::string(host);
    out.port = *number;
    return out;
}

std::string ServiceDirectory::roomAddress(const ServerAddress& server) const {
    return hostPort(server.host, roomPort);
}

std::string ServiceDirectory::chatAddress(const ServerAddress& server) const {
    return hostPort(server.host, chatPort);
}

std::optional<ServiceDirectory> parseServiceDirectory(std::string_view healthBody) {
    auto health = nlohmann::json::parse(healthBody, nullptr, false);
    // The object test must come first, since value() throws on any other type; a discarded parse
    // fails it too.
    if (!health.is_object() || health.value("status", nlohmann::json()) != "ok") return {};
    auto roomPort = portField(health, "roomPort"), chatPort = portField(health, "chatPort");
    auto roomKey = keyField(health, "roomKey"), chatKey = keyField(health, "chatKey");
    if (!roomPort || !chatPort || !roomKey || !chatKey) return {};
    ServiceDirectory out{*roomPort, *chatPort, *roomKey, *chatKey, {}};
    if (auto it = health.find("fingerprint"); it != health.end() && it->is_string()) out.fingerprint = *it;
    return out;
}

}  // namespace hb::online
