/*
 * Performs the updater's HTTPS requests with libcurl. A request runs on one easy handle inside
 * `get`, while on_data gathers the body in a Body on that call's stack and stops the transfer when
 * it outgrows the limit. Failures come back as message text, and an HTTP error status counts as a
 * response, so callers must check `status` themselves. Both entry points first pass through
 * init_once, since libcurl's global set-up has to precede its other calls.
 */
#include "app/updater/http.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

#include <fmt/format.h>

#include "app/host/config.h"

namespace quorvane::updater::http {

namespace {

// A stalled transfer (under one byte a second for this long) is given up.
constexpr long stall_seconds = 60;
constexpr long connect_seconds = 30;

void init_once()
{
    static std::once_flag once;
    // call_once makes threads that arrive together wait until the one set-up has finished, as
    // curl_global_init is not thread-safe in every libcurl build.
    std::call_once(once, [] { ::curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Body {
    std::string data;
    std::size_t max_bytes = 0;
    bool too_large = false;
};

std::size_t on_data(char* bytes, std::size_t size, std::size_t count, void* user)
{
    auto* body = static_cast<Body*>(user);
    std::size_t n = size * count;
    // `data` never grows past max_bytes, so the subtraction cannot wrap, whereas adding the sizes
    // might. With a limit of 100 and 90 bytes held, 10 more fit and 11 are refused.
    if (n > body->max_bytes - body->data.size()) {
        body->too_large = true;
        // Answering fewer bytes than were delivered makes libcurl abort with a write error; the
        // flag lets `get` report the real reason.
        return 0;
    }
    body->data.append(bytes, n);
    return n;
}

std::string too_large(std::size_t max_bytes)
{
    return fmt::format("the response is larger than {} bytes", max_bytes);
}

} // namespace

app::Attempt<void> require_https(const std::string& url)
{
    init_once();
    std::unique_ptr<CURLU, decltype(&::curl_url_cleanup)> parsed(::curl_url(), ::curl_url_cleanup);
    if (!parsed)
        return std::unexpected(std::string("out of memory"));
    if (auto rc = ::curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0); rc != CURLUE_OK)
        return std::unexpected(std::string(::curl_url_strerror(rc)));
    char* scheme = nullptr;
    if (::curl_url_get(parsed.get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK)
        return std::unexpected(std::string("the update server's address has no scheme"));
    // The scheme is copied because libcurl allocated it and it is freed on the next line.
    std::string text(scheme);
    ::curl_free(scheme);
    if (text != "https")
        return std::unexpected(std::string("the update server must be reached over https"));
    return {};
}

app::Attempt<Response> get(const std::string& url, const Options& options)
{
    init_once();
    std::unique_ptr<CURL, decltype(&::curl_easy_cleanup)> curl(::curl_easy_init(), ::curl_easy_cleanup);
    if (!curl)
        return std::unexpected(std::string("cannot start an HTTP request"));
    CURL* h = curl.get();
    Body body;
    body.max_bytes = options.max_bytes;
    char error[CURL_ERROR_SIZE] = {};
    const std::string agent = fmt::format("{}/{}", host::product_name, host::version);
    ::curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    ::curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https");
    ::curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    ::curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    ::curl_easy_setopt(h, CURLOPT_MAXREDIRS, 10L);
    ::curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    ::curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (options.ca_file)
        ::curl_easy_setopt(h, CURLOPT_CAINFO, options.ca_file->c_str());
    ::curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    ::curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, connect_seconds);
    ::curl_easy_setopt(h, CURLOPT_TIMEOUT, static_cast<long>(options.timeout.count()));
    ::curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    ::curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, stall_seconds);
    ::curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.max_bytes));
    ::curl_easy_setopt(h, CURLOPT_USERAGENT, agent.c_str());
    ::curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error);
    ::curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, on_data);
    ::curl_easy_setopt(h, CURLOPT_WRITEDATA, &body);
    CURLcode rc = ::curl_easy_perform(h);
    // The limit is caught in two ways: libcurl refuses a declared length that is too large, and
    // on_data counts the bytes when none was declared. This check comes first so that both give
    // the same message.
    if (body.too_large || rc == CURLE_FILESIZE_EXCEEDED)
        return std::unexpected(too_large(options.max_bytes));
    // The error buffer stays empty for some failures, and then the general text for the code is
    // used.
    if (rc != CURLE_OK)
        return std::unexpected(std::string(error[0] ? error : ::curl_easy_strerror(rc)));
    Response response;
    ::curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &response.status);
    response.body = std::move(body.data);
    return response;
}

} // namespace quorvane::updater::http
