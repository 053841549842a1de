#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string_view>

typedef struct _WebKitWebView WebKitWebView;

namespace quorvane::shell {

// WebKitGTK hands the page no file paths, so drags that carry files are taken over from the web
// view and reported as the events "quorvane://drag-enter", "-over", "-leave" and "-drop" with the
// paths and the pointer position. On the main thread.
class FileDrops {
public:
    using Emit = std::function<void(std::string_view event, const nlohmann::json& payload)>;

    // Takes the view's drag signals; the view must outlive this object's use by them.
    void connect(WebKitWebView* view, Emit emit);

private:
    Emit m_emit;
    bool m_drag_inside = false;
    bool m_drop_pending = false;
    int m_drop_x = 0;
    int m_drop_y = 0;
};

} // namespace quorvane::shell
