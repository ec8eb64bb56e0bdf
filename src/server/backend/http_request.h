// How the listener reads a request: the parser's limits and the call it makes of what it read.
// Kept apart from the connection so the fuzz target reads requests exactly as the server does.
#pragma once

#include <boost/beast/http.hpp>

#include <string>

#include "server/backend/http_server.h"

namespace hb {

inline constexpr uint32_t kMaxHeaderBytes = 8 * 1024;

inline void configureRequestParser(
    boost::beast::http::request_parser<boost::beast::http::string_body>& parser, size_t maxBodyBytes) {
    parser.header_limit(kMaxHeaderBytes);
    parser.body_limit(maxBodyBytes);
}

inline HttpCall httpCallOf(boost::beast::http::request<boost::beast::http::string_body>& request,
                           const std::string& address) {
    HttpCall call;
    call.method = std::string(request.method_string());
    call.target = std::string(request.target());
    call.body = std::move(request.body());
    call.authorization = std::string(request[boost::beast::http::field::authorization]);
    call.address = address;
    return call;
}

}  // namespace hb
