/*
 * Reads the shared notes of one workspace in three ways: a filtered list, a word search and a
 * summary per writer. Tool arguments become a ListFilter, where_clause turns that into SQL text
 * plus the values to bind in the same order, and select_entries prepares the query. A list leaves
 * sorting and limiting to SQLite, while a search scores the rows in C++ and then sorts and cuts
 * them. Each of the three reads ends with an audit entry, and if that write fails the caller gets
 * the error instead of the rows.
 */
#include "memory/entries.h"

#include "memory/audit.h"
#include "memory/db.h"
#include "memory/text.h"

#include "core/audit/chain.h"
#include "core/complete/text.h"

#include <fmt/format.h>

#include <algorithm>

namespace quorvane {

// The default nlohmann object keeps its keys sorted, so the order of the pairs here does not
// affect the output.
nlohmann::json Peer::to_json() const
{
    return nlohmann::json { { "agent", agent }, { "pane", pane }, { "entries", count }, { "lastWrite", last_write } };
}

} // namespace quorvane

namespace quorvane::entries {

using nlohmann::json;
using store::sqlite::Connection;

namespace {

// A missing key, another JSON type and an empty string all mean "no filter" rather than an error.
// The is_string test must stay ahead of get_ref, which throws on any other type.
std::optional<std::string> nonempty_string(const json& args, const char* key)
{
    auto it = args.find(key);
    if (it == args.end() || !it->is_string() || it->get_ref<const std::string&>().empty())
        return std::nullopt;
    return it->get<std::string>();
}

// The where and tail texts become part of the SQL as they are, so anything a caller typed has to
// travel through values and a placeholder.
Result<store::sqlite::Statement> select_entries(
    Connection& db, std::string_view where, std::string_view tail, const std::vector<std::string>& values)
{
    auto statement
        = QV_TRY(db.prepare(fmt::format("SELECT {} FROM memory_entries WHERE {} {}", ENTRY_COLUMNS, where, tail)));
    // SQLite numbers its parameters from 1, so values[0] belongs to the first question mark.
    for (std::size_t i = 0; i < values.size(); ++i)
        QV_TRY(statement.bind(static_cast<int>(i + 1), values[i]));
    return statement;
}

// Folds each word before comparing, so "Fix fix DB" yields "fix" and "db", and a repeated word
// cannot score twice. The cap counts distinct terms; words after it is reached are ignored.
std::vector<std::string> search_terms(std::string_view query)
{
    std::vector<std::string> terms;
    for (auto word : complete::text::split_unicode_space(query)) {
        if (terms.size() >= max_search_terms)
            break;
        std::string term = text::fold_case(word);
        if (std::find(terms.begin(), terms.end(), term) == terms.end())
            terms.push_back(std::move(term));
    }
    return terms;
}

} // namespace

ListFilter parse_filter(const json& args)
{
    ListFilter filter;
    if (!args.is_object())
        return filter;
    filter.kind = nonempty_string(args, "kind");
    filter.tag = nonempty_string(args, "tag");
    filter.author = nonempty_string(args, "author");
    if (auto it = args.find("pinnedOnly"); it != args.end() && it->is_boolean())
        filter.pinned_only = it->get<bool>();
    // Only a plain non-negative integer counts; a fraction, an exponent or a negative number leaves
    // the default in place rather than guessing what was meant.
    if (auto it = args.find("limit"); it != args.end()) {
        // The JSON parser stores a non-negative integer as unsigned; the signed branch below
        // covers values built in C++ from a plain int.
        if (it->is_number_unsigned())
            filter.limit = it->get<std::uint64_t>();
        else if (it->is_number_integer() && it->get<std::int64_t>() >= 0)
            filter.limit = static_cast<std::uint64_t>(it->get<std::int64_t>());
    }
    return filter;
}

std::uint64_t effective_limit(const ListFilter& filter)
{
    if (!filter.limit)
        return 20;
    return std::clamp<std::uint64_t>(*filter.limit, 1, 100);
}

// Makes LIKE wildcards literal: "50%_a" becomes "50\%\_a". This works only in a clause that names
// the backslash with ESCAPE, as the tag condition does.
std::string escape_like(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\\' || c == '%' || c == '_')
            out += '\\';
        out += c;
    }
    return out;
}

