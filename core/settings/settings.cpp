#include "core/settings/settings.h"

#include "core/audit/chain.h"
#include "core/audit/redact.h"
#include "core/canonical.h"
#include "core/files.h"
#include "core/log.h"
#include "core/store/database.h"
#include "core/unicode.h"
#include "core/unique_fd.h"

#include <cerrno>
#include <fcntl.h>
#include <fmt/format.h>
#include <limits>
#include <unistd.h>

namespace quorvane::settings {

namespace {

using nlohmann::json;

constexpr std::string_view header
    = "// Quorvane settings. Edit here or in Settings; changes made here apply on next launch.\n"
      "// Unknown or invalid entries are ignored and reported in Settings.\n";

bool is_space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Reads a whole file. Returns no text when it does not exist; Io error with the system's text.
Result<std::optional<std::string>> read_file(const std::filesystem::path& path)
{
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) {
        if (errno == ENOENT)
            return std::optional<std::string> {};
        return std::unexpected(io_error_from_errno(errno));
    }
    return std::optional<std::string>(QV_TRY(files::read_fd(fd.get(), std::numeric_limits<std::size_t>::max())));
}

// Where the text of a file that did not load goes before the first save replaces it; the next such
// copy replaces this one.
std::filesystem::path kept_path_of(const std::filesystem::path& path)
{
    std::filesystem::path kept = path;
    kept += ".broken";
    return kept;
}

// The text of the last file that loaded as a whole, or that the store saved: what the store falls
// back on when the file cannot be read or parsed, so a typo made by hand does not reset every
// setting to its default.
std::filesystem::path last_good_path_of(const std::filesystem::path& path)
{
    std::filesystem::path good = path;
    good += ".last-good";
    return good;
}

// Writes `text` next to `path` and renames it into place, so a reader sees the old file or the
// new one, never half of one. A temporary file left by a failure, or by a kill, is removed.
Result<void> replace_file(const std::filesystem::path& path, std::string_view text)
{
    std::error_code ec;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), ec);
        if (ec)
            return std::unexpected(io_error_from_errno(ec.value()));
    }
    // Earlier builds wrote through "<name>.tmp", which a kill left behind.
    ::unlink((path.string() + ".tmp").c_str());
    return files::replace_file(path, text, 0600);
}

// Writes the last-good copy. A copy not written leaves the older one to fall back on; the load or
// save that wrote it has succeeded all the same.
void keep_last_good(const std::filesystem::path& path, std::string_view text)
{
    const std::filesystem::path good = last_good_path_of(path);
    if (auto kept = replace_file(good, text); !kept)
        log::warn(log::From::quorvane, "could not write {}: {}", good.string(), kept.error().text);
}

// The details of "settings.change" must not carry secrets in clear: environment values of shell
// profiles often hold tokens, so each one is written as "[redacted]" while the {from, to} shape
// stays. The chain's own redaction then applies as to every entry.
json audit_form(std::string_view key, const json& value)
{
    if (key != "terminal.profiles" || !value.is_array())
        return value;
    json out = value;
    for (json& profile : out) {
        if (!profile.is_object())
            continue;
        auto env = profile.find("env");
        if (env == profile.end() || !env->is_object())
            continue;
        for (auto& [name, text] : env->items())
            text = audit::redact::replacement;
    }
    return out;
}

} // namespace

std::string SettingsSnapshot::serialize() const
{
    json issue_list = json::array();
    for (const SettingIssue& issue : issues)
        issue_list.push_back({ { "key", issue.key }, { "message", issue.message } });
    return fmt::format(R"({{"values":{},"modified":{},"issues":{}}})", canonical::to_json(values),
        canonical::to_json(json(modified)), canonical::to_json(issue_list));
}

