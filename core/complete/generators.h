#pragma once

#include "core/error.h"

#include <chrono>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::complete::generators {

// A generator that has not finished by then is killed: the composer waits for it.
constexpr std::uint64_t max_timeout_ms = 2'000;
constexpr std::chrono::milliseconds poll_interval { 5 };
// Bounds the memory of one run and the size of the answer.
constexpr std::size_t max_output_bytes = 262'144;
constexpr std::size_t max_candidates = 500;
// The working folder and up to 11 parents.
constexpr int package_json_search_depth = 12;

enum class GeneratorKind : std::uint8_t {
    npm_scripts,
    make_targets,
    script,
};

// "npmScripts", "makeTargets" or "script", and back.
std::string_view to_string(GeneratorKind kind);
std::optional<GeneratorKind> parse_generator_kind(std::string_view text);

struct Generator {
    GeneratorKind kind = GeneratorKind::script;
    // The program and its arguments; script generators only.
    std::vector<std::string> argv;

    bool operator==(const Generator&) const = default;
};

// {kind} or {argv, kind} (members in key order): the audit details and the once-per-run key.
nlohmann::json to_json(const Generator& generator);

// The programs a script generator may name (exact names, found on PATH).
bool is_allowed_program(std::string_view program);
// A script generator runs only one of the argument lists the interface's command specs use,
// never arbitrary arguments of an allowed program (`git -c core.pager=...` would run anything).
bool is_known_argv(const std::vector<std::string>& argv);

// Candidates of the generator in the working folder `cwd`, at most 500. Errors are InvalidInput:
// "empty generator", "generator program '{}' is not allowed", "generator arguments '{}' are not
// allowed", "cannot run {}: {}" and "{} timed out" (after min(timeout_ms, 2000) ms).
Result<std::vector<std::string>> run(const std::string& cwd, const Generator& generator, std::uint64_t timeout_ms);

// The parsing steps of the file generators, exposed for their tests.
std::vector<std::string> npm_scripts(const std::string& cwd);
std::vector<std::string> make_targets(const std::string& cwd);

} // namespace quorvane::complete::generators
