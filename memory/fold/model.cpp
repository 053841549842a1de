/*
 * Reads folds, members, tasks and notes from the database into records, and does the small shared
 * writes, on a connection the caller supplies. The column lists in records.h go into the fold,
 * member and task queries, and the row readers pick columns by position, so a list and its reader
 * have to change together. Lists are gathered by stepping a bound statement to its end, and an
 * error on the way is returned in place of the rows read so far. Key lookup is layered: one
 * function finds a fold by key, the next adds the archived check. The text checks near the end
 * need no connection.
 */
#include "memory/fold/model.h"

#include "core/audit/chain.h"
#include "core/ids.h"
#include "memory/audit.h"
#include "core/files.h"
#include "core/unicode.h"

#include <fmt/format.h>

namespace quorvane::fold::model {

namespace {

// LIKE pattern that matches the key literally as a prefix ("\" is the escape character).
std::string like_prefix(std::string_view key)
{
    // The key 50%_a becomes 50\%\_a%, where the last percent sign is the only wildcard. The
    // escapes take effect only in a query that declares the same escape character, as the one in
    // resolve_fold does.
    std::string pattern;
    for (char c : key) {
        if (c == '%' || c == '_' || c == '\\')
            pattern += '\\';
        pattern += c;
    }
    pattern += '%';
    return pattern;
}

// A stored state column read into its enum; a text outside the set is refused with the column.
template<typename E>
MemoryResult<E> state_column(
    const Statement& row, int column, std::optional<E> (*parse)(std::string_view), std::string_view what)
{
    const auto text = QV_TRY(row.column_text(column));
    const auto value = parse(text);
    // The error carries the stored text too: a fold row holding "paused" gives "unknown fold
    // status 'paused'".
    if (!value)
        return std::unexpected(MemoryError::invalid_input(fmt::format("unknown {} '{}'", what, text)));
    return *value;
}

// Parameters must be bound before this runs. from_row reads the row the statement stands on, so it
// has to finish before the next step. No rows gives an empty vector, not an error.
template<typename T, typename F>
MemoryResult<std::vector<T>> collect(Statement& statement, F from_row)
{
    std::vector<T> rows;
    while (QV_TRY(statement.step()))
        rows.push_back(QV_TRY(from_row(statement)));
    return rows;
}

} // namespace

// The numbers are positions in fold_columns: 7 is status, 14 is name, 18 is allow_installs. A
// column put in the middle of that list shifts the later numbers here, and since so many
// neighbours are text, a mismatch could fill the wrong fields without an error.
MemoryResult<Fold> fold_from_row(const Statement& row)
{
    Fold f;
    f.id = QV_TRY(row.column_text(0));
    f.slug = QV_TRY(row.column_text(1));
    f.goal = QV_TRY(row.column_text(2));
    f.repo = QV_TRY(row.column_text(3));
    f.base_branch = QV_TRY(row.column_text(4));
    f.integration_branch = QV_TRY(row.column_text(5));
    f.folder = QV_TRY(row.column_text(6));
    f.status = QV_TRY(state_column(row, 7, parse_fold_status, "fold status"));
    f.plan = QV_TRY(row.column_text(8));
    f.plan_updated_by = QV_TRY(row.column_optional_text(9));
    f.approved_at = QV_TRY(row.column_optional_text(10));
    f.created_by = QV_TRY(row.column_text(11));
    f.created_at = QV_TRY(row.column_text(12));
    f.updated_at = QV_TRY(row.column_text(13));
    f.name = QV_TRY(row.column_text(14));
    f.brought_in_at = QV_TRY(row.column_optional_text(15));
    f.brought_in_head = QV_TRY(row.column_optional_text(16));
    f.autopilot = QV_TRY(row.column_text(17));
    // Stored as an integer; zero is false and any other value is true.
    f.allow_installs = QV_TRY(row.column_int64(18)) != 0;
    return f;
}

// Positions follow member_columns. Columns 5 and 8 hold closed word sets, so one row with an
// unknown word fails the whole list it is read for.
MemoryResult<FoldMember> member_from_row(const Statement& row)
{
    FoldMember m;
    m.member = QV_TRY(row.column_text(0));
    m.agent = QV_TRY(row.column_text(1));
    m.role = QV_TRY(row.column_text(2));
    m.worktree = QV_TRY(row.column_text(3));
    m.branch = QV_TRY(row.column_text(4));
    m.status = QV_TRY(state_column(row, 5, parse_member_status, "member status"));
    m.last_pane = QV_TRY(row.column_optional_text(6));
    m.last_seen_at = QV_TRY(row.column_optional_text(7));
    m.state = QV_TRY(state_column(row, 8, parse_member_state, "member state"));
    m.state_at = QV_TRY(row.column_optional_text(9));
    m.label = QV_TRY(row.column_optional_text(10));
    return m;
}

// Positions follow task_columns. Assignee and owner stay optional because fold_next tells a task
// meant for nobody from one meant for a member by whether the value is present.
MemoryResult<FoldTask> task_from_row(const Statement& row)
{
    FoldTask t;
    t.id = QV_TRY(row.column_text(0));
    t.seq = QV_TRY(row.column_int64(1));
    t.title = QV_TRY(row.column_text(2));
    t.body = QV_TRY(row.column_text(3));
    t.status = QV_TRY(state_column(row, 4, parse_task_status, "task status"));
    t.assignee = QV_TRY(row.column_optional_text(5));
    t.owner = QV_TRY(row.column_optional_text(6));
    t.created_by = QV_TRY(row.column_text(7));
    t.summary = QV_TRY(row.column_optional_text(8));
    t.commit_sha = QV_TRY(row.column_optional_text(9));
    t.merged_sha = QV_TRY(row.column_optional_text(10));
    t.updated_at = QV_TRY(row.column_text(11));
    return t;
}

// Positions follow the select list written out in task_notes, which is not a shared constant.
MemoryResult<FoldNote> note_from_row(const Statement& row)
{
    FoldNote n;
    n.author = QV_TRY(row.column_text(0));
    n.kind = QV_TRY(row.column_text(1));
    n.body = QV_TRY(row.column_text(2));
    n.created_at = QV_TRY(row.column_text(3));
    return n;
}

MemoryResult<std::string> member_name_from_row(const Statement& row)
{
    return QV_TRY(row.column_text(0));
}

// The statement has to select fold_columns and be bound already. list_folds and the prefix search
// in resolve_fold both end here.
MemoryResult<std::vector<Fold>> query_folds(Statement& statement)
{
    return collect<Fold>(statement, fold_from_row);
}

MemoryResult<Fold> resolve_fold(Connection& conn, std::string_view raw_key)
{
    const auto key = unicode::trim(raw_key);
    {
        // The exact match comes first, so a whole id or slug is not reported as ambiguous just
        // because other ids begin with it. One parameter serves both comparisons.
        auto st = QV_TRY(conn.prepare(fmt::format("SELECT {} FROM folds WHERE id = ?1 OR slug = ?1", fold_columns)));
        QV_TRY(st.bind(1, key));
        if (QV_TRY(st.step()))
            return fold_from_row(st);
    }
    // Prefixes are tried against ids only, not slugs. The size is that of the trimmed key: "abc"
    // goes straight to not-found, "abcd" is searched.
    if (key.size() > 3) {
        auto st = QV_TRY(conn.prepare(fmt::format("SELECT {} FROM folds WHERE id LIKE ?1 ESCAPE '\\'", fold_columns)));
        QV_TRY(st.bind(1, like_prefix(key)));
        auto folds = QV_TRY(query_folds(st));
        // A single hit is the answer; several are an error rather than a silent pick, and none
        // falls through to not-found.
        if (folds.size() == 1)
            return std::move(folds.front());
        if (folds.size() > 1)
            return std::unexpected(MemoryError::invalid_input(fmt::format("'{}' matches several folds", key)));
    }
    return std::unexpected(MemoryError::not_found(fmt::format("fold {}", key)));
}

// Only the archived status is refused; draft, active and done folds pass. call_fold_tool goes
// through here, so archiving a fold stops its tools.
MemoryResult<Fold> load_live_fold(Connection& conn, std::string_view key)
{
    auto fold = QV_TRY(resolve_fold(conn, key));
    if (fold.status == FoldStatus::archived)
        return std::unexpected(MemoryError::refused(fmt::format("fold {} is archived", fold.slug)));
    return fold;
}

MemoryResult<std::vector<FoldMember>> active_members(Connection& conn, std::string_view fold_id)
{
    // SQLite evaluates role = 'lead' to 1 or 0, so descending order puts the leads on top.
    auto st = QV_TRY(conn.prepare(fmt::format("SELECT {} FROM fold_members WHERE fold_id = ?1 AND status = "
                                              "'active' ORDER BY role = 'lead' DESC, member",
        member_columns)));
    QV_TRY(st.bind(1, fold_id));
    return collect<FoldMember>(st, member_from_row);
}

MemoryResult<FoldMember> find_member(Connection& conn, std::string_view fold_id, std::string_view name)
{
    // The search runs over the active list, so a removed member is reported as not found.
    auto members = QV_TRY(active_members(conn, fold_id));
    for (auto& m : members) {
        if (m.member == name)
            return std::move(m);
    }
    return std::unexpected(MemoryError::not_found(fmt::format("member {}", name)));
}

MemoryResult<std::vector<FoldTask>> fold_tasks(Connection& conn, std::string_view fold_id, bool include_dropped)
{
    // The flag chooses between two fixed pieces of SQL; the fold id is bound as a parameter.
    auto st = QV_TRY(conn.prepare(fmt::format("SELECT {} FROM fold_tasks WHERE fold_id = ?1{} ORDER BY seq",
        task_columns, include_dropped ? "" : " AND status != 'dropped'")));
    QV_TRY(st.bind(1, fold_id));
    return collect<FoldTask>(st, task_from_row);
}

MemoryResult<FoldTask> task_by_seq(Connection& conn, std::string_view fold_id, std::int64_t seq)
{
    // The number is looked up together with the fold id, so a task of another fold is not found.
    // There is no status filter, so dropped tasks are returned as well.
    auto st
        = QV_TRY(conn.prepare(fmt::format("SELECT {} FROM fold_tasks WHERE fold_id = ?1 AND seq = ?2", task_columns)));
    QV_TRY(st.bind_all(fold_id, seq));
    if (!QV_TRY(st.step()))
        return std::unexpected(MemoryError::not_found(fmt::format("task {}", seq)));
    return task_from_row(st);
}

MemoryResult<std::vector<FoldNote>> task_notes(Connection& conn, std::string_view task_id)
{
    auto st = QV_TRY(conn.prepare(
        "SELECT author, kind, body, created_at FROM fold_notes WHERE task_id = ?1 ORDER BY created_at, rowid"));
    QV_TRY(st.bind(1, task_id));
    return collect<FoldNote>(st, note_from_row);
}

// The note's id and time are made here. Author, kind and body are bound as given, without trimming
// or a length check.
MemoryResult<void> add_note(Connection& conn, std::string_view fold_id, std::string_view task_id,
    std::string_view author, std::string_view kind, std::string_view body)
{
    auto st = QV_TRY(conn.prepare("INSERT INTO fold_notes (id, fold_id, task_id, author, kind, body, created_at) "
                                  "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"));
    QV_TRY(st.bind_all(ids::new_id(), fold_id, task_id, author, kind, body, ids::now_timestamp()));
    QV_TRY(st.run());
    return {};
}

MemoryResult<void> touch_fold(Connection& conn, std::string_view fold_id)
{
    auto st = QV_TRY(conn.prepare("UPDATE folds SET updated_at = ?1 WHERE id = ?2"));
    QV_TRY(st.bind_all(ids::now_timestamp(), fold_id));
    QV_TRY(st.run());
    return {};
}

// gather_news later selects these events by target and fold id, and news_line words them from
// action and details. A new action therefore stays out of the news until news_line has a sentence
// for it.
MemoryResult<void> audit_fold_event(Connection& conn, const Identity& identity, std::string_view action,
    std::string_view fold_id, nlohmann::json details)
{
    auto event = audit::event_for(identity, action).with_target("fold", fold_id);
    event.details = std::move(details);
    QV_TRY(audit::chain::append_event(conn, event));
    return {};
}

} // namespace quorvane::fold::model