std::string strip_jsonc(std::string_view text)
{
    std::string uncommented;
    uncommented.reserve(text.size());
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (in_string) {
            uncommented.push_back(c);
            if (c == '\\' && i + 1 < text.size())
                uncommented.push_back(text[++i]);
            else if (c == '"')
                in_string = false;
        } else if (c == '"') {
            uncommented.push_back(c);
            in_string = true;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            std::size_t end = text.find("*/", i + 2);
            i = end == std::string_view::npos ? text.size() : end + 1;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            std::size_t end = text.find('\n', i + 2);
            if (end == std::string_view::npos)
                break;
            i = end - 1; // the line feed itself is kept by the next round
        } else {
            uncommented.push_back(c);
        }
    }

    std::string out;
    out.reserve(uncommented.size());
    in_string = false;
    for (std::size_t i = 0; i < uncommented.size(); ++i) {
        char c = uncommented[i];
        if (in_string) {
            out.push_back(c);
            if (c == '\\' && i + 1 < uncommented.size())
                out.push_back(uncommented[++i]);
            else if (c == '"')
                in_string = false;
            continue;
        }
        if (c == '"') {
            in_string = true;
        } else if (c == ',') {
            std::size_t next = i + 1;
            while (next < uncommented.size() && is_space(uncommented[next]))
                ++next;
            if (next < uncommented.size() && (uncommented[next] == '}' || uncommented[next] == ']'))
                continue;
        }
        out.push_back(c);
    }
    return out;
}

std::string file_text(const json& values)
{
    return fmt::format("{}{}\n", header, canonical::to_pretty_json(values));
}

Settings Settings::load(std::filesystem::path path)
{
    return load(std::move(path), registry::builtin_definitions());
}

Settings Settings::load(std::filesystem::path path, std::vector<SettingDef> definitions)
{
    Settings settings(std::move(path), std::move(definitions));
    const std::filesystem::path last_good = last_good_path_of(settings.m_path);
    // A file that cannot be used as a whole leaves the values of the last one that could in force.
    auto fall_back = [&] {
        auto good = read_file(last_good);
        if (!good || !*good || !unicode::is_valid_utf8(**good) || files::json_nul_error(**good))
            return settings;
        json document;
        try {
            document = json::parse(strip_jsonc(**good));
        } catch (const json::exception&) {
            return settings;
        }
        if (!document.is_object())
            return settings;
        for (const auto& [key, value] : document.items()) {
            if (auto checked = validate_value(settings.m_definitions, key, value))
                settings.m_values[key] = std::move(*checked);
        }
        return settings;
    };
    auto read = read_file(settings.m_path);
    if (!read) {
        settings.m_issues.push_back({ "", fmt::format("could not read the file: {}", read.error().text) });
        return fall_back();
    }
    if (!*read)
        return settings;
    // From here on a failure loads nothing from a file that holds the user's text: the first save
    // keeps a copy of it before replacing it.
    if (!unicode::is_valid_utf8(**read)) {
        settings.m_issues.push_back({ "", "could not read the file: stream did not contain valid UTF-8" });
        settings.m_keep_before_save = true;
        return fall_back();
    }
    if (auto nul = files::json_nul_error(**read)) {
        settings.m_issues.push_back({ "", fmt::format("could not parse the file: {}", *nul) });
        settings.m_keep_before_save = true;
        return fall_back();
    }
    json document;
    try {
        document = json::parse(strip_jsonc(**read));
    } catch (const json::exception& e) {
        settings.m_issues.push_back({ "", fmt::format("could not parse the file: {}", e.what()) });
        settings.m_keep_before_save = true;
        return fall_back();
    }
    if (!document.is_object()) {
        settings.m_issues.push_back({ "", "the file must contain a JSON object" });
        settings.m_keep_before_save = true;
        return fall_back();
    }
    for (const auto& [key, value] : document.items()) {
        auto checked = validate_value(settings.m_definitions, key, value);
        if (checked)
            settings.m_values[key] = std::move(*checked);
        else
            settings.m_issues.push_back({ key, checked.error().display() });
    }
    if (auto kept = read_file(last_good); !kept || !*kept || **kept != **read)
        keep_last_good(settings.m_path, **read);
    return settings;
}

