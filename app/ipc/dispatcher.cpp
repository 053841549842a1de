#include "app/ipc/dispatcher.h"

#include "app/ipc/runtime.h"
#include "core/log.h"

#include <fmt/format.h>

#include <cstdint>
#include <cstring>
#include <exception>
#include <utility>

namespace quorvane::ipc {

const std::array<std::string_view, command_count> command_names = {
    "app_info",
    "doc_read",
    "doc_stat",
    "doc_pick",
    "fold_try",
    "fold_end",
    "lock_now",
    "doc_image",
    "fold_list",
    "fold_repo",
    "fold_drop",
    "git_branch",
    "doc_is_dir",
    "fold_merge",
    "tile_found",
    "tile_audit",
    "block_label",
    "block_rerun",
    "fold_detail",
    "fold_agents",
    "fold_launch",
    "fold_create",
    "fold_answer",
    "tile_remove",
    "lock_status",
    "quit_cancel",
    "audit_record",
    "audit_recent",
    "audit_verify",
    "audit_export",
    "settings_get",
    "settings_set",
    "ui_state_get",
    "ui_state_set",
    "fold_approve",
    "fold_changes",
    "fold_wakeups",
    "tile_records",
    "tile_consent",
    "tile_restore",
    "quit_request",
    "quit_confirm",
    "terminal_reap",
    "shell_history",
    "fold_try_tile",
    "fold_add_task",
    "fold_bring_in",
    "fold_complete",
    "fold_activity",
    "update_status",
    "settings_reset",
    "ui_state_clear",
    "terminal_spawn",
    "terminal_write",
    "terminal_close",
    "terminal_begin",
    "block_bookmark",
    "history_recent",
    "complete_paths",
    "terminal_shells",
    "terminal_resize",
    "terminal_attach",
    "save_attachment",
    "fold_add_member",
    "fold_mark_woken",
    "tile_local_scan",
    "restart_confirm",
    "pick_attachments",
    "fold_setup_agent",
    "tile_open_folder",
    "tile_set_enabled",
    "tile_storage_all",
    "tile_storage_set",
    "lock_set_methods",
    "update_check_now",
    "block_output_text",
    "memory_tools_news",
    "fold_install_tile",
    "fold_prepare_repo",
    "fold_claude_trust",
    "fold_message_sent",
    "lock_set_passcode",
    "terminal_at_prompt",
    "complete_generator",
    "fold_rename_member",
    "fold_remove_member",
    "lock_unlock_system",
    "fold_memory_program",
    "tile_storage_delete",
    "lock_clear_passcode",
    "update_mark_healthy",
    "memory_tools_dismiss",
    "lock_unlock_passcode",
    "open_attachments_folder",
    "window_set_capture_protected",
};

namespace {

constexpr std::size_t shortest_name = 8;
constexpr std::size_t longest_name = 28;

struct Group {
    std::uint8_t start;
    std::uint8_t count;
};

// Where each name length's commands start in `command_names`, for the lengths 8 to 28.
constexpr std::array<Group, longest_name - shortest_name + 1> groups = { {
    { 0, 7 }, // 8
    { 7, 4 }, // 9
    { 11, 5 }, // 10
    { 16, 10 }, // 11
    { 26, 16 }, // 12
    { 42, 8 }, // 13
    { 50, 9 }, // 14
    { 59, 8 }, // 15
    { 67, 8 }, // 16
    { 75, 7 }, // 17
    { 82, 5 }, // 18
    { 87, 4 }, // 19
    { 91, 2 }, // 20
    { 0, 0 }, // 21
    { 0, 0 }, // 22
    { 93, 1 }, // 23
    { 0, 0 }, // 24
    { 0, 0 }, // 25
    { 0, 0 }, // 26
    { 0, 0 }, // 27
    { 94, 1 }, // 28
} };

template<std::size_t N>
bool equal_words(const char* a, const char* b)
{
    // A fixed-size copy into registers: the compiler emits one word (or vector) compare.
    if constexpr (N == 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a, 8);
        std::memcpy(&y, b, 8);
        return x == y;
    } else {
        unsigned __int128 x, y;
        std::memcpy(&x, a, 16);
        std::memcpy(&y, b, 16);
        return x == y;
    }
}

} // namespace

std::optional<std::size_t> command_index(std::string_view name)
{
    const std::size_t n = name.size();
    if (n < shortest_name || n > longest_name)
        return std::nullopt;
    const Group group = groups[n - shortest_name];
    for (std::size_t i = group.start; i < std::size_t(group.start) + group.count; ++i) {
        const char* candidate = command_names[i].data();
        bool equal;
        if (n == 8)
            equal = equal_words<8>(name.data(), candidate);
        else if (n == 16)
            equal = equal_words<16>(name.data(), candidate);
        else
            equal = std::memcmp(name.data(), candidate, n) == 0;
        if (equal)
            return i;
    }
    return std::nullopt;
}

bool Dispatcher::add(std::string_view name, Handler handler)
{
    auto index = command_index(name);
    if (!index || m_handlers[*index] || !handler)
        return false;
    m_handlers[*index] = std::move(handler);
    return true;
}

namespace {

// The one answer to a handler that threw: logged with the command's name, replied as "internal".
void answer_thrown(Responder& responder, std::string_view command, std::optional<std::string_view> what)
{
    log::warn(log::From::quorvane, "command {} failed: {}", command, what.value_or("unexpected failure"));
    responder.reply(Reply::error(CommandError { "internal", std::string(what.value_or("unexpected failure")) }));
}

} // namespace

void reply_guarded(Call& call, const SyncHandler& handler)
{
    try {
        call.responder.reply(handler(call));
    } catch (const std::exception& e) {
        answer_thrown(call.responder, call.name, e.what());
    } catch (...) {
        answer_thrown(call.responder, call.name, {});
    }
}

bool Dispatcher::add_sync(std::string_view name, SyncHandler handler)
{
    if (!handler)
        return false;
    return add(name, [handler = std::make_shared<SyncHandler>(std::move(handler))](Call call) {
        auto task = std::make_shared<Call>(std::move(call));
        AsyncRuntime::get().spawn_ordered([handler, task] { reply_guarded(*task, *handler); });
    });
}

bool Dispatcher::add_inline(std::string_view name, SyncHandler handler)
{
    if (!handler)
        return false;
    return add(name, [handler = std::move(handler)](Call call) {
        reply_guarded(call, handler);
    });
}

bool Dispatcher::add_async(std::string_view name, SyncHandler handler)
{
    if (!handler)
        return false;
    return add(name, [handler = std::make_shared<SyncHandler>(std::move(handler))](Call call) {
        auto task = std::make_shared<Call>(std::move(call));
        AsyncRuntime::get().spawn([handler, task] { reply_guarded(*task, *handler); });
    });
}

bool Dispatcher::has(std::string_view name) const
{
    auto index = command_index(name);
    return index && m_handlers[*index];
}

bool Dispatcher::invoke_handler(Call call) const
{
    auto index = command_index(call.name);
    if (!index || !m_handlers[*index]) {
        call.responder.reply(Reply::rejection(fmt::format("Command {} not found", call.name)));
        return false;
    }
    Responder responder = call.responder;
    std::string name = call.name;
    try {
        m_handlers[*index](std::move(call));
    } catch (const std::exception& e) {
        answer_thrown(responder, name, e.what());
    } catch (...) {
        answer_thrown(responder, name, {});
    }
    return true;
}

} // namespace quorvane::ipc