namespace quorvane::fold {

MemoryResult<std::vector<Fold>> list_folds(store::sqlite::Connection& conn, bool all)
{
    // Newest first; archived folds are filtered out in the query unless all is set.
    auto st = QV_TRY(conn.prepare(fmt::format(
        "SELECT {} FROM folds{} ORDER BY created_at DESC", fold_columns, all ? "" : " WHERE status != 'archived'")));
    return model::query_folds(st);
}

MemoryResult<std::string> check_text(std::string_view label, std::string_view raw, std::size_t max_bytes)
{
    const auto trimmed = unicode::trim(raw);
    if (trimmed.empty())
        return std::unexpected(MemoryError::invalid_input(fmt::format("{} is empty", label)));
    // The limit counts bytes after trimming, not characters. With a limit of 4, "café" in UTF-8
    // takes 5 bytes and is refused, while "  plan  " passes.
    if (trimmed.size() > max_bytes)
        return std::unexpected(MemoryError::invalid_input(fmt::format("{} is longer than {} bytes", label, max_bytes)));
    return std::string(trimmed);
}

MemoryResult<void> check_member_name(std::string_view name)
{
    // The emptiness test has to stand first: front() on an empty view is undefined, and && stops
    // before reaching it.
    bool valid = !name.empty() && name.size() <= max_member_name && name.front() >= 'a' && name.front() <= 'z'
        && name != "integration" && name != "user" && name != "local";
    // The loop can only turn valid off, so one bad byte decides. "dev-2" passes, "Dev" fails on
    // its capital, and the bytes of a non-ASCII letter lie outside the ranges.
    for (char c : name)
        valid = valid && ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-');
    if (!valid)
        return std::unexpected(MemoryError::invalid_input(fmt::format(
            "member name '{}' must be lowercase letters, digits or hyphens, starting with a letter", name)));
    return {};
}

MemoryResult<Autopilot> parse_autopilot(std::string_view raw)
{
    if (auto value = parse_autopilot_word(raw))
        return *value;
    // json_quote escapes quotes and control characters in the raw input, so the message stays on
    // one line and shows where the text begins and ends.
    return std::unexpected(MemoryError::invalid_input(
        fmt::format("autopilot must be one of ask, hands-off or full (not {})", json_quote(raw))));
}

} // namespace quorvane::fold
