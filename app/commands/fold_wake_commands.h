#pragma once

#include "app/ipc/dispatcher.h"
#include "core/store/sqlite.h"
#include "memory/error.h"
#include "memory/fold/records.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Which idle fold members have new work, each case under a stable key so that the interface wakes
// a member once per piece of work, and the records of wake-ups and of the user's messages.
namespace quorvane::commands::fold_wake_commands {

// Longest message the user may type into a member's pane.
inline constexpr std::size_t max_message_chars = 4'000;

struct WakeUp {
    std::string fold_id;
    std::string member;
    std::string reason; // "plan", "answer", "changes", "merged", "question" or "task"
    std::optional<std::int64_t> task;
    std::string key;

    bool operator==(const WakeUp&) const = default;
};

// A task's notes, oldest first.
using NotesOf = std::function<MemoryResult<std::vector<fold::FoldNote>>(const fold::FoldTask&)>;

// The one wake-up the rules give an idle member of the fold, before the stored key is compared;
// none for a member that is not idle or has nothing new. `tasks` are the fold's non-dropped tasks
// by seq.
MemoryResult<std::optional<WakeUp>> wake_candidate(const fold::Fold& fold, const std::vector<fold::FoldTask>& tasks,
    const fold::FoldMember& member, const NotesOf& notes_of);

// Every wake-up of the folds that are neither archived nor done, newest fold first and members in
// the engine's order, without those whose key the member already has stored.
MemoryResult<std::vector<WakeUp>> find_wakeups(store::sqlite::Connection& conn);

void register_commands(ipc::Dispatcher& dispatcher);

} // namespace quorvane::commands::fold_wake_commands
