#pragma once

#include "core/audit/event.h"
#include "core/error.h"
#include "core/settings/registry.h"
#include "core/store/sqlite.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::settings {

// The user's settings file in the data folder.
inline constexpr std::string_view file_name = "settings.jsonc";

// A problem found while loading the file; the empty key stands for the file as a whole.
struct SettingIssue {
    std::string key;
    std::string message;

    bool operator==(const SettingIssue&) const = default;
};

// What the settings commands answer: every key's effective value, the stored keys that differ
// from their default, and the issues.
struct SettingsSnapshot {
    nlohmann::json values = nlohmann::json::object();
    std::vector<std::string> modified;
    std::vector<SettingIssue> issues;

    // Compact JSON with the members in the order values, modified, issues.
    std::string serialize() const;
};

// The text with // and /* */ comments outside strings removed, and commas dropped where only
// white space separates them from a closing } or ].
std::string strip_jsonc(std::string_view text);

// The settings file as the store writes it: two comment lines, the values as pretty JSON in key
// order, one line feed.
std::string file_text(const nlohmann::json& values);

// The settings store of the running program. It has no lock of its own: AppState keeps it behind
// the settings lock, which is always taken before the app-database lock, and both are held for
// every access, reads included.
class Settings {
public:
    // Reads the file once. Never fails: every problem with the file becomes an issue, and the
    // settings concerned keep their defaults; a file that cannot be used as a whole leaves the
    // values of the last one that could (kept beside it as "settings.jsonc.last-good") in force.
    static Settings load(std::filesystem::path path);
    static Settings load(std::filesystem::path path, std::vector<SettingDef> definitions);

    // The stored value, else the registry default; none for a key the registry does not know.
    std::optional<nlohmann::json> get(std::string_view key) const;

    // Checks, stores and saves one value, and records "settings.change" {from, to} by `actor` in
    // the same database transaction: the entry is appended, the file saved, then the transaction
    // committed, so the file and the audit log always agree. A value equal to the current one
    // (13 and 13.0 differ) changes nothing. On any failure the old value stays in force, the file
    // keeps its old text and no entry is kept. The connection must not be inside a transaction.
    // Errors: InvalidInput (check, "could not save settings: {}"), Json, Database.
    Result<void> set(store::sqlite::Connection& connection, std::string_view key, const nlohmann::json& value,
        const audit::Actor& actor);

    // set() with the registry default; InvalidInput "unknown setting '{key}'" for an unknown key.
    Result<void> reset(store::sqlite::Connection& connection, std::string_view key, const audit::Actor& actor);

    SettingsSnapshot snapshot() const;

    const std::filesystem::path& path() const { return m_path; }
    const std::vector<SettingDef>& definitions() const { return m_definitions; }
    const std::vector<SettingIssue>& issues() const { return m_issues; }
    // The stored values by key, every one normalised and valid.
    const nlohmann::json& values() const { return m_values; }

private:
    Settings(std::filesystem::path path, std::vector<SettingDef> definitions)
        : m_path(std::move(path))
        , m_definitions(std::move(definitions))
    {
    }
    const SettingDef* find(std::string_view key) const;

    std::filesystem::path m_path;
    std::vector<SettingDef> m_definitions;
    std::vector<SettingIssue> m_issues;
    nlohmann::json m_values = nlohmann::json::object();
    // The file was there but nothing of it loaded; until the next save keeps it aside.
    bool m_keep_before_save = false;
};

} // namespace quorvane::settings
