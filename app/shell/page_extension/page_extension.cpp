// Loaded by WebKit into the web process. It takes the window shell's pushes (user messages of
// encoded frames, see app/shell/push_frames.h) and hands each one to the page's bridge as an
// ArrayBuffer, so output reaches the page as bytes without any text encoding on the way.
#include <webkit2/webkit-web-extension.h>

#include <cstdint>
#include <cstring>
#include <dlfcn.h>

#include "app/shell/push_frames.h"

namespace {

using quorvane::shell::push_message_name;

void hand_to_page(WebKitWebPage* page, GVariant* frames)
{
    // Deprecated with a view to frames in other processes; the program's page is one frame.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    WebKitFrame* frame = webkit_web_page_get_main_frame(page);
    G_GNUC_END_IGNORE_DEPRECATIONS
    JSCContext* context = webkit_frame_get_js_context(frame);
    JSCValue* bridge = jsc_context_get_value(context, "__QUORVANE__");
    JSCValue* receive = jsc_value_is_object(bridge) ? jsc_value_object_get_property(bridge, "receive") : nullptr;
    if (receive && jsc_value_is_function(receive)) {
        gsize size = 0;
        const void* data = frames ? g_variant_get_fixed_array(frames, &size, 1) : nullptr;
        // The buffer is the engine's own: memory from outside would switch off the web
        // process's heap protection, which it refuses.
        JSCValue* array = jsc_value_new_typed_array(context, JSC_TYPED_ARRAY_UINT8, size);
        if (size)
            std::memcpy(jsc_value_typed_array_get_data(array, nullptr), data, size);
        JSCValue* buffer = jsc_value_typed_array_get_buffer(array);
        g_object_unref(array);
        JSCValue* result = jsc_value_function_call(receive, JSC_TYPE_VALUE, buffer, G_TYPE_NONE);
        if (result)
            g_object_unref(result);
        g_object_unref(buffer);
    }
    if (receive)
        g_object_unref(receive);
    g_object_unref(bridge);
    g_object_unref(context);
}

gboolean on_message(WebKitWebPage* page, WebKitUserMessage* message, gpointer)
{
    if (std::strcmp(webkit_user_message_get_name(message), push_message_name) != 0)
        return FALSE;
    hand_to_page(page, webkit_user_message_get_parameters(message));
    // The reply tells the shell the page has taken this batch, so it may send the next.
    webkit_user_message_send_reply(message, webkit_user_message_new(push_message_name, nullptr));
    return TRUE;
}

// A stream of output frees memory and asks for it again within moments: the deliveries, the
// terminal's parsing, every frame painted. WebKit's allocator hands memory back to the system once
// it has been free for 300 ms, so a long stream keeps faulting in pages it held a moment before;
// where a page fault is costly (on some virtual machines) that took as long as the parsing.
// Free memory is kept for a few seconds instead, and an idle page still returns it. The knob is
// the allocator's own exported setting; a WebKit without it is left as it is.
void keep_free_memory_longer()
{
    constexpr std::uint64_t keep_ns = 5'000'000'000;
    auto* delay = static_cast<std::uint64_t*>(dlsym(RTLD_DEFAULT, "pas_scavenger_max_epoch_delta"));
    if (delay && *delay < keep_ns)
        *delay = keep_ns;
}

} // namespace

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize(WebKitWebExtension* extension)
{
    keep_free_memory_longer();
    g_signal_connect(extension, "page-created", G_CALLBACK(+[](WebKitWebExtension*, WebKitWebPage* page, gpointer) {
        g_signal_connect(page, "user-message-received", G_CALLBACK(on_message), nullptr);
    }),
        nullptr);
}
