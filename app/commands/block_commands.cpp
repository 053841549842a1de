/*
 * Works on one recorded block per call: labelling it, bookmarking it, typing its command into a
 * session again, or returning its output as text. A re-run takes the longest path: load_block
 * fetches the command, rerun_input checks and wraps it according to the terminal's paste mode, the
 * session registry writes it, and an audit entry follows. load_block locks the database itself, so
 * handlers call it before they take the lock. Core errors become replies through core_failure.
 */
#include "app/commands/block_commands.h"

#include "app/commands/terminal_commands.h"
#include "app/ipc/args.h"
#include "core/audit/chain.h"
#include "core/ids.h"
#include "core/unicode.h"
#include "session/registry.h"
#include "session/text.h"

#include <fmt/format.h>

namespace quorvane::commands::block_commands {

namespace {

Result<void> set_bookmark(store::sqlite::Connection& db, const std::string& id, bool on)
{
    // The flag and its audit entry share one transaction, so neither is stored without the other.
    // Each early return below leaves before the commit.
    auto transaction = QV_TRY(store::sqlite::Transaction::begin(db));
    auto update = QV_TRY(
        db.prepare("UPDATE blocks SET bookmarked = ?1, updated_at = ?2 WHERE id = ?3 AND status != 'deleted'"));
    QV_TRY(update.bind_all(on, ids::now_timestamp(), id));
    QV_TRY(update.run());
    // SQLite counts matched rows even when the value stays the same, so setting a bookmark twice
    // succeeds. Zero therefore means that the block is unknown or deleted.
    if (db.changes() == 0)
        return std::unexpected(CoreError::not_found(fmt::format("block {}", id)));
    audit::NewAuditEvent event(audit::Actor::user(), "block.bookmark");
    event.set_target("block", id);
    event.details = { { "bookmarked", on } };
    QV_TRY(audit::chain::append_event(db, std::move(event)));
    QV_TRY(transaction.commit());
    return {};
}

// Whether the session's terminal has bracketed paste (mode 2004) switched on.
bool bracketed_paste_on(const ipc::Call& call, const std::string& session_id)
{
    // A missing registry, an unknown session and a mode never reported all count as off. That is
    // the cautious answer, since rerun_input then refuses a command of several lines instead of
    // typing it raw.
    auto reattach = call.states ? call.states->find<terminal_commands::ReattachRegistry>() : nullptr;
    auto replay = reattach ? reattach->find(session_id) : nullptr;
    if (!replay)
        return false;
    auto guard = replay->lock();
    auto it = guard->modes.find(2004);
    return it != guard->modes.end() && it->second;
}

std::vector<std::uint8_t> as_bytes(const std::string& text)
{
    return { text.begin(), text.end() };
}

ipc::Reply core_failure(CoreError error)
{
    return ipc::Reply::error_from_core(std::move(error));
}

// The head keeps its front and the tail its back, so what is cut lies in the middle of the output,
// where the store's own omitted bytes are.
enum class Keep : std::uint8_t { front, back };

// The plain text of as many bytes from the front or the back of `bytes` as give at most
// max_reply_part_bytes of text; the bytes left out are added to `omitted`. Invalid UTF-8 turns
// one byte into three, so the text can outgrow its bytes and the first cut may need a second.
std::string capped_text(std::span<const std::uint8_t> bytes, Keep keep, std::int64_t& omitted)
{
    std::size_t take = std::min(bytes.size(), max_reply_part_bytes);
    for (;;) {
        auto part = keep == Keep::front ? bytes.first(take) : bytes.last(take);
        std::string text = text::plain_text(part);
        if (text.size() <= max_reply_part_bytes) {
            // Counts source bytes, not characters of text, so that the sum matches the store's own
            // count.
            omitted += static_cast<std::int64_t>(bytes.size() - take);
            return text;
        }
        // Scales the cut by how far the text overshot. If 4,194,304 bytes become 12,582,912 bytes
        // of text, the next take is 1,398,101, whose text of 4,194,303 fits. The text is over the
        // cap here, so the divisor is not zero, and `take - 1` makes each round smaller, which
        // ends the loop.
        take = std::min(take - 1, take * max_reply_part_bytes / text.size());
    }
}

} // namespace

Result<store::blocks::Block> load_block(app::AppState& state, const std::string& id)
{
    auto db = state.lock_db();
    auto block = QV_TRY(store::blocks::get(*db, id, store::blocks::Deleted::exclude));
    if (!block)
        return std::unexpected(CoreError::not_found(fmt::format("block {}", id)));
    return std::move(*block);
}

Result<std::string> rerun_input(std::string_view command, bool bracketed_paste)
{
    // The unsigned type matters: as signed chars, the bytes of non-ASCII UTF-8 would be negative
    // and fall under 0x20. Refusing escape (0x1B) also means that the command cannot contain the
    // mark that ends a bracketed paste.
    for (unsigned char c : command)
        if ((c < 0x20 && c != '\t' && c != '\n') || c == 0x7F)
            return std::unexpected(CoreError::invalid_input("this Block's command holds control characters"));
    std::string input;
    const bool several_lines = command.find('\n') != std::string_view::npos;
    // Typed raw, each line would run on its own; a stored command can hold line feeds that the
    // output's marks forged, so only a paste the shell takes whole may carry them.
    if (several_lines && !bracketed_paste)
        return std::unexpected(CoreError::invalid_input("this command spans several lines; copy it instead"));
    // "ls -l" is sent as it is, while "a<LF>b" is put between the start and end marks of a paste.
    // The carriage return comes after the end mark, so it acts as Enter for the whole command.
    if (several_lines)
        input = fmt::format("\x1b[200~{}\x1b[201~", command);
    else
        input = std::string(command);
    input += '\r';
    return input;
}

void register_commands(ipc::Dispatcher& dispatcher)
{
    (void)dispatcher.add_sync("block_label", [](ipc::Call& call) -> ipc::Reply {
        auto state = QV_ARG(ipc::state<app::AppState>(call, "state"));
        auto id = QV_ARG(ipc::arg<std::string>(call, "id"));
        auto label = QV_ARG(ipc::arg<std::optional<std::string>>(call, "label"));
        auto db = state->lock_db();
        // An empty optional passes on a null label. Otherwise the view borrows from `label`, which
        // has to stay alive until set_label returns.
        std::optional<std::string_view> text;
        if (label)
            text = *label;
        auto stored = store::blocks::set_label(*db, id, text, audit::Actor::user());
        if (!stored)
            return core_failure(std::move(stored).error());
        return *stored ? ipc::Reply::json(**stored) : ipc::Reply::null();
    });
    (void)dispatcher.add_sync("block_bookmark", [](ipc::Call& call) -> ipc::Reply {
        auto state = QV_ARG(ipc::state<app::AppState>(call, "state"));
        auto id = QV_ARG(ipc::arg<std::string>(call, "id"));
        auto on = QV_ARG(ipc::arg<bool>(call, "on"));
        auto db = state->lock_db();
        if (auto done = set_bookmark(*db, id, on); !done)
            return core_failure(std::move(done).error());
        return ipc::Reply::null();
    });
    (void)dispatcher.add_sync("block_rerun", [](ipc::Call& call) -> ipc::Reply {
        auto state = QV_ARG(ipc::state<app::AppState>(call, "state"));
        auto terminals = QV_ARG(ipc::state<session::SessionRegistry>(call, "terminals"));
        auto session_id = QV_ARG(ipc::arg<std::string>(call, "sessionId"));
        auto id = QV_ARG(ipc::arg<std::string>(call, "id"));
        auto block = load_block(*state, id);
        if (!block)
            return core_failure(std::move(block).error());
        // A blank command would send nothing but the carriage return, pressing Enter in the
        // session.
        if (unicode::trim(block->command).empty())
            return core_failure(CoreError::invalid_input("this Block has no command to re-run"));
        auto input = rerun_input(block->command, bracketed_paste_on(call, session_id));
        if (!input)
            return core_failure(std::move(input).error());
        if (auto written = terminals->write(session_id, as_bytes(*input)); !written)
            return ipc::Reply::error(terminal_commands::session_error_reply(written.error()));
        // The command has been typed: a failed audit append must not report the re-run as failed.
        audit::NewAuditEvent event(audit::Actor::user(), "block.rerun");
        event.set_target("block", id);
        event.session_id = session_id;
        // The block may come from another session than the one typed into, so the entry names
        // both.
        event.details = { { "fromSession", block->session_id } };
        auto db = state->lock_db();
        audit::chain::append_or_log(*db, std::move(event));
        return ipc::Reply::null();
    });
    (void)dispatcher.add_sync("block_output_text", [](ipc::Call& call) -> ipc::Reply {
        auto state = QV_ARG(ipc::state<app::AppState>(call, "state"));
        auto id = QV_ARG(ipc::arg<std::string>(call, "id"));
        // Only checks that the block exists and is not deleted, so that such an id gets NotFound
        // before any output is read.
        if (auto block = load_block(*state, id); !block)
            return core_failure(std::move(block).error());
        Result<store::blocks::BlockOutput> output;
        {
            // The inner scope releases the lock before the text is built, so converting megabytes
            // of output does not hold up other database users.
            auto db = state->lock_db();
            output = store::blocks::read_output(*db, id);
        }
        if (!output)
            return core_failure(std::move(output).error());
        // Starts with what the store had already dropped, and both calls below add their cuts.
        // With 100 bytes dropped earlier, 2,796,203 cut from the head and none from the tail, the
        // page gets 2,796,303. The total is complete only after both calls.
        std::int64_t omitted = output->omitted_bytes;
        nlohmann::json reply = nlohmann::json::object();
        reply["head"] = capped_text(output->head, Keep::front, omitted);
        reply["tail"] = capped_text(output->tail, Keep::back, omitted);
        reply["omittedBytes"] = omitted;
        return ipc::Reply::json(std::move(reply));
    });
}

} // namespace quorvane::commands::block_commands
