/*
 * Entry of the command-line program and the loop that serves MCP over standard input and output.
 * main() checks and parses the words, then takes one of three ways: a hook signal is passed on
 * silently, serve enters serve_stdio(), and the rest goes to cli::run(). The loop cuts the input
 * into lines, hands each to mcp::serve() and writes the answers before it looks at the next line.
 * Usage errors exit with 2, failures while serving with 1.
 */
#include "memory/cli/memory_tool.h"

#include "core/log.h"
#include "memory/cli/args.h"
#include "memory/cli/commands.h"
#include "memory/cli/context.h"
#include "memory/cli/output.h"
#include "memory/db.h"
#include "memory/env.h"
#include "memory/fold/wake.h"

#include "core/canonical.h"
#include "core/unicode.h"

#include <fmt/format.h>
#include <openssl/crypto.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace quorvane::memory_tool {

namespace {

std::string os_error_text(int err)
{
    return fmt::format("{} (os error {})", std::strerror(err), err);
}

// Standard output carries the protocol while serving, so troubles go to the log.
void report(std::string_view text)
{
    log::warn(log::From::memory_tool, text);
}

// Both variables have to be set and non-empty; one alone counts as no fold.
std::optional<FoldContext> fold_context_from_env()
{
    auto fold_id = env::var_trimmed("QUORVANE_FOLD_ID");
    auto member = env::var_trimmed("QUORVANE_FOLD_MEMBER");
    if (!fold_id || !member || fold_id->empty() || member->empty())
        return std::nullopt;
    return FoldContext { std::move(*fold_id), std::move(*member) };
}

// Prints with an explicit length because a string_view need not end in a zero byte.
int usage_error(std::string_view message)
{
    std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
    return 2;
}

// The folder comes from the option, else from QUORVANE_WORKSPACE, else from the current folder,
// and the identity is worked out from it.
int run_serve(const std::optional<std::string>& workspace_option)
{
    std::filesystem::path folder;
    if (workspace_option)
        folder = *workspace_option;
    else if (char const* from_env = std::getenv("QUORVANE_WORKSPACE"))
        folder = from_env;
    else
        folder = cli::CliContext::detect().cwd;

    mcp::ServerState state;
    state.db_path = db::memory_db_path();
    state.identity = identity::detect(folder);
    state.identity.agent = mcp::server_agent(std::move(state.identity.agent));
    state.fold = fold_context_from_env();
    return serve_stdio(state, STDIN_FILENO, STDOUT_FILENO);
}

} // namespace

