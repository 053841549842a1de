/*
 * Turns the built-in registry document into setting definitions and checks values against them.
 * parse_definitions reads the entries, with parse_kind choosing the kind of each, then runs every
 * default through validate_value, the same check that other values get. validate_value finds the
 * definition by key and visits its kind with ValueChecker, which returns the value to store or an
 * error that starts with the key. builtin_definitions parses once and shares the result until the
 * process ends. strict_equal needs no definitions and compares two JSON values by type as well as
 * content.
 */
#include "core/settings/registry.h"

#include "core/log.h"
#include "core/settings/keybindings.h"
#include "core/unicode.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fmt/format.h>
#include <set>

namespace quorvane::settings {

namespace {

using nlohmann::json;

// check_profiles and check_bindings do not know the setting's key, so ValueChecker passes their
// messages through here to add it.
CoreError invalid(std::string_view key, std::string_view message)
{
    return CoreError::invalid_input(fmt::format("{}: {}", key, message));
}

// Shortest decimal form, without a fraction part when whole (1000, not 1000.0).
std::string format_bound(double value)
{
    return fmt::format("{}", value);
}

// Stops at the first failure. Messages name a profile by its zero-based position, since its id may
// itself be missing or invalid.
Result<void> check_profiles(const json& value)
{
    if (!value.is_array())
        return std::unexpected(CoreError::invalid_input("expected a list of profiles"));
    if (value.size() > max_profiles)
        return std::unexpected(CoreError::invalid_input(fmt::format("at most {} profiles", max_profiles)));
    // Any other member is refused, so a misspelt "arg" is reported rather than silently ignored.
    static const std::set<std::string> allowed = { "id", "name", "shell", "args", "cwd", "env" };
    struct TextMember {
        const char* name;
        bool required;
        std::size_t max_chars;
    };
    // Limits count characters as unicode::count_chars does, not bytes. Only `cwd` may be left out.
    static constexpr TextMember text_members[] = {
        { "id", true, 64 },
        { "name", true, 80 },
        { "shell", true, 1024 },
        { "cwd", false, 1024 },
    };
    std::set<std::string> ids;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const json& profile = value[i];
        if (!profile.is_object())
            return std::unexpected(CoreError::invalid_input(fmt::format("profile {} is not an object", i)));
        for (const auto& [name, member] : profile.items()) {
            if (!allowed.contains(name))
                return std::unexpected(
                    CoreError::invalid_input(fmt::format("profile {} has unknown field '{}'", i, name)));
        }
        for (const TextMember& m : text_members) {
            auto found = profile.find(m.name);
            bool ok = true;
            if (found == profile.end()) {
                ok = !m.required;
            } else if (!found->is_string()) {
                ok = false;
            } else {
                const auto& text = found->get_ref<const std::string&>();
                // A required text must hold more than white space; an optional one may be blank
                // but still has to keep to its limit.
                ok = unicode::count_chars(text) <= m.max_chars && !(m.required && unicode::trim(text).empty());
            }
            if (!ok)
                return std::unexpected(
                    CoreError::invalid_input(fmt::format("profile {}: '{}' is missing or invalid", i, m.name)));
        }
        // operator[] on a const object requires the member to exist. The loop above has
        // established that "id" is present and is text, so this must stay after it.
        const auto& id = profile["id"].get_ref<const std::string&>();
        for (char c : id) {
            if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'))
                return std::unexpected(
                    CoreError::invalid_input(fmt::format("profile {}: id may only contain a-z, 0-9 and '-'", i)));
        }
        // insert reports false when an earlier profile already has this id.
        if (!ids.insert(id).second)
            return std::unexpected(CoreError::invalid_input(fmt::format("duplicate profile id '{}'", id)));
        if (auto args = profile.find("args"); args != profile.end()) {
            // The type is tested before the size and the elements; `ok` then ends the loop at the
            // first element that is not text. An empty list passes.
            bool ok = args->is_array() && args->size() <= 64;
            for (std::size_t a = 0; ok && a < args->size(); ++a)
                ok = (*args)[a].is_string();
            if (!ok)
                return std::unexpected(
                    CoreError::invalid_input(fmt::format("profile {}: 'args' must be a list of strings", i)));
        }
        if (auto env = profile.find("env"); env != profile.end()) {
            bool ok = env->is_object() && env->size() <= 128;
            // Iterating an object yields its values, so only these are checked to be text; the
            // names are taken as they are.
            for (auto member = env->begin(); ok && member != env->end(); ++member)
                ok = member->is_string();
            if (!ok)
                return std::unexpected(
                    CoreError::invalid_input(fmt::format("profile {}: 'env' must map names to strings", i)));
        }
    }
    return {};
}

// The visitor for SettingKind, with one overload for each alternative: a new kind does not compile
// until it has one here. It holds only views and references, so it must not outlive the
// validate_value call that makes it.
struct ValueChecker {
    std::string_view key;
    const json& value;

