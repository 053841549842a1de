/*
 * Routes each call by name to its handler and turns whatever a handler throws into a reply. The
 * three wrappers differ only in where the handler runs: queued in order on the runtime, on the
 * calling thread, or as a free task on the runtime. All of them end in reply_guarded, which
 * catches on the thread that does the work, while invoke_handler catches what is thrown before the
 * work is handed over.
 */
#include "app/ipc/dispatcher.h"

#include "app/ipc/runtime.h"
#include "core/log.h"

#include <fmt/format.h>

#include <exception>
#include <optional>
#include <utility>

namespace quorvane::ipc {

bool Dispatcher::add(std::string_view name, Handler handler)
{
    if (!handler || m_handlers.contains(name))
        return false;
    m_handlers.emplace(std::string(name), std::move(handler));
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

// If the handler had already replied through the call before throwing, the error reply is dropped
// by the responder, though the failure is still logged.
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
    // The handler is shared with each queued task, so it stays alive until the last of them has
    // run.
    return add(name, [handler = std::make_shared<SyncHandler>(std::move(handler))](Call call) {
        auto task = std::make_shared<Call>(std::move(call));
        AsyncRuntime::get().spawn_ordered([handler, task] { reply_guarded(*task, *handler); });
    });
}

bool Dispatcher::add_inline(std::string_view name, SyncHandler handler)
{
    if (!handler)
        return false;
    return add(name, [handler = std::move(handler)](Call call) { reply_guarded(call, handler); });
}

bool Dispatcher::add_async(std::string_view name, SyncHandler handler)
{
    if (!handler)
        return false;
    return add(name, [handler = std::make_shared<SyncHandler>(std::move(handler))](Call call) {
        // The call moves to the heap because the task runs after this function has returned.
        auto task = std::make_shared<Call>(std::move(call));
        AsyncRuntime::get().spawn([handler, task] { reply_guarded(*task, *handler); });
    });
}

bool Dispatcher::has(std::string_view name) const
{
    return m_handlers.contains(name);
}

std::vector<std::string_view> Dispatcher::names() const
{
    std::vector<std::string_view> names;
    names.reserve(m_handlers.size());
    // The views point into the map's own keys, so they must not outlive the dispatcher.
    for (const auto& [name, handler] : m_handlers)
        names.push_back(name);
    return names;
}

bool Dispatcher::invoke_handler(Call call) const
{
    auto found = m_handlers.find(call.name);
    if (found == m_handlers.end()) {
        call.responder.reply(Reply::rejection(fmt::format("Command {} not found", call.name)));
        return false;
    }
    // Copied before the call is moved away, since the catch blocks still need both. The copy
    // shares its replied flag with the call's responder, so a late error cannot become a second
    // reply.
    Responder responder = call.responder;
    std::string name = call.name;
    try {
        found->second(std::move(call));
    } catch (const std::exception& e) {
        answer_thrown(responder, name, e.what());
    } catch (...) {
        answer_thrown(responder, name, {});
    }
    return true;
}

} // namespace quorvane::ipc