// Reads until the input ends or a failure stops it. Both descriptors stay open and belong to the
// caller.
int serve_stdio(mcp::ServerState& state, int in_fd, int out_fd)
{
    // The start of a line whose end hasn't been read yet. Between reads it holds at most
    // max_line_bytes and is empty while skipping is set.
    std::string pending;
    bool skipping = false; // inside an over-long line, discarding up to its line feed
    bool at_end = false;
    char buffer[65536];

    // Answers one complete line (line feed already removed); returns an exit status to stop with.
    auto handle_line = [&](std::string_view line, bool had_feed) -> std::optional<int> {
        // Ends the server with status 1, unlike an over-long line, which gets an error answer and
        // lets the loop go on.
        if (!unicode::is_valid_utf8(line)) {
            report("stream did not contain valid UTF-8");
            return 1;
        }
        if (had_feed && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (unicode::trim(line).empty())
            return std::nullopt;
        // The messages for one line are gathered and written together, each ended by a line feed.
        std::string out;
        for (const auto& message : mcp::serve(state, line)) {
            out += canonical::to_json(message);
            out += '\n';
        }
        if (int err = cli::write_all(out_fd, out)) {
            report(os_error_text(err));
            return 1;
        }
        // Runs only once the answer has been written in full; a failed write returns before it.
        mcp::finish_answer(state);
        return std::nullopt;
    };
    auto answer_overlong = [&]() -> std::optional<int> {
        std::string out
            = canonical::to_json(mcp::parse_error_response(fmt::format("line longer than {} bytes", max_line_bytes)));
        out += '\n';
        if (int err = cli::write_all(out_fd, out)) {
            report(os_error_text(err));
            return 1;
        }
        return std::nullopt;
    };

    while (!at_end) {
        ssize_t const n = ::read(in_fd, buffer, sizeof buffer);
        if (n < 0) {
            // A signal that interrupts the read is no failure; the read is simply repeated.
            if (errno == EINTR)
                continue;
            report(os_error_text(errno));
            return 1;
        }
        if (n == 0) {
            at_end = true;
        } else {
            std::string_view chunk(buffer, static_cast<std::size_t>(n));
            while (!chunk.empty()) {
                auto const feed = chunk.find('\n');
                // The error answer went out as soon as the limit was passed, so the rest of the
                // line is dropped without another one.
                if (skipping) {
                    if (feed == std::string_view::npos)
                        break;
                    skipping = false;
                    chunk.remove_prefix(feed + 1);
                    continue;
                }
                if (feed == std::string_view::npos) {
                    pending.append(chunk);
                    // Checked on each partial line, so memory stays bounded even if no line feed
                    // ever comes.
                    if (pending.size() > max_line_bytes) {
                        pending.clear();
                        pending.shrink_to_fit();
                        skipping = true;
                        if (auto status = answer_overlong())
                            return *status;
                    }
                    break;
                }
                // The line's end is already in this chunk, so there is nothing left to skip: with
                // 10 bytes pending and the feed at 5 the line has 15 bytes. A line of exactly
                // max_line_bytes is still served.
                if (pending.size() + feed > max_line_bytes) {
                    pending.clear();
                    pending.shrink_to_fit();
                    if (auto status = answer_overlong())
                        return *status;
                } else {
                    pending.append(chunk.substr(0, feed));
                    if (auto status = handle_line(pending, true))
                        return *status;
                    pending.clear();
                }
                chunk.remove_prefix(feed + 1);
            }
        }
    }
    // The last line is served even when no line feed ends it.
    if (!skipping && !pending.empty()) {
        // With no line feed, a trailing carriage return stays part of the line.
        if (auto status = handle_line(pending, false))
            return *status;
    }
    return 0;
}

int main(int argc, char** argv)
{
    // A reader that goes away shows up as a write error (status 1), not as death by signal.
    std::signal(SIGPIPE, SIG_IGN);
    // The tool only hashes and draws random bytes: the system's OpenSSL configuration (engines,
    // providers, TLS policy) changes neither, and reading it would cost every start.
    OPENSSL_init_crypto(OPENSSL_INIT_NO_LOAD_CONFIG, nullptr);

    std::vector<std::string> words;
    for (int i = 1; i < argc; ++i) {
        std::string_view const word(argv[i]);
        // Checked before parsing, so the parser and the messages see only valid text.
        if (!unicode::is_valid_utf8(word))
            return usage_error("command-line words must be valid UTF-8");
        words.emplace_back(word);
    }

    auto const command = cli::parse_args(words);
    // Handled before any command runs, so a mistyped line changes nothing.
    if (const auto* error = std::get_if<cli::cmd::UsageError>(&command))
        return usage_error(error->message);
    if (const auto* signal = std::get_if<cli::cmd::Signal>(&command)) {
        // A hook must never disturb its agent: whatever the signal did, nothing is printed.
        fold::wake::signal(db::memory_db_path(), cli::CliContext::detect().cwd, signal->state);
        return 0;
    }
    if (const auto* serve = std::get_if<cli::cmd::Serve>(&command))
        return run_serve(serve->workspace);
    // Created only for commands that print; a signal or serve has already returned.
    cli::Output out(STDOUT_FILENO);
    return cli::run(command, cli::CliContext::detect(), out);
}

} // namespace quorvane::memory_tool