    Result<json> operator()(const BooleanKind&) const
    {
        if (!value.is_boolean())
            return std::unexpected(invalid(key, "expected true or false"));
        return value;
    }

    Result<json> operator()(const NumberKind& kind) const
    {
        if (!value.is_number())
            return std::unexpected(invalid(key, "expected a number"));
        double x = value.get<double>();
        // Both bounds are allowed values. NaN compares false with either bound, so the range tests
        // alone would let it through.
        if (!std::isfinite(x) || x < kind.min || x > kind.max)
            return std::unexpected(
                invalid(key, fmt::format("must be between {} and {}", format_bound(kind.min), format_bound(kind.max))));
        if (kind.integer) {
            // 13.5 truncates to 13 and is refused; 13.0 is unchanged by truncation and is stored
            // as the whole number 13.
            if (std::trunc(x) != x)
                return std::unexpected(invalid(key, "must be a whole number"));
            // Within [min, max] of a registry entry, so the conversion cannot overflow.
            return json(static_cast<std::int64_t>(x));
        }
        // A whole number given for a non-integer setting becomes floating point here. Without
        // this, strict_equal would find a stored 1 different from a default of 1.0.
        return json(x);
    }

    Result<json> operator()(const EnumKind& kind) const
    {
        // A value that is not text falls through to the same message as an unlisted word, so the
        // user sees the choices in both cases. Matching is by exact case.
        if (value.is_string()) {
            for (const auto& allowed : kind.values) {
                if (value.get_ref<const std::string&>() == allowed)
                    return value;
            }
        }
        return std::unexpected(invalid(key, fmt::format("must be one of {}", fmt::join(kind.values, ", "))));
    }

    Result<json> operator()(const StringKind& kind) const
    {
        if (!value.is_string())
            return std::unexpected(invalid(key, "expected text"));
        if (unicode::count_chars(value.get_ref<const std::string&>()) > kind.max_length)
            return std::unexpected(invalid(key, fmt::format("longer than {} characters", kind.max_length)));
        return value;
    }

    Result<json> operator()(const ProfilesKind&) const
    {
        auto checked = check_profiles(value);
        if (!checked)
            return std::unexpected(invalid(key, checked.error().text));
        return value;
    }

    Result<json> operator()(const KeybindingsKind&) const
    {
        auto checked = keybindings::check_bindings(value);
        if (!checked)
            return std::unexpected(invalid(key, checked.error().text));
        return value;
    }
};

} // namespace

Result<nlohmann::json> validate_value(
    const std::vector<SettingDef>& definitions, std::string_view key, const nlohmann::json& value)
{
    for (const SettingDef& def : definitions) {
        // The first definition with the key decides. parse_definitions refuses duplicate keys, so
        // its lists hold at most one match.
        if (def.key == key)
            return std::visit(ValueChecker { key, value }, def.kind);
    }
    return std::unexpected(CoreError::invalid_input(fmt::format("unknown setting '{}'", key)));
}

bool strict_equal(const nlohmann::json& a, const nlohmann::json& b)
{
    bool a_whole = a.is_number_integer();
    bool b_whole = b.is_number_integer();
    // The same number can have either integer type: the parser makes 13 unsigned, while
    // ValueChecker stores it as signed. Comparing type() first would call those two different.
    if (a_whole && b_whole) {
        // is_number_integer covers signed and unsigned; compare their values across the two.
        if (a.is_number_unsigned() && b.is_number_unsigned())
            return a.get<std::uint64_t>() == b.get<std::uint64_t>();
        if (a.is_number_unsigned() || b.is_number_unsigned()) {
            const json& u = a.is_number_unsigned() ? a : b;
            const json& s = a.is_number_unsigned() ? b : a;
            // The sign is tested before the cast, because -1 would turn into the largest unsigned
            // 64-bit value and could equal it.
            return s.get<std::int64_t>() >= 0
                && static_cast<std::uint64_t>(s.get<std::int64_t>()) == u.get<std::uint64_t>();
        }
        return a.get<std::int64_t>() == b.get<std::int64_t>();
    }
    // Two whole numbers were settled above, so one whole number here means the other value is
    // something else.
    if (a_whole || b_whole || a.type() != b.type())
        return false;
    if (a.is_array()) {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!strict_equal(a[i], b[i]))
                return false;
        }
        return true;
    }
    if (a.is_object()) {
        if (a.size() != b.size())
            return false;
        // Both iterators can move in step because the members are ordered by key and the sizes are
        // equal; the first differing key therefore proves that the objects differ.
        for (auto it = a.begin(), other = b.begin(); it != a.end(); ++it, ++other) {
            if (it.key() != other.key() || !strict_equal(it.value(), other.value()))
                return false;
        }
        return true;
    }
    return a == b;
}

} // namespace quorvane::settings

