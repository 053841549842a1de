/*
 * Turns GTK drag signals on the web view into events passed to one emit callback. Motion reports
 * entering and moving; a drop then asks for the URI list, and the paths go out only when that data
 * arrives in a later signal. m_drag_inside and m_drop_pending carry the state between the
 * handlers. Drags without files are left to the view's own handling.
 */
#include "app/shell/file_drops.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <utility>

namespace quorvane::shell {

namespace {

using nlohmann::json;

// G_CALLBACK for lambdas whose bodies hold commas.
#define QV_CB(...) G_CALLBACK((__VA_ARGS__))

// Looks only at the types the source offers, so it works during motion, before any data has been
// transferred.
bool carries_files(GdkDragContext* ctx)
{
    GdkAtom uri_list = gdk_atom_intern_static_string("text/uri-list");
    for (GList* t = gdk_drag_context_list_targets(ctx); t; t = t->next)
        if (GDK_POINTER_TO_ATOM(t->data) == uri_list)
            return true;
    return false;
}

} // namespace

// The handlers keep a raw pointer to this object, so it must stay at the same address for as long
// as the view can emit these signals.
void FileDrops::connect(WebKitWebView* view, Emit emit)
{
    m_emit = std::move(emit);
    g_signal_connect(view, "drag-motion",
        QV_CB(+[](GtkWidget*, GdkDragContext* ctx, gint x, gint y, guint time, gpointer self) -> gboolean {
            auto* drops = static_cast<FileDrops*>(self);
            if (!carries_files(ctx))
                return FALSE;
            json position { { "x", x }, { "y", y } };
            // GTK has no enter signal, so the first motion stands for it; paths are empty because
            // the data is requested only at the drop.
            if (!drops->m_drag_inside) {
                drops->m_drag_inside = true;
                drops->m_emit("quorvane://drag-enter", { { "paths", json::array() }, { "position", position } });
            }
            drops->m_emit("quorvane://drag-over", { { "position", position } });
            gdk_drag_status(ctx, GDK_ACTION_COPY, time);
            return TRUE;
        }),
        this);
    g_signal_connect(view, "drag-leave", QV_CB(+[](GtkWidget*, GdkDragContext* ctx, guint, gpointer self) {
        auto* drops = static_cast<FileDrops*>(self);
        // While a drop awaits its data no leave is reported; the drop event closes that drag.
        if (carries_files(ctx) && drops->m_drag_inside && !drops->m_drop_pending) {
            drops->m_drag_inside = false;
            drops->m_emit("quorvane://drag-leave", nullptr);
        }
    }),
        this);
    g_signal_connect(view, "drag-drop",
        QV_CB(+[](GtkWidget* widget, GdkDragContext* ctx, gint x, gint y, guint time, gpointer self) -> gboolean {
            auto* drops = static_cast<FileDrops*>(self);
            if (!carries_files(ctx))
                return FALSE;
            drops->m_drop_pending = true;
            // Kept because the data handler reports the position of the drop itself.
            drops->m_drop_x = x;
            drops->m_drop_y = y;
            gtk_drag_get_data(widget, ctx, gdk_atom_intern_static_string("text/uri-list"), time);
            return TRUE;
        }),
        this);
    g_signal_connect(view, "drag-data-received",
        QV_CB(+[](GtkWidget* widget, GdkDragContext* ctx, gint, gint, GtkSelectionData* data, guint, guint time,
                   gpointer self) {
            auto* drops = static_cast<FileDrops*>(self);
            // Data that no drop here asked for passes on to the view.
            if (!drops->m_drop_pending)
                return;
            drops->m_drop_pending = false;
            drops->m_drag_inside = false;
            json paths = json::array();
            if (gchar** uris = gtk_selection_data_get_uris(data)) {
                for (gchar** u = uris; *u; ++u) {
                    // Entries that are not local file URIs give null and are skipped; if none
                    // remain, the drop is still reported but finished as unsuccessful.
                    if (gchar* file = g_filename_from_uri(*u, nullptr, nullptr)) {
                        paths.push_back(file);
                        g_free(file);
                    }
                }
                g_strfreev(uris);
            }
            drops->m_emit("quorvane://drag-drop",
                { { "paths", paths }, { "position", { { "x", drops->m_drop_x }, { "y", drops->m_drop_y } } } });
            gtk_drag_finish(ctx, !paths.empty(), FALSE, time);
            // Keeps the view's own handler from also processing this data.
            g_signal_stop_emission_by_name(widget, "drag-data-received");
        }),
        this);
}

} // namespace quorvane::shell
