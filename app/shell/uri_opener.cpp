/*
 * Launches a URI's default handler through GIO, copying any GError message into `error` before
 * freeing it; success leaves `error` untouched.
 */
#include "app/shell/uri_opener.h"

#include <gio/gio.h>

namespace quorvane::shell {

bool open_with_default_handler(const std::string& uri, std::string& error)
{
    GError* err = nullptr;
    if (!g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &err)) {
        error = err ? err->message : "could not open " + uri;
        g_clear_error(&err);
        return false;
    }
    return true;
}

} // namespace quorvane::shell
