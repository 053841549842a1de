/*
 * Keeps command blocks in SQLite: insert_running creates the row, append_output_parts adds output
 * while bounding how much is kept, and close_running ends the block and makes its text searchable.
 * Output fills head rows first and then a ring of tail slots, and counters on the blocks row tell
 * read_output how to put the ring back in time order. Rows become Block values through
 * block_from_row, which depends on the column order in block_columns. The functions that write to
 * several tables do so in one transaction and commit last, so an early error return skips the
 * commit.
 */
#include "core/store/blocks.h"

#include "core/audit/chain.h"
#include "core/ids.h"
#include "core/unicode.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <map>

namespace quorvane::store::blocks {

// These words are both the stored state column and the JSON value, so they must stay in step with
// parse_block_state and with the literals in the SQL below.
std::string_view to_string(BlockState state)
{
    switch (state) {
    case BlockState::running:
        return "running";
    case BlockState::finished:
        return "finished";
    case BlockState::interrupted:
        return "interrupted";
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new state is added without a word.
    return "running";
}

// The match is exact and case-sensitive. An unknown word gives nullopt, which block_from_row turns
// into an error instead of assuming a state.
std::optional<BlockState> parse_block_state(std::string_view text)
{
    if (text == "running")
        return BlockState::running;
    if (text == "finished")
        return BlockState::finished;
    if (text == "interrupted")
        return BlockState::interrupted;
    return std::nullopt;
}

nlohmann::json Block::serialize() const
{
    // An absent value becomes null, so its key is still present in the object. The explicit return
    // type is needed because the two returns have different types.
    const auto optional = [](const auto& value) -> nlohmann::json {
        if (!value)
            return nullptr;
        return *value;
    };
    return {
        { "id", id },
        { "sessionId", session_id },
        { "seq", seq },
        { "command", command },
        { "commandSource", command_source },
        { "cwd", cwd },
        { "gitBranch", optional(git_branch) },
        { "startedAt", started_at },
        { "finishedAt", optional(finished_at) },
        { "exitCode", optional(exit_code) },
        { "state", to_string(state) },
        { "interactive", interactive },
        { "outputBytes", output_bytes },
        { "actorType", actor_type },
        { "bookmarked", bookmarked },
        { "status", status },
        { "updatedAt", updated_at },
        { "label", optional(label) },
    };
}

nlohmann::json BlockEvent::to_json() const
{
    // A cwd event carries no block or sequence number, so it leaves here with its path alone; the
    // two block kinds share the shape below.
    if (kind == Kind::cwd)
        return { { "kind", "cwd" }, { "path", path } };
    return {
        { "kind", kind == Kind::started ? "started" : "finished" },
        { "seq", seq },
        { "block", block ? block->serialize() : nlohmann::json(nullptr) },
    };
}

} // namespace quorvane::store::blocks

namespace quorvane::store::blocks {

namespace {

// block_from_row reads these by position: id is column 0 and label is column 17. Adding, removing
// or moving a name here means renumbering there.
constexpr std::string_view block_columns = "id, session_id, seq, command, command_source, cwd, git_branch, started_at, "
                                           "finished_at, exit_code, state, interactive, output_bytes, actor_type, "
                                           "bookmarked, status, updated_at, label";

CoreError not_found(std::string_view id)
{
    return CoreError::not_found(fmt::format("block {}", id));
}

// Covers U+0000 to U+001F, then U+007F to U+009F, which is DEL and the C1 controls. Tab and
// newline fall in the first range, so set_label refuses them inside a label.
bool is_control(char32_t c)
{
    return c <= 0x1F || (c >= 0x7F && c <= 0x9F);
}

} // namespace

Result<Block> block_from_row(const sqlite::Statement& row)
{
    Block block;
    block.id = QV_TRY(row.column_text(0));
    block.session_id = QV_TRY(row.column_text(1));
    block.seq = QV_TRY(row.column_int64(2));
    block.command = QV_TRY(row.column_text(3));
    block.command_source = QV_TRY(row.column_text(4));
    block.cwd = QV_TRY(row.column_text(5));
    block.git_branch = QV_TRY(row.column_optional_text(6));
    block.started_at = QV_TRY(row.column_text(7));
    block.finished_at = QV_TRY(row.column_optional_text(8));
    block.exit_code = QV_TRY(row.column_optional_int64(9));
    // The text is checked on the way in, so a Block never holds a state the enum lacks;
    // dereferencing is valid only after the test below.
    const auto state = parse_block_state(QV_TRY(row.column_text(10)));
    if (!state)
        return std::unexpected(CoreError::database(SQLITE_MISMATCH, "bad state"));
    block.state = *state;
    block.interactive = QV_TRY(row.column_int64(11)) != 0;
    block.output_bytes = QV_TRY(row.column_int64(12));
    block.actor_type = QV_TRY(row.column_text(13));
    block.bookmarked = QV_TRY(row.column_int64(14)) != 0;
    block.status = QV_TRY(row.column_text(15));
    if (block.status != "active" && block.status != "archived" && block.status != "deleted")
        return std::unexpected(CoreError::database(SQLITE_MISMATCH, "bad status"));
    block.updated_at = QV_TRY(row.column_text(16));
    block.label = QV_TRY(row.column_optional_text(17));
    return block;
}

Result<std::optional<Block>> get(sqlite::Connection& connection, std::string_view id, Deleted deleted)
{
    // "1 = 1" keeps the clause after AND valid when deleted rows are wanted. Only fixed text is
    // formatted into the statement; the id is bound.
    auto select = QV_TRY(connection.prepare(fmt::format("SELECT {} FROM blocks WHERE id = ?1 AND {}", block_columns,
        deleted == Deleted::include ? "1 = 1" : "status != 'deleted'")));
    QV_TRY(select.bind(1, id));
    // No row is a successful empty result, not an error, so callers must test the optional as well
    // as the Result.
    if (!QV_TRY(select.step()))
        return std::optional<Block>();
    return std::optional<Block>(QV_TRY(block_from_row(select)));
}

Result<std::vector<Block>> ended_of_session(
    sqlite::Connection& connection, std::string_view session_id, std::int64_t limit)
{
    // Descending order makes LIMIT keep the newest rows, and the reverse below restores time
    // order: with seq 1 to 5 and a limit of 2, the query yields 5, 4 and the caller gets 4, 5.
    // SQLite treats a negative limit as no limit.
    auto select = QV_TRY(connection.prepare(
        fmt::format("SELECT {} FROM blocks WHERE session_id = ?1 AND state != 'running' AND status != 'deleted' "
                    "ORDER BY seq DESC LIMIT ?2",
            block_columns)));
    QV_TRY(select.bind_all(session_id, limit));
    std::vector<Block> out;
    while (QV_TRY(select.step()))
        out.push_back(QV_TRY(block_from_row(select)));
    std::reverse(out.begin(), out.end());
    return out;
}

Result<std::int64_t> interrupt_running(sqlite::Connection& connection)
{
    // One bound timestamp serves both columns, so they are equal. The exit code is left alone and
    // no full-text row is added, unlike in close_running, which will afterwards return false for
    // these blocks.
    auto update = QV_TRY(connection.prepare(
        "UPDATE blocks SET state = 'interrupted', finished_at = ?1, updated_at = ?1 WHERE state = 'running'"));
    QV_TRY(update.bind(1, ids::now_timestamp()));
    QV_TRY(update.run());
    return connection.changes();
}

Result<std::optional<std::string>> set_label(sqlite::Connection& connection, std::string_view id,
    std::optional<std::string_view> label, const audit::Actor& actor)
{
    std::optional<std::string> stored;
    if (label) {
        // Trimming comes before the checks, so surrounding blanks neither count towards the limit
        // nor get stored. A label of blanks alone leaves `stored` empty, which writes NULL and
        // clears the label.
        const std::string_view trimmed = unicode::trim(*label);
        if (!trimmed.empty())
            stored = std::string(trimmed);
    }
    std::size_t chars = 0;
    if (stored) {
        chars = unicode::count_chars(*stored);
        if (chars > max_label_chars)
            return std::unexpected(
                CoreError::invalid_input(fmt::format("block label is longer than {} characters", max_label_chars)));
        // The loop has no step of its own: next_scalar moves `pos` past the scalar it returns.
        // Checking scalars instead of bytes matters because UTF-8 continuation bytes can lie
        // between 0x80 and 0x9F, the C1 range.
        for (std::size_t pos = 0; pos < stored->size();) {
            if (is_control(unicode::next_scalar(*stored, pos)))
                return std::unexpected(CoreError::invalid_input("block label contains control characters"));
        }
    }
    auto transaction = QV_TRY(sqlite::Transaction::begin(connection, sqlite::TransactionMode::deferred));
    auto update = QV_TRY(
        connection.prepare("UPDATE blocks SET label = ?1, updated_at = ?2 WHERE id = ?3 AND status != 'deleted'"));
    QV_TRY(update.bind_all(stored, ids::now_timestamp(), id));
    QV_TRY(update.run());
    // SQLite counts matched rows even when the new value equals the old, so setting the same label
    // again is not mistaken for a missing block. The count must be read before another write
    // replaces it.
    if (connection.changes() == 0)
        return std::unexpected(not_found(id));
    audit::NewAuditEvent event(actor, "block.label");
    event.set_target("block", id);
    // The audit entry records whether the label was cleared and its length, not its text. A
    // cleared label has `chars` 0.
    event.details = { { "cleared", !stored.has_value() }, { "chars", chars } };
    QV_TRY(audit::chain::append_event(connection, std::move(event)));
    QV_TRY(transaction.commit());
    return stored;
}

Result<void> append_output(
    sqlite::Connection& connection, std::string_view id, std::span<const std::uint8_t> bytes, std::uint64_t cap)
{
    // A one-element list lets the single-buffer case share the code below. The array lives until
    // that call returns, as the spans into it require.
    const std::span<const std::uint8_t> parts[] = { bytes };
    return append_output_parts(connection, id, parts, cap);
}

Result<void> append_output_parts(sqlite::Connection& connection, std::string_view id,
    std::span<const std::span<const std::uint8_t>> parts, std::uint64_t cap)
{
    std::size_t total = 0;
    for (const auto& part : parts)
        total += part.size();
    // Empty output succeeds before the id is looked up, so it gives no NotFound for a missing
    // block and does not touch updated_at.
    if (total == 0)
        return {};
    auto transaction = QV_TRY(sqlite::Transaction::begin(connection, sqlite::TransactionMode::deferred));
    // The lookup filters on neither state nor status, so output is also accepted for a block that
    // has ended or is soft-deleted.
    auto select = QV_TRY(connection.prepare(
        "SELECT output_bytes, head_bytes, head_chunks, tail_chunks, tail_slots FROM blocks WHERE id = ?1"));
    QV_TRY(select.bind(1, id));
    if (!QV_TRY(select.step()))
        return std::unexpected(not_found(id));
    std::int64_t output_bytes = QV_TRY(select.column_int64(0));
    std::int64_t head_bytes = QV_TRY(select.column_int64(1));
    std::int64_t head_chunks = QV_TRY(select.column_int64(2));
    std::int64_t tail_chunks = QV_TRY(select.column_int64(3));
    std::int64_t tail_slots = QV_TRY(select.column_int64(4));
    // A statement left on its row keeps a read open past the commit, and a checkpoint cannot run
    // while one is: the log would then grow for as long as the block runs, and be folded into
    // the file, waiting for the disk, by the first commit after it (the block's end).
    QV_TRY(select.reset());

    // The cap is split in two halves, the second counted in whole pieces. A cap of 1,000,000 gives
    // 500,000 head bytes and 500,000 / 65,536 = 7 slots, rounded down; the minimum of 131,072
    // gives 65,536 head bytes and 1 slot.
    const std::uint64_t effective = std::max(cap, min_output_cap);
    const auto head_capacity = static_cast<std::int64_t>(effective / 2);
    const auto ring_size
        = std::max<std::int64_t>(1, static_cast<std::int64_t>((effective - effective / 2) / output_piece_bytes));

    // The pieces are bound where they lie, without a copy: a statement is reset before the
    // next piece is bound, and `joined` (which outlives both) is only refilled after that.
    std::vector<std::uint8_t> joined;
    auto insert_head = QV_TRY(
        connection.prepare("INSERT INTO block_output (block_id, part, seq, bytes) VALUES (?1, 'head', ?2, ?3)"));
    auto upsert_tail
        = QV_TRY(connection.prepare("INSERT INTO block_output (block_id, part, seq, bytes) VALUES (?1, 'tail', ?2, ?3) "
                                    "ON CONFLICT (block_id, part, seq) DO UPDATE SET bytes = excluded.bytes"));
    std::size_t part = 0;
    std::size_t offset = 0; // into parts[part]
    // Cuts the joined input into pieces: 150,000 bytes become 65,536, 65,536 and 18,928. Cutting
    // starts afresh on each call, so a short append makes a short row and still uses a whole tail
    // slot.
    for (std::size_t at = 0; at < total; at += output_piece_bytes) {
        const std::size_t size = std::min(output_piece_bytes, total - at);
        // Steps over used-up and empty buffers. It cannot run past the last one, because `at <
        // total` means unread bytes remain.
        while (offset == parts[part].size()) {
            ++part;
            offset = 0;
        }
        std::span<const std::uint8_t> piece;
        // A piece inside one buffer is used as a view. Only one that crosses a boundary is
        // gathered into `joined`.
        if (parts[part].size() - offset >= size) {
            piece = parts[part].subspan(offset, size);
            offset += size;
        } else {
            QV_TRY(insert_head.reset());
            QV_TRY(upsert_tail.reset());
            joined.clear();
            while (joined.size() < size) {
                if (offset == parts[part].size()) {
                    ++part;
                    offset = 0;
                    continue;
                }
                const auto take = std::min(size - joined.size(), parts[part].size() - offset);
                const auto from = parts[part].subspan(offset, take);
                joined.insert(joined.end(), from.begin(), from.end());
                offset += take;
            }
            piece = joined;
        }
        // A piece can straddle the end of the head. With 536 bytes of room, a 1,000-byte piece
        // puts 536 in the head and passes 464 on to the tail.
        const std::int64_t room = head_capacity - head_bytes;
        if (room > 0) {
            const auto take = std::min<std::size_t>(static_cast<std::size_t>(room), piece.size());
            QV_TRY(insert_head.reset());
            QV_TRY(insert_head.bind(1, id));
            // The stored count continues the numbering across calls. It must not repeat: this is a
            // plain INSERT, and the ON CONFLICT target above needs a unique index on these three
            // columns.
            QV_TRY(insert_head.bind(2, head_chunks));
            QV_TRY(insert_head.bind_blob_view(3, piece.first(take)));
            QV_TRY(insert_head.run());
            head_bytes += static_cast<std::int64_t>(take);
            head_chunks += 1;
            piece = piece.subspan(take);
        }
        if (!piece.empty()) {
            // The ring size is fixed at the first tail write and saved with the row. A later call
            // with another cap keeps it, since a different modulus would no longer match the slots
            // already filled.
            if (tail_slots == 0)
                tail_slots = ring_size;
            QV_TRY(upsert_tail.reset());
            QV_TRY(upsert_tail.bind(1, id));
            // With 7 slots, chunks 0 to 6 fill slots 0 to 6 and chunk 7 replaces slot 0, the
            // oldest. tail_chunks therefore counts chunks ever written, not rows present.
            QV_TRY(upsert_tail.bind(2, tail_chunks % tail_slots));
            QV_TRY(upsert_tail.bind_blob_view(3, piece));
            QV_TRY(upsert_tail.run());
            tail_chunks += 1;
        }
    }
    // Counts all the bytes received, including those since overwritten, which is how read_output
    // can tell how much was dropped.
    output_bytes += static_cast<std::int64_t>(total);
    auto update = QV_TRY(connection.prepare(
        "UPDATE blocks SET output_bytes = ?1, head_bytes = ?2, head_chunks = ?3, tail_chunks = ?4, tail_slots = ?5, "
        "updated_at = ?6 WHERE id = ?7"));
    // The counters commit together with the chunks they describe. If they drifted apart, the next
    // append would reuse numbers and read_output would order the ring wrongly.
    QV_TRY(update.bind_all(output_bytes, head_bytes, head_chunks, tail_chunks, tail_slots, ids::now_timestamp(), id));
    QV_TRY(update.run());
    return transaction.commit();
}

Result<std::vector<std::uint8_t>> read_part(sqlite::Connection& connection, std::string_view id, std::string_view part,
    std::span<const std::int64_t> slot_order)
{
    auto select = QV_TRY(
        connection.prepare("SELECT seq, bytes FROM block_output WHERE block_id = ?1 AND part = ?2 ORDER BY seq"));
    QV_TRY(select.bind_all(id, part));
    // Tail rows come back by slot number, which is not their age once the ring has wrapped, so
    // they are held here until slot_order says how to join them. Head numbers only grow, so head
    // rows are joined as they arrive.
    std::map<std::int64_t, std::vector<std::uint8_t>> rows;
    std::vector<std::uint8_t> head;
    while (QV_TRY(select.step())) {
        if (select.column_type(1) != sqlite::ColumnType::blob)
            return std::unexpected(CoreError::database(SQLITE_MISMATCH, "block output bytes are not a blob"));
        const std::int64_t seq = QV_TRY(select.column_int64(0));
        auto bytes = select.column_blob(1);
        if (part == "head")
            head.insert(head.end(), bytes.begin(), bytes.end());
        else
            rows[seq] = std::move(bytes);
    }
    if (part == "head")
        return head;
    std::vector<std::uint8_t> tail;
    for (const std::int64_t slot : slot_order) {
        if (auto found = rows.find(slot); found != rows.end())
            tail.insert(tail.end(), found->second.begin(), found->second.end());
    }
    return tail;
}

Result<BlockOutput> read_output(sqlite::Connection& connection, std::string_view id)
{
    auto select = QV_TRY(connection.prepare("SELECT output_bytes, tail_chunks, tail_slots FROM blocks WHERE id = ?1"));
    QV_TRY(select.bind(1, id));
    if (!QV_TRY(select.step()))
        return std::unexpected(not_found(id));
    const std::int64_t output_bytes = QV_TRY(select.column_int64(0));
    const std::int64_t tail_chunks = QV_TRY(select.column_int64(1));
    const std::int64_t tail_slots = QV_TRY(select.column_int64(2));

    std::vector<std::int64_t> order;
    // After a wrap, the next slot to be overwritten holds the oldest chunk. With 7 slots and 10
    // chunks, start is 3 and the order is 3, 4, 5, 6, 0, 1, 2, holding chunks 3 to 9. A ring that
    // is just full has not wrapped and reads from slot 0.
    if (tail_slots > 0 && tail_chunks > tail_slots) {
        const std::int64_t start = tail_chunks % tail_slots;
        for (std::int64_t k = 0; k < tail_slots; ++k)
            order.push_back((start + k) % tail_slots);
    } else {
        for (std::int64_t k = 0; k < tail_chunks; ++k)
            order.push_back(k);
    }
    BlockOutput output;
    output.head = QV_TRY(read_part(connection, id, "head", {}));
    output.tail = QV_TRY(read_part(connection, id, "tail", order));
    // One 200,000-byte append at the minimum cap stores 65,536 in the head; the single slot then
    // takes 65,536, 65,536 and finally 3,392 bytes. That leaves 200,000 - 65,536 - 3,392 = 131,072
    // omitted.
    output.omitted_bytes = std::max<std::int64_t>(0,
        output_bytes - static_cast<std::int64_t>(output.head.size()) - static_cast<std::int64_t>(output.tail.size()));
    return output;
}

Result<Block> insert_running(sqlite::Connection& connection, const NewBlock& block)
{
    if (unicode::trim(block.session_id).empty() || block.seq < 1)
        return std::unexpected(CoreError::invalid_input("a Block needs a session and a seq >= 1"));
    auto transaction = QV_TRY(sqlite::Transaction::begin(connection, sqlite::TransactionMode::deferred));
    const std::string id = ids::new_id();
    const std::string now = ids::now_timestamp();
    // Columns not named here, state among them, get their values from the table's defaults. ?8 is
    // used twice, so started_at and updated_at begin equal.
    auto insert = QV_TRY(connection.prepare(
        "INSERT INTO blocks (id, session_id, seq, command, command_source, cwd, git_branch, started_at, actor_type, "
        "updated_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?8)"));
    QV_TRY(insert.bind_all(id, block.session_id, block.seq, block.command, block.command_source, block.cwd,
        block.git_branch, now, "user"));
    QV_TRY(insert.run());
    audit::NewAuditEvent event(audit::Actor::user(), "command.run");
    event.set_target("block", id);
    event.session_id = block.session_id;
    event.details = { { "seq", block.seq }, { "cwd", block.cwd }, { "source", block.command_source },
        { "commandLength", unicode::count_chars(block.command) } };
    QV_TRY(audit::chain::append_event(connection, std::move(event)));
    // Reading the row back picks up those defaults. It happens before the commit, so a row that
    // cannot be read is reported as an error without being committed.
    auto stored = QV_TRY(get(connection, id, Deleted::include));
    if (!stored)
        return std::unexpected(not_found(id));
    QV_TRY(transaction.commit());
    return std::move(*stored);
}

Result<bool> close_running(sqlite::Connection& connection, std::string_view id, std::optional<std::int64_t> exit_code,
    BlockState state, bool interactive, std::string_view index_text)
{
    auto transaction = QV_TRY(sqlite::Transaction::begin(connection, sqlite::TransactionMode::deferred));
    const std::string now = ids::now_timestamp();
    // The state test lets only the first close take effect; a second one, or one after
    // interrupt_running, changes no row and returns false with the first result kept. Status is
    // not tested, so a soft-deleted block can still be closed.
    auto update = QV_TRY(connection.prepare(
        "UPDATE blocks SET state = ?1, exit_code = ?2, interactive = ?3, finished_at = ?4, updated_at = ?4 "
        "WHERE id = ?5 AND state = 'running'"));
    QV_TRY(update.bind_all(to_string(state), exit_code, interactive, now, id));
    QV_TRY(update.run());
    if (connection.changes() == 0)
        return false;
    // The full-text row takes the rowid of its blocks row, which is what links a match back to its
    // block. The guard above means a block is indexed once, at its close.
    auto index = QV_TRY(connection.prepare(
        "INSERT INTO blocks_fts (rowid, command, output_text) SELECT rowid, command, ?2 FROM blocks WHERE id = ?1"));
    QV_TRY(index.bind_all(id, unicode::first_scalars(index_text, max_index_chars)));
    QV_TRY(index.run());
    QV_TRY(transaction.commit());
    return true;
}

} // namespace quorvane::store::blocks