namespace quorvane::settings::registry {

namespace {

using nlohmann::json;

// Reports failure by throwing: at() for a missing member, get for a wrong type, and the throw at
// the end for an unknown type name. parse_definitions catches them all, so call this only inside
// its try block.
SettingKind parse_kind(const json& entry)
{
    const std::string& type = entry.at("type").get_ref<const std::string&>();
    if (type == "boolean")
        return BooleanKind {};
    // A missing "integer" means that fractions are allowed, while "min" and "max" are required.
    if (type == "number")
        return NumberKind { entry.at("min").get<double>(), entry.at("max").get<double>(),
            entry.contains("integer") ? entry.at("integer").get<bool>() : false };
    if (type == "enum")
        return EnumKind { entry.at("values").get<std::vector<std::string>>() };
    if (type == "string")
        return StringKind { entry.at("maxLength").get<std::uint64_t>() };
    if (type == "profiles")
        return ProfilesKind {};
    if (type == "keybindings")
        return KeybindingsKind {};
    throw std::invalid_argument(
        fmt::format("unknown setting type '{}' of {}", type, entry.at("key").get_ref<const std::string&>()));
}

} // namespace

Result<std::vector<SettingDef>> parse_definitions(std::string_view text)
{
    std::vector<SettingDef> definitions;
    try {
        json document = json::parse(text);
        for (const json& entry : document.at("settings")) {
            SettingDef def;
            def.key = entry.at("key").get<std::string>();
            def.kind = parse_kind(entry);
            def.default_value = entry.at("default");
            def.category = entry.at("category").get<std::string>();
            def.scope = entry.at("scope").get<std::string>();
            // "tags" and "machine" may be left out, giving an empty list and false; the other
            // members throw when missing.
            if (entry.contains("tags"))
                def.tags = entry.at("tags").get<std::vector<std::string>>();
            def.since = entry.at("since").get<std::string>();
            def.machine = entry.contains("machine") ? entry.at("machine").get<bool>() : false;
            definitions.push_back(std::move(def));
        }
    } catch (const std::exception& e) {
        // One bad entry fails the whole document; the definitions read before it are dropped.
        return std::unexpected(CoreError::json(e.what()));
    }
    std::set<std::string> keys;
    for (SettingDef& def : definitions) {
        // Must come before the check of the default: validate_value looks up by key, so a second
        // entry would be checked against the kind of the first.
        if (!keys.insert(def.key).second)
            return std::unexpected(CoreError::invalid_input(fmt::format("setting {} is defined twice", def.key)));
        auto checked = validate_value(definitions, def.key, def.default_value);
        if (!checked)
            return std::unexpected(CoreError::invalid_input(
                fmt::format("default of {} is invalid: {}", def.key, checked.error().display())));
        // Held in the normalised form so that comparing a stored value with it is exact.
        def.default_value = std::move(*checked);
    }
    return definitions;
}

const std::vector<SettingDef>& builtin_definitions()
{
    // A function-local static is initialised once, even when several threads make the first call
    // together, and the returned reference stays valid until the process exits.
    static const std::vector<SettingDef> definitions = [] {
        auto parsed = parse_definitions(registry_text());
        if (!parsed) {
            // warn flushes standard error, so the message is out before abort ends the process
            // without flushing anything itself.
            log::warn(log::From::quorvane, "built-in settings registry must be valid: {}", parsed.error().debug());
            std::abort();
        }
        return std::move(*parsed);
    }();
    return definitions;
}

} // namespace quorvane::settings::registry