std::pair<std::string, std::vector<std::string>> where_clause(std::string_view workspace, const ListFilter& filter)
{
    std::string where = "workspace = ? AND status = 'active'";
    std::vector<std::string> values { std::string(workspace) };
    if (filter.kind) {
        where += " AND kind = ?";
        values.push_back(complete::text::unicode_lower(*filter.kind));
    }
    if (filter.author) {
        where += " AND author_agent = ?";
        values.push_back(complete::text::unicode_lower(*filter.author));
    }
    if (filter.tag) {
        std::string_view tag = *filter.tag;
        while (!tag.empty() && tag.front() == '#')
            tag.remove_prefix(1);
        where += " AND tags_json LIKE ? ESCAPE '\\'";
        // The quotes inside the pattern tie it to a whole element of the stored JSON array, so the
        // tag "ui" does not match an entry tagged "build-ui".
        values.push_back("%\"" + escape_like(complete::text::unicode_lower(tag)) + "\"%");
    }
    if (filter.pinned_only)
        where += " AND pinned = 1";
    return { std::move(where), std::move(values) };
}

// One row that cannot be converted fails the whole query. The statement ends with this function,
// so it is gone before list starts its audit transaction.
MemoryResult<std::vector<MemoryEntry>> query_entries(
    Connection& db, std::string_view where, std::string_view tail, const std::vector<std::string>& values)
{
    auto statement = QV_TRY(select_entries(db, where, tail, values));
    std::vector<MemoryEntry> entries;
    while (QV_TRY(statement.step()))
        entries.push_back(QV_TRY(entry_from_row(statement)));
    return entries;
}

MemoryResult<std::vector<MemoryEntry>> list(Connection& db, const Identity& identity, const ListFilter& filter)
{
    auto [where, values] = where_clause(identity.workspace, filter);
    auto entries
        = QV_TRY(query_entries(db, where, fmt::format("{} LIMIT {}", list_order, effective_limit(filter)), values));
    QV_TRY(audit_read(db, identity, "list", json { { "results", entries.size() } }));
    return entries;
}

namespace {

struct Scored {
    int score;
    MemoryEntry entry;
};

// SQLite's lower() and LIKE know ASCII letters only, so the words are matched here, over the
// entries the WHERE text selects, newest first; the first ones that match are the candidates.
MemoryResult<std::vector<Scored>> scored_candidates(Connection& db, std::string_view where,
    const std::vector<std::string>& values, const std::vector<std::string>& terms)
{
    auto statement = QV_TRY(select_entries(db, where, "ORDER BY updated_at DESC, rowid DESC", values));
    auto const found_in = [&](const std::string& folded) {
        return std::any_of(terms.begin(), terms.end(),
            [&](const std::string& term) { return folded.find(term) != std::string::npos; });
    };
    // The stored tag list is JSON, which escapes only quotes, backslashes and control characters;
    // for terms without those its folded text holds every folded tag, so a row whose title, body
    // and tag text hold no term is passed over without reading it whole.
    bool const tag_text_tells = std::none_of(terms.begin(), terms.end(), [](const std::string& term) {
        return std::any_of(term.begin(), term.end(),
            [](char c) { return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20; });
    });
    std::vector<Scored> scored;
    // The size test comes before step, so no further row is fetched once enough entries have
    // matched. Rows that do not match leave the count alone, and a rare word may therefore scan
    // the whole workspace.
    while (scored.size() < max_search_candidates && QV_TRY(statement.step())) {
        // Columns 3, 4 and 5 are title, body and tags_json by their place in ENTRY_COLUMNS;
        // reordering that list breaks these reads.
        std::string const title = text::fold_case(QV_TRY(statement.column_text(3)));
        std::string const body = text::fold_case(QV_TRY(statement.column_text(4)));
        // This shortcut may let too much through but must not drop a match. The term "[" occurs in
        // any stored tag array, for example, yet such a row then scores 0 against the real tags
        // and is left out below.
        if (tag_text_tells && !found_in(title) && !found_in(body)) {
            auto const tag_text = statement.column_text(5);
            if (tag_text && !found_in(text::fold_case(*tag_text)))
                continue;
        }
        auto entry = QV_TRY(entry_from_row(statement));
        std::vector<std::string> tags;
        for (const auto& tag : entry.tags)
            tags.push_back(text::fold_case(tag));
        int score = 0;
        // Each term adds 3 for the title, 2 for the tags and 1 for the body, once per place
        // however often it occurs there. For "db lock", an entry titled "DB lock" with the tag
        // "db" and the body "lock order" gets 5 for "db" and 4 for "lock", 9 in all.
        for (const auto& term : terms) {
            if (title.find(term) != std::string::npos)
                score += 3;
            if (std::any_of(tags.begin(), tags.end(),
                    [&](const std::string& tag) { return tag.find(term) != std::string::npos; }))
                score += 2;
            if (body.find(term) != std::string::npos)
                score += 1;
        }
        if (score > 0)
            scored.push_back({ score, std::move(entry) });
    }
    return scored;
}

} // namespace

