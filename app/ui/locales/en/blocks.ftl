# Command blocks drawn over each terminal pane: their status, bar and actions, the banner shown
# when a shell sends no shell-integration marks, and the searchable history panel.

## Block bar

block-status-running = Running
block-status-ok = Succeeded
block-status-failed = Failed with exit code { $code }
block-status-interrupted = Interrupted
block-status-interactive = Interactive program
block-select = Select the block of { $command }
block-branch = Git branch { $branch }
block-copy-output = Copy output
block-copy-command = Copy command
block-rerun = Run again
block-rerun-refused = Could not run again
block-bookmark = Bookmark
block-unbookmark = Remove bookmark
block-rename = Rename
block-rename-field = Name of this block
block-toolbar-label = Block { $command }
block-label-title = { $label }: { $command }
block-command-unknown = Unknown command
block-output-omitted = [… { $size } { $unit } of output not kept …]

## Banner

blocks-unavailable = This shell sends no shell-integration marks, so its commands are not shown as blocks.
blocks-learn-more = Learn more
blocks-dismiss = Dismiss

## History panel

history-title = Command history
history-search = Search the command history
history-count =
    { $count ->
        [one] 1 command
       *[other] { $count } commands
    }
history-empty = No command matches.
history-tag-here = this folder
history-tag-shell = shell history
history-hint = Enter or Tab inserts, { $run } runs, Escape closes.
