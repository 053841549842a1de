/*
 * Holds the English messages, the text that the other catalogues translate line by line. The
 * constant is plain data: each message is an id and a sentence, with named gaps for values known
 * when the program runs. A change to an id or a placeholder name here has to be repeated in the
 * other language files, because the compiler sees just text and cannot report a mismatch.
 */
#include "memory/cli/catalogs/catalogs.h"

namespace quorvane::i18n::texts {

// The raw string ends at a closing parenthesis followed by ftl and a quote, so quotes, backslashes
// and parentheses can be typed without escapes; that exact sequence must not occur inside a
// message. The text starts right after the opening parenthesis, which makes the first comment line
// its first line, with no blank one above. One placeholder may occur twice: with the id 7,
// cli-forgotten reads "Forgot 7. Undo with: quorvane-memory restore 7".
const std::string_view en
    = R"ftl(# quorvane-memory: messages of the command line, English (the source and the fallback).
# One message a line, written as: id = text. Placeholders look like { $name } and stay
# exactly as they are in every translation; the ids and their order are those of en.

cli-tagline = Shared memory for AI agents across terminal panes.
cli-registered = Registered with { $agent }.
cli-updated = Updated the registration for { $agent }.
cli-unchanged = { $agent } is already set up.
cli-not-present = { $agent } was not found; skipped.
cli-removed = Removed from { $agent }.
cli-restart-hint = Restart running agent sessions so they load the memory server.

cli-status-db = Database: { $path }
cli-status-binary = Program: { $path }
cli-status-on = { $agent }: registered
cli-status-off = { $agent }: not registered
cli-status-workspace = { $count } entries in { $workspace }

cli-no-entries = No memory entries yet.
cli-saved = Saved { $id }.
cli-forgotten = Forgot { $id }. Undo with: quorvane-memory restore { $id }
cli-restored = Restored { $id }.

cli-error = Error ({ $code }): { $message }
cli-unknown-command = Unknown command: { $command }

fold-created = Created fold { $slug } in { $folder }.
fold-start-member = Start { $member }: { $command }
fold-first-message = Then send it this first message: { $message }
fold-none = No folds yet.
fold-status-head = Fold { $slug } ({ $status }): { $goal }
fold-members = Members (* leads):
fold-tasks = Tasks:
fold-no-tasks = No tasks yet.

fold-task-added = Added task { $seq }: { $title }
fold-plan-approved = Plan approved. Tasks ready to claim: { $count }.
fold-task-approved = Task { $seq } can be claimed.
fold-answered = Answered task { $seq }; its owner can carry on.
fold-changes-sent = Sent task { $seq } back to { $owner }.
fold-merged = Merged task { $seq } into { $branch } ({ $commit }).
fold-conflict = Task { $seq } conflicts with { $branch } in: { $files }. Nothing was merged; ask its owner to merge { $branch } into their branch and hand it in again.
fold-dropped = Dropped task { $seq }. It stays in the fold's history.
fold-ended = Ended fold { $slug }. Its branches and worktrees are kept in { $folder }.

cli-hooks-added = { $agent } will tell Quorvane when it finishes a turn (wake-up hooks added).
cli-hooks-skipped = { $agent } already runs { $program } when it finishes a turn; wake-ups stay off for it.
cli-hooks-removed = Removed the wake-up hooks from { $agent }.
)ftl";

} // namespace quorvane::i18n::texts
