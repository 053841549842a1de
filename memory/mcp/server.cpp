/*
 * Answers an MCP client's JSON-RPC messages, one call of serve() per line. A line is parsed under
 * a nesting limit, then sorted by its method and id into request, notification or reply; requests
 * yield a response, and a notification may yield the server's own question for the client's roots.
 * initialize settles what later tool calls rely on in ServerState: the identity and the open
 * database. It also leaves an audit entry for finish_answer(), which serve() calls first in case
 * it is still waiting. A roots reply can change the workspace afterwards, except in a fold.
 */
#include "memory/mcp/server.h"

#include "core/log.h"
#include "memory/audit.h"
#include "memory/db.h"
#include "memory/fold/autopilot.h"
#include "memory/fold/model.h"
#include "memory/fold/tools.h"
#include "memory/tools/memory_tools.h"

#include "core/audit/chain.h"
#include "core/complete/text.h"
#include "core/files.h"
#include "core/hex.h"
#include "core/unicode.h"

#include <fmt/format.h>

#include <cstdio>
#include <utility>

namespace quorvane::mcp {

using nlohmann::json;

namespace {

// Builds the DOM like the library's own parser, but stops at the nesting limit.
class DepthLimitedSax {
public:
    // The builder writes straight into out, which must outlive this object and may hold half a
    // value after a failed parse.
    explicit DepthLimitedSax(json& out) : m_dom(out, false) { }

    bool null() { return m_dom.null(); }
    bool boolean(bool v) { return m_dom.boolean(v); }
    bool number_integer(json::number_integer_t v) { return m_dom.number_integer(v); }
    bool number_unsigned(json::number_unsigned_t v) { return m_dom.number_unsigned(v); }
    bool number_float(json::number_float_t v, const json::string_t& s) { return m_dom.number_float(v, s); }
    bool string(json::string_t& v) { return m_dom.string(v); }
    bool binary(json::binary_t& v) { return m_dom.binary(v); }
    bool key(json::string_t& v) { return m_dom.key(v); }
    // enter() goes first, so a refused container is not added to the value.
    bool start_object(std::size_t n) { return enter() && m_dom.start_object(n); }
    bool end_object()
    {
        // Leaving a container gives its level back: "[[],[]]" reaches depth 2, not 3.
        --m_depth;
        return m_dom.end_object();
    }
    bool start_array(std::size_t n) { return enter() && m_dom.start_array(n); }
    bool end_array()
    {
        --m_depth;
        return m_dom.end_array();
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e)
    {
        m_error = describe(e.what());
        return false;
    }

    const std::string& error() const { return m_error; }

private:
    bool enter()
    {
        // The 127th open container passes; the 128th brings m_depth to max_json_depth and stops
        // the parse, and the message names the 127 levels allowed.
        if (++m_depth >= max_json_depth) {
            m_error = fmt::format("nesting deeper than {} levels", max_json_depth - 1);
            return false;
        }
        return true;
    }

    // "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error ..." becomes
    // "syntax error ... at line 1 column 2".
    static std::string describe(std::string_view what)
    {
        if (auto close = what.find("] "); what.starts_with("[json.exception.") && close != std::string_view::npos)
            what.remove_prefix(close + 2);
        if (what.starts_with("parse error"))
            what.remove_prefix(std::string_view("parse error").size());
        std::string position;
        if (what.starts_with(" at line ")) {
            auto colon = what.find(": ");
            if (colon != std::string_view::npos) {
                position = std::string(what.substr(1, colon - 1));
                what.remove_prefix(colon + 2);
            }
        } else if (what.starts_with(": ")) {
            what.remove_prefix(2);
        }
        std::string description(what);
        if (!position.empty()) {
            if (auto comma = position.find(", column"); comma != std::string::npos)
                position.erase(comma, 1);
            description += " " + position;
        }
        return description;
    }

