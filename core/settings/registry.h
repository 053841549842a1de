#pragma once

#include "core/error.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quorvane::settings {

struct BooleanKind {
    bool operator==(const BooleanKind&) const = default;
};
struct NumberKind {
    double min = 0;
    double max = 0;
    bool integer = false;
    bool operator==(const NumberKind&) const = default;
};
struct EnumKind {
    std::vector<std::string> values;
    bool operator==(const EnumKind&) const = default;
};
struct StringKind {
    std::uint64_t max_length = 0; // Unicode scalar values
    bool operator==(const StringKind&) const = default;
};
struct ProfilesKind {
    bool operator==(const ProfilesKind&) const = default;
};
struct KeybindingsKind {
    bool operator==(const KeybindingsKind&) const = default;
};

// The kind of value a setting takes, tagged in the document by its `type` member.
using SettingKind = std::variant<BooleanKind, NumberKind, EnumKind, StringKind, ProfilesKind, KeybindingsKind>;

// One entry of the built-in registry (core/settings/registry.json, shared with the interface).
struct SettingDef {
    std::string key;
    SettingKind kind;
    nlohmann::json default_value;
    std::string category;
    std::string scope;
    std::vector<std::string> tags;
    std::string since;
    bool machine = false;
};

// Profiles in `terminal.profiles` and limits of their members.
inline constexpr std::size_t max_profiles = 50;

// Checks one value against its definition and returns the value to store: integer settings as
// whole numbers (13.0 -> 13), other numbers as floating point (1 -> 1.0), everything else as
// given. Fails with InvalidInput "unknown setting '{key}'" or "{key}: {problem}".
Result<nlohmann::json> validate_value(
    const std::vector<SettingDef>& definitions, std::string_view key, const nlohmann::json& value);

// Strict JSON equality: same kind of value and same value, at every depth. A whole number and a
// floating-point one never compare equal (13 vs 13.0); signed and unsigned integers do when
// their values are equal.
bool strict_equal(const nlohmann::json& a, const nlohmann::json& b);

} // namespace quorvane::settings

namespace quorvane::settings::registry {

// The registry document as compiled in from core/settings/registry.json.
std::string_view registry_text();

// Parses a registry document into its definitions, in document order, and checks every default
// against its own definition. Fails with Json for a parse or shape failure, InvalidInput "default
// of {key} is invalid: {error}" for a default that fails its check.
Result<std::vector<SettingDef>> parse_definitions(std::string_view text);

// The built-in definitions, parsed once. A defective built-in document is a defect of the program
// itself, not of anything a user can do: the process stops with "built-in settings registry must
// be valid: {error}".
const std::vector<SettingDef>& builtin_definitions();

} // namespace quorvane::settings::registry