MemoryResult<std::vector<MemoryEntry>> search(
    Connection& db, const Identity& identity, std::string_view query, const ListFilter& filter)
{
    std::vector<std::string> const terms = search_terms(query);
    // A query without words behaves as a plain list and is audited as "list", not "search".
    if (terms.empty())
        return list(db, identity, filter);

    auto const [where, values] = where_clause(identity.workspace, filter);
    auto scored = QV_TRY(scored_candidates(db, where, values, terms));
    // Orders by score, then pinned, then latest update. The timestamps are compared as text.
    // Entries equal in all three keep the rowid order of the query, which is why the sort has to
    // be stable.
    std::stable_sort(scored.begin(), scored.end(), [](const Scored& a, const Scored& b) {
        if (a.score != b.score)
            return a.score > b.score;
        if (a.entry.pinned != b.entry.pinned)
            return a.entry.pinned;
        return a.entry.updated_at > b.entry.updated_at;
    });
    std::uint64_t const limit = effective_limit(filter);
    std::vector<MemoryEntry> kept;
    for (auto& item : scored) {
        if (kept.size() >= limit)
            break;
        kept.push_back(std::move(item.entry));
    }
    // Records how many terms were used, not the words themselves.
    QV_TRY(audit_read(db, identity, "search", json { { "terms", terms.size() }, { "results", kept.size() } }));
    return kept;
}

// Expects the column order of the SELECT in peers: agent, pane, count, latest update.
Result<Peer> peer_from_row(const store::sqlite::Statement& row)
{
    Peer peer;
    peer.agent = QV_TRY(row.column_text(0));
    peer.pane = QV_TRY(row.column_text(1));
    peer.count = QV_TRY(row.column_int64(2));
    peer.last_write = QV_TRY(row.column_text(3));
    return peer;
}

MemoryResult<json> peers(Connection& db, const Identity& identity)
{
    // Counts active entries only, so a writer with none left has no row. MAX(rowid) settles the
    // order when two writers share the same latest time.
    auto statement = QV_TRY(
        db.prepare(fmt::format("SELECT author_agent, author_pane, COUNT(*), MAX(updated_at) FROM memory_entries "
                               "WHERE workspace = ?1 AND status = 'active' GROUP BY author_agent, author_pane "
                               "ORDER BY MAX(updated_at) DESC, MAX(rowid) DESC LIMIT {}",
            max_peers)));
    QV_TRY(statement.bind(1, identity.workspace));
    json out = json::array();
    while (QV_TRY(statement.step()))
        out.push_back(QV_TRY(peer_from_row(statement)).to_json());
    QV_TRY(audit_read(db, identity, "peers", json { { "results", out.size() } }));
    return out;
}

// Opens its own transaction, and SQLite does not nest BEGIN, so call it with none open on this
// connection. The details must be a JSON object or null, since assigning by key throws on other
// types; an existing "op" or "workspace" is overwritten.
MemoryResult<void> audit_read(Connection& db, const Identity& identity, std::string_view op, json details)
{
    details["op"] = op;
    details["workspace"] = identity.workspace;
    auto tx = QV_TRY(db::begin_immediate(db));
    auto event = audit::event_for(identity, "agent.memory.read");
    event.details = std::move(details);
    QV_TRY(audit::chain::append_event(db, event));
    QV_TRY(tx.commit());
    return {};
}

} // namespace quorvane::entries
