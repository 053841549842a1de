#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "app/attempt.h"

namespace quorvane::updater::http {

struct Options {
    // Trust only this CA file instead of the system store. For tests, which serve on 127.0.0.1
    // with a CA of their own; peer and host are verified either way.
    std::optional<std::filesystem::path> ca_file;
    // A body longer than this fails the request.
    std::size_t max_bytes = 1 << 20;
    // The whole request, the body included.
    std::chrono::seconds timeout { 60 };
};

struct Response {
    long status = 0;
    std::string body;
};

// Checks that the text is a URL with the scheme https; the URL parser's message, or "the update
// server must be reached over https", otherwise.
app::Attempt<void> require_https(const std::string& url);

// GET over https only (redirects too), with proxies from the environment. Any HTTP status is a
// response; a transport or TLS failure, or a body over the limit, is the message.
app::Attempt<Response> get(const std::string& url, const Options& options);

} // namespace quorvane::updater::http
