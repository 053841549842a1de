#pragma once

#include "app/ipc/channel.h"
#include "app/ipc/reply.h"
#include "app/ipc/states.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quorvane::ipc {

// The arguments of a call: a JSON value (normally an object of camelCase keys) or, for
// `save_attachment`, the raw bytes of the whole body.
using Body = std::variant<nlohmann::json, Bytes>;

// One command call as the window shell delivers it.
struct Call {
    std::string name;
    Body args = nlohmann::json::object();
    // The registered states; handlers take theirs with `ipc::state<T>` (args.h).
    std::shared_ptr<const States> states;
    // The page the call came from; channel arguments send to it. May be null when the caller
    // has no page (then a channel argument is refused).
    std::shared_ptr<PageSink> page;
    Responder responder;

    bool has_raw_body() const { return std::holds_alternative<Bytes>(args); }
};

// A handler takes over the whole call and replies exactly once through its responder, possibly
// later from another thread.
using Handler = std::function<void(Call)>;
// A handler that runs to completion: its return value is the reply.
using SyncHandler = std::function<Reply(Call&)>;

// Runs the handler and sends its reply, on whichever thread calls this. Anything it throws is
// logged and answered with the command error {"internal", ...}: nothing may escape into the GTK
// loop or a pool's thread, where it would end the program.
void reply_guarded(Call& call, const SyncHandler& handler);

// Maps command names to their handlers. Each command family registers its own handlers from its
// own module (`register_commands(Dispatcher&)`), once at start-up before any call arrives.
class Dispatcher {
public:
    // Installs the handler of a command name. False when the name already has a handler (the
    // first one stays) or the handler is empty.
    [[nodiscard]] bool add(std::string_view name, Handler handler);
    // A handler that runs to completion on the async runtime's command thread, one call at a
    // time in the order the calls arrived; the dispatcher returns at once. Such a command may
    // wait on a database, git or a child without holding up the window's thread, which only
    // routes calls.
    [[nodiscard]] bool add_sync(std::string_view name, SyncHandler handler);
    // A handler that runs to completion on the calling thread (the window's). Only for commands
    // that wait on nothing (no database, git, child or dialog): keys and resizes, which must
    // never queue behind a command that waits.
    [[nodiscard]] bool add_inline(std::string_view name, SyncHandler handler);
    // A handler that runs as a task on the async runtime's worker pool and replies from there;
    // the dispatcher returns at once.
    [[nodiscard]] bool add_async(std::string_view name, SyncHandler handler);

    bool has(std::string_view name) const;
    // How many names have a handler, and those names in byte order: the start-up check and the
    // tests compare them with the commands the page calls.
    std::size_t size() const { return m_handlers.size(); }
    std::vector<std::string_view> names() const;

    // Selects the handler by name and hands it the whole call; true (handled). A name without a
    // handler is rejected through the responder with "Command {} not found"; false. Either way
    // the call receives exactly one reply. A handler that throws, here or on the thread it runs
    // on, is answered with the command error {"internal", ...} unless it had already replied.
    bool invoke_handler(Call call) const;

private:
    // Looked up by the call's name without a copy of it (the transparent comparison).
    std::map<std::string, Handler, std::less<>> m_handlers;
};

} // namespace quorvane::ipc