const SettingDef* Settings::find(std::string_view key) const
{
    for (const SettingDef& def : m_definitions) {
        if (def.key == key)
            return &def;
    }
    return nullptr;
}

std::optional<json> Settings::get(std::string_view key) const
{
    if (auto stored = m_values.find(key); stored != m_values.end())
        return *stored;
    if (const SettingDef* def = find(key))
        return def->default_value;
    return std::nullopt;
}

Result<void> Settings::set(
    store::sqlite::Connection& connection, std::string_view key, const json& value, const audit::Actor& actor)
{
    json to = QV_TRY(validate_value(m_definitions, key, value));
    const SettingDef* def = find(key);
    json from = get(key).value_or(json());
    if (strict_equal(from, to))
        return {};

    json values = m_values;
    if (def != nullptr && strict_equal(to, def->default_value))
        values.erase(std::string(key));
    else
        values[std::string(key)] = to;
    std::string text;
    try {
        text = file_text(values);
    } catch (const json::exception& e) {
        return std::unexpected(CoreError::json(e.what()));
    }

    auto transaction = QV_TRY(store::sqlite::Transaction::begin(connection, store::sqlite::TransactionMode::deferred));
    audit::NewAuditEvent event(actor, "settings.change");
    event.set_target("setting", key);
    event.details = { { "from", audit_form(key, from) }, { "to", audit_form(key, to) } };
    QV_TRY(audit::chain::append_event(connection, std::move(event)));

    // Kept to put back should the commit fail after the file was replaced. A file that cannot be
    // read now cannot be put back; that needs a failed commit on top of it.
    auto previous = read_file(m_path);
    const std::filesystem::path kept = kept_path_of(m_path);
    const bool keep = m_keep_before_save && previous && *previous && !(*previous)->empty();
    if (keep) {
        if (auto copied = replace_file(kept, **previous); !copied)
            return std::unexpected(CoreError::invalid_input(
                fmt::format("could not save settings: could not keep the unreadable file: {}", copied.error().text)));
    }
    auto saved = replace_file(m_path, text);
    if (!saved)
        return std::unexpected(
            CoreError::invalid_input(fmt::format("could not save settings: {}", saved.error().text)));
    auto committed = transaction.commit();
    if (!committed) {
        if (previous && *previous) {
            if (auto restored = replace_file(m_path, **previous); !restored)
                log::warn(log::From::quorvane, "{} keeps a value that was not saved: {}", m_path.string(),
                    restored.error().text);
        } else if (previous)
            ::unlink(m_path.c_str());
        store::rollback_if_open(connection);
        return std::unexpected(std::move(committed).error());
    }

    if (keep) {
        m_keep_before_save = false;
        log::warn(log::From::quorvane, "{} could not be loaded; its text was kept in {} before saving", m_path.string(),
            kept.string());
        for (SettingIssue& issue : m_issues) {
            if (issue.key.empty())
                issue.message += fmt::format(" (its text was kept in {})", kept.string());
        }
    }
    m_values = std::move(values);
    std::erase_if(m_issues, [&](const SettingIssue& issue) { return issue.key == key; });
    keep_last_good(m_path, text);
    return {};
}

Result<void> Settings::reset(store::sqlite::Connection& connection, std::string_view key, const audit::Actor& actor)
{
    const SettingDef* def = find(key);
    if (def == nullptr)
        return std::unexpected(CoreError::invalid_input(fmt::format("unknown setting '{}'", key)));
    json default_value = def->default_value;
    return set(connection, key, default_value, actor);
}

SettingsSnapshot Settings::snapshot() const
{
    SettingsSnapshot snapshot;
    for (const SettingDef& def : m_definitions)
        snapshot.values[def.key] = def.default_value;
    for (const auto& [key, value] : m_values.items()) {
        snapshot.values[key] = value;
        const SettingDef* def = find(key);
        if (def != nullptr && !strict_equal(value, def->default_value))
            snapshot.modified.push_back(key);
    }
    snapshot.issues = m_issues;
    return snapshot;
}

} // namespace quorvane::settings