    nlohmann::detail::json_sax_dom_parser<json> m_dom;
    int m_depth = 0;
    std::string m_error;
};

const json* member(const json& object, const char* key)
{
    // A null pointer means absent; a member that holds JSON null still gives a pointer. serve()
    // depends on that to tell a missing id from a null one. The pointer is valid as long as object
    // is unchanged.
    if (!object.is_object())
        return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

json roots_request()
{
    return json { { "id", roots_request_id }, { "jsonrpc", "2.0" }, { "method", "roots/list" } };
}

void diagnose(std::string_view line)
{
    log::warn(log::From::memory_tool, line);
}

void handle_roots_reply(ServerState& state, const json& message)
{
    // A fold member's workspace comes from its fold, so the client's roots must not replace it.
    if (state.fold)
        return;
    const json* result = member(message, "result");
    const json* roots = result ? member(*result, "roots") : nullptr;
    if (roots == nullptr || !roots->is_array())
        return;
    // The first root with a text uri decides, and the rest are ignored. If its path is unusable,
    // the workspace stays as it was.
    for (const auto& root : *roots) {
        const json* uri = member(root, "uri");
        if (uri == nullptr || !uri->is_string())
            continue;
        if (auto path = root_path(uri->get_ref<const std::string&>()))
            state.identity.workspace = files::utf8_lossy(git_root(*path).native());
        return;
    }
}

void audit_connect(store::sqlite::Connection& db, const PendingConnect& connect)
{
    // The answer to initialize is already made by now, so a failure is logged and not returned.
    auto tx = db::begin_immediate(db);
    if (!tx) {
        diagnose(fmt::format("audit failed: {}", tx.error().display()));
        return;
    }
    auto event = audit::event_for(connect.identity, "mcp.connect").with_target("mcp-server", server_name);
    event.details = json { { "client", connect.client }, { "workspace", connect.identity.workspace } };
    if (auto appended = audit::chain::append_event(db, event); !appended) {
        diagnose(fmt::format("audit failed: {}", appended.error().display()));
        return;
    }
    if (auto committed = tx->commit(); !committed)
        diagnose(fmt::format("audit failed: {}", committed.error().display()));
}

json initialize(ServerState& state, const json& params)
{
    // A version listed in protocol_versions is echoed; an unknown, missing or non-text one is
    // answered with the default.
    std::string version(default_protocol_version);
    if (const json* requested = member(params, "protocolVersion"); requested && requested->is_string()) {
        for (auto known : protocol_versions) {
            if (requested->get_ref<const std::string&>() == known)
                version = known;
        }
    }
    const json* capabilities = member(params, "capabilities");
    state.client_has_roots = capabilities != nullptr && member(*capabilities, "roots") != nullptr;

    const json* client_info = member(params, "clientInfo");
    json const client = client_info ? *client_info : json(nullptr);
    // These two names say only that the parent runs on Node or could not be named, so the client's
    // own name is taken instead: "Helper-CLI" gives "helper". A more telling name from the
    // environment or process is kept.
    if (state.identity.agent == "node" || state.identity.agent == "unknown") {
        if (const json* name = member(client, "name"); name && name->is_string())
            state.identity.agent = server_agent(agent_from_client_name(name->get_ref<const std::string&>()));
    }

    // A repeated initialize keeps the open database. A failed open does not fail the handshake:
    // tool calls report it, and a later initialize tries again.
    if (!state.db) {
        auto opened = db::open_memory_db(state.db_path);
        if (opened)
            state.db = std::move(*opened);
        else
            diagnose(fmt::format("cannot open {}: {}", state.db_path.string(), opened.error().display()));
    }
    // A fold member works in its fold's repository under its member name.
    if (state.fold && state.db) {
        // Runs after the client-name step, so the fold's values win; an unknown fold is logged and
        // leaves the identity alone.
        auto fold = fold::model::resolve_fold(*state.db, state.fold->fold_id);
        if (fold) {
            state.identity.workspace = fold->repo;
            state.identity.agent = state.fold->member;
        } else {
            diagnose(fmt::format("fold {} not found: {}", state.fold->fold_id, fold.error().display()));
        }
    }
    // Recorded with the identity as it stands now, once the answer is out (finish_answer).
    if (state.db)
        state.pending_connect = PendingConnect { state.identity, client };

    std::string instructions(SHARED_INSTRUCTIONS);
    if (state.fold) {
        instructions += "\n\n";
        instructions += FOLD_INSTRUCTIONS;
        if (state.db) {
            auto fold = fold::model::resolve_fold(*state.db, state.fold->fold_id);
            // The error branch keeps fold->id from being read when the fold was not found. If
            // either lookup fails, the general instructions go out alone.
            auto member = fold ? fold::model::find_member(*state.db, fold->id, state.fold->member)
                               : MemoryResult<fold::FoldMember>(std::unexpected(fold.error()));
            if (fold && member)
                instructions += "\n\n" + fold::autopilot::agent_instructions(*fold, *member);
        }
    }
    return json {
        { "protocolVersion", version },
        { "capabilities", { { "tools", { { "listChanged", false } } } } },
        { "serverInfo", { { "name", server_name }, { "version", server_version } } },
        { "instructions", instructions },
    };
}

json call_tool(ServerState& state, const json& params)
{
    std::string name;
    if (const json* given = member(params, "name"); given && given->is_string())
        name = given->get<std::string>();
    const json* given_args = member(params, "arguments");
    // Missing arguments become an empty object, but an explicit null is passed on as null.
    json const args = given_args ? *given_args : json::object();
    // Without a database no tool is dispatched; the failure travels inside a normal result, not as
    // a JSON-RPC error.
    if (!state.db)
        return tools::tool_result(std::unexpected(MemoryError::config("memory database is not available")));
    if (tools::is_fold_tool(name))
        return tools::tool_result(fold::tools::call_fold_tool(*state.db, state.identity, state.fold, name, args));
    return tools::tool_result(tools::call_memory_tool(*state.db, state.identity, name, args));
}

std::optional<json> request(ServerState& state, const std::string& method, const json& id, const json& params)
{
    if (method == "initialize")
        return result_response(id, initialize(state, params));
    if (method == "ping")
        return result_response(id, json::object());
    if (method == "tools/list") {
        json list = tools::memory_tool_list();
        if (state.fold) {
            for (auto& entry : fold::tools::fold_tool_catalog())
                list.push_back(std::move(entry));
        }
        return result_response(id, json { { "tools", std::move(list) } });
    }
    if (method == "tools/call")
        return result_response(id, call_tool(state, params));
    // Empty lists answer a client that asks although only tools were announced; falling through
    // would give it an error.
    if (method == "resources/list")
        return result_response(id, json { { "resources", json::array() } });
    if (method == "prompts/list")
        return result_response(id, json { { "prompts", json::array() } });
    return error_response(id, -32601, fmt::format("method not found: {}", method));
}

std::vector<json> notification(ServerState& state, const std::string& method)
{
    // The roots are asked for again whenever the client says they changed. The question goes only
    // to a client that announced roots, and its reply comes back through serve() without a method.
    if ((method == "notifications/initialized" || method == "notifications/roots/list_changed")
        && state.client_has_roots)
        return { roots_request() };
    return {};
}

} // namespace

MemoryResult<json> parse_json(std::string_view text)
{
    if (auto nul = files::json_nul_error(text))
        return std::unexpected(MemoryError::invalid_input(std::move(*nul)));
    json out;
    DepthLimitedSax sax(out);
    // The last argument makes trailing text an error, so "{} x" is refused.
    bool const ok = json::sax_parse(text.begin(), text.end(), &sax, nlohmann::detail::input_format_t::json, true);
    if (!ok)
        return std::unexpected(MemoryError::invalid_input(sax.error().empty() ? "invalid JSON" : sax.error()));
    return out;
}

json error_response(const json& id, int code, std::string_view message)
{
    return json { { "error", { { "code", code }, { "message", message } } }, { "id", id }, { "jsonrpc", "2.0" } };
}

json result_response(const json& id, json result)
{
    return json { { "id", id }, { "jsonrpc", "2.0" }, { "result", std::move(result) } };
}

json parse_error_response(std::string_view description)
{
    return error_response(nullptr, -32700, fmt::format("parse error: {}", description));
}

void finish_answer(ServerState& state)
{
    // Emptied before the write, so an entry is attempted once even if the write fails, and a
    // second call does nothing.
    auto pending = std::exchange(state.pending_connect, std::nullopt);
    if (pending && state.db)
        audit_connect(*state.db, *pending);
}

std::vector<json> serve(ServerState& state, std::string_view line)
{
    // An entry left from an earlier initialize goes in before whatever this line writes.
    finish_answer(state);
    auto parsed = parse_json(line);
    if (!parsed)
        return { parse_error_response(parsed.error().text) };
    json const& message = *parsed;
    // An array of messages, the batch form of JSON-RPC, is refused here too.
    if (!message.is_object())
        return { error_response(nullptr, -32600, "expected a single JSON-RPC object") };

    const json* id = member(message, "id");
    const json* method_value = member(message, "method");
    bool const has_method = method_value != nullptr && method_value->is_string();
    // A null id is still an id, so such a message is answered as a request.
    if (has_method && id == nullptr)
        return notification(state, method_value->get<std::string>());
    if (has_method) {
        const json* params = member(message, "params");
        if (auto answer = request(state, method_value->get<std::string>(), *id, params ? *params : json(nullptr)))
            return { std::move(*answer) };
        return {};
    }
    if (id == nullptr)
        return { error_response(nullptr, -32600, "missing method") };
    // A message with an id and no method is a reply. The roots question is the one question asked
    // here, so a reply with another id is dropped.
    if (id->is_string() && id->get_ref<const std::string&>() == roots_request_id)
        handle_roots_reply(state, message);
    return {};
}

std::optional<std::string> root_path(std::string_view uri)
{
    constexpr std::string_view scheme = "file://";
    if (!uri.starts_with(scheme))
        return std::nullopt;
    uri.remove_prefix(scheme.size());
    std::string decoded;
    for (std::size_t i = 0; i < uri.size(); ++i) {
        // Both digits must lie inside the text and be hex: "a%20b" becomes "a b", while "50%" and
        // "%zz" stay as written.
        if (uri[i] == '%' && i + 2 < uri.size() && hex::digit_value(uri[i + 1]) >= 0
            && hex::digit_value(uri[i + 2]) >= 0) {
            decoded += static_cast<char>(hex::digit_value(uri[i + 1]) * 16 + hex::digit_value(uri[i + 2]));
            i += 2;
        } else {
            decoded += uri[i];
        }
    }
    if (decoded.empty() || decoded.front() != '/' || !unicode::is_valid_utf8(decoded))
        return std::nullopt;
    return decoded;
}

std::string agent_from_client_name(std::string_view name)
{
    // A name that starts with one of these characters is cut to nothing and becomes "unknown".
    if (auto cut = name.find_first_of(" -_"); cut != std::string_view::npos)
        name = name.substr(0, cut);
    std::string agent = complete::text::unicode_lower(unicode::trim(name));
    return agent.empty() ? std::string("unknown") : agent;
}

std::string server_agent(std::string agent)
{
    return agent == "user" ? std::string("unknown") : agent;
}

} // namespace quorvane::mcp
