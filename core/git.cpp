/*
 * Finds the branch name, or the short commit id, for a folder by reading Git's own files, without
 * running Git. The walk climbs from the folder to the nearest ".git" entry and follows a link file
 * to the real Git folder, whose HEAD text then decides the answer. Every failure gives none, so
 * callers cannot tell a missing repository from an unreadable one.
 */
#include "core/git.h"

#include "core/unicode.h"

#include <fstream>
#include <sstream>

namespace quorvane::git {

namespace {

// Repositories are never this deep; the bound keeps a walk from a bogus path short.
constexpr int max_folders_examined = 64;

std::optional<std::string> read_text(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    // Text that is not valid UTF-8 counts as unreadable, so the branch name returned later is
    // valid UTF-8.
    if (in.bad() || !unicode::is_valid_utf8(text.str()))
        return std::nullopt;
    return text.str();
}

std::optional<std::filesystem::path> find_git_folder(const std::filesystem::path& start)
{
    // A relative folder is taken relative to the process's working folder, and a trailing
    // separator would otherwise count as a level of its own.
    std::error_code absolute_error;
    std::filesystem::path folder = std::filesystem::absolute(start, absolute_error);
    if (absolute_error)
        return std::nullopt;
    // "/a/b/" becomes "/a/b", while the root is its own parent and stays as it is.
    if (!folder.has_filename() && folder.has_parent_path() && folder.parent_path() != folder)
        folder = folder.parent_path();
    for (int examined = 0; examined < max_folders_examined; ++examined) {
        const std::filesystem::path entry = folder / ".git";
        std::error_code ec;
        const auto status = std::filesystem::status(entry, ec);
        if (!ec && std::filesystem::is_directory(status))
            return entry;
        if (!ec && std::filesystem::is_regular_file(status)) {
            // A linked worktree or submodule: "gitdir: <path>". Anything else ends the walk.
            const auto text = read_text(entry);
            if (!text)
                return std::nullopt;
            const std::string_view link = unicode::trim(*text);
            if (link.size() < 7 || !link.starts_with("gitdir:"))
                return std::nullopt;
            const std::string_view target = unicode::trim(link.substr(7));
            if (target.starts_with('/'))
                return std::filesystem::path(target);
            // A relative target starts from the folder holding the ".git" file, not from the
            // working folder. Whether it exists shows only when HEAD is read.
            return folder / std::filesystem::path(target);
        }
        // The root is its own parent, so without this test the walk would examine it again until
        // the bound.
        if (!folder.has_parent_path() || folder.parent_path() == folder)
            return std::nullopt;
        folder = folder.parent_path();
    }
    return std::nullopt;
}

// True for an empty text, so the caller checks the length first.
bool is_hex(std::string_view text)
{
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return false;
    }
    return true;
}

} // namespace

std::optional<std::string> current_branch(const std::filesystem::path& folder)
{
    const auto git_folder = find_git_folder(folder.empty() ? std::filesystem::path(".") : folder);
    if (!git_folder)
        return std::nullopt;
    const auto head_text = read_text(*git_folder / "HEAD");
    if (!head_text)
        return std::nullopt;
    const std::string_view head = unicode::trim(*head_text);
    if (head.size() < 4)
        return std::nullopt;
    if (head.starts_with("ref:")) {
        std::string_view ref = unicode::trim(head.substr(4));
        // The prefix has 11 characters: "refs/heads/feature/x" gives "feature/x", and the bare
        // prefix leaves nothing and gives none. A ref outside refs/heads/ is returned whole.
        if (ref.size() > 10 && ref.starts_with("refs/heads/"))
            ref.remove_prefix(11);
        if (ref.empty())
            return std::nullopt;
        return std::string(ref);
    }
    // A detached HEAD holds a commit id, which is shortened to its first seven digits.
    if (head.size() < 7 || !is_hex(head))
        return std::nullopt;
    return std::string(head.substr(0, 7));
}

} // namespace quorvane::git
