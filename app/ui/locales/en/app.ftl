# The shell: title bar, welcome, help, status bar, terminal, tabs and panes, settings,
# commands and palette, keyboard shortcuts, close confirmation, sidebar and the app menu.

-brand-name = Quorvane

## Title bar and language

logo-alt = { -brand-name } logo
app-tagline = Your terminal, piece by piece.
theme-mode-label = Light or dark
theme-system = System
theme-light = Light
theme-dark = Dark
language-label = Language
language-system = System default
activity-open = Activity
help-open = Help
settings-open = Settings

## Welcome

welcome-eyebrow = Your terminal
welcome-title = Welcome to { -brand-name }
welcome-body = No terminal is open. Start one: your login shell, tabs and split panes are ready.
tile-theme-title = Appearance
tile-theme-body = Light, dark, or follow your system. Switch it from the title bar.
tile-language-title = Languages
tile-language-body = { $count } languages, including right-to-left Arabic.
tile-activity-title = Activity log
tile-activity-body = Every action is recorded in a hash chain you can verify at any time.

## Help

help-close = Close help
help-english-only = This article is available in English only for now.

## Status bar and crash screen

status-core-native = Core connected
status-core-preview = Browser preview
status-schema = Schema v{ $version }
status-version = Version { $version }
app-crash-title = Something went wrong
app-crash-body = Quorvane hit an error while drawing the window. Your shells are still running; reloading takes them back. Copying the details helps us fix it.
app-crash-copy = Copy details
app-crash-reload = Reload window

## Terminal

terminal-new = New terminal
terminal-label = Terminal
terminal-preview-banner = Browser preview: a simulated shell. Try echo, true, false or exit; real shells run in the desktop app.
terminal-failed = The shell could not start: { $reason }
terminal-ended = The shell has ended.
terminal-exited = The shell exited with code { $code }.
terminal-restart = Restart
terminal-close = Close pane
restored-divider = Restored from { $time }
restored-hint = This pane shows its output from the last session. Press Enter or start it to run its program again.
restored-start = Start
find-label = Find in terminal
find-placeholder = Find
find-match-case = Match case
find-whole-word = Whole word
find-regex = Regular expression
find-previous = Previous match
find-next = Next match
find-close = Close find
find-results = { $current } of { $total }
find-none = No results
find-invalid = Invalid regular expression

## Composer

composer-label = Command input
composer-placeholder = Type a command · Enter runs · Shift+Enter adds a line · Tab completes
composer-running = Running · keys go to the program
completion-kind-command = Command
completion-kind-subcommand = Subcommand
completion-kind-option = Option
completion-kind-value = Value
completion-kind-file = File
completion-kind-folder = Folder
completion-kind-history = From history
paste-guard-title = Review this paste · lines: { $count }
paste-guard-paste = Paste
paste-guard-cancel = Cancel
attach-list-label =
    { $count ->
        [one] 1 attached file
       *[other] { $count } attached files
    }
attach-open = Open “{ $name }” in the viewer
attach-remove = Remove “{ $name }”

## Document viewer

viewer-title = Document viewer
viewer-empty = No document is open. Click a file path in a terminal, drop a file here or open one.
viewer-open-file = Open file…
viewer-hide = Hide viewer
viewer-error = The document could not be read: { $reason }
viewer-loading = Loading…
viewer-unsupported = This kind of file cannot be shown here.
viewer-too-large = This file is too large to show.
viewer-mode = Markdown view
viewer-mode-preview = Preview
viewer-mode-raw = Raw
viewer-format = Text format
viewer-format-wrap = Wrap lines
viewer-format-line-numbers = Line numbers
viewer-format-readable = Readable width
viewer-format-size = Text size
viewer-format-smaller = Smaller text
viewer-format-larger = Larger text
viewer-format-reset = { $size } px, reset to default
viewer-tabs = Open documents
viewer-tab-close = Close { $name }
viewer-resize = Resize viewer
viewer-remote-image = Remote image not loaded
viewer-image-missing = Image not found

## Tabs and panes

tabs-label = Terminal tabs
tab-new = New tab
tab-close = Close tab
tab-new-with = New tab with a profile
tab-rename-label = New name for tab “{ $name }”
tab-rename-hint = Double-click to rename
pane-split-right = Split right
pane-split-down = Split down
pane-zoom = Zoom pane
pane-unzoom = Restore pane
pane-resize = Resize panes
pane-divider-hint = Drag to resize. Double-click to give these panes even sizes.
pane-close = Close pane
stack-label = Tabs in this pane
stack-new = New tab in this pane
stack-close = Close “{ $name }”
attach-files = Attach files
profile-default-system = System default shell
pane-placeholder = The terminal starts here.
block-duration-ms = { $ms } ms
block-duration-s = { $s } s
block-duration-m = { $m } m { $s } s
block-duration-h = { $h } h { $m } m

## Settings

setting-appearance-theme-mosaic = Mosaic
setting-appearance-theme-paper = Paper
setting-appearance-theme-deep-sea = Deep Sea
setting-appearance-theme-ember = Ember
setting-appearance-theme-orchid = Orchid

## Commands, palette, keyboard shortcuts and close confirmation

cmd-category-tabs = Tabs
cmd-category-panes = Panes
cmd-category-terminal = Terminal
cmd-category-app = App
cmd-tab-new = New tab
cmd-tab-close = Close tab
cmd-tab-reopen = Reopen closed tab
cmd-tab-next = Next tab
cmd-tab-prev = Previous tab
cmd-tab-move-left = Move tab left
cmd-tab-move-right = Move tab right
cmd-tab-rename = Rename tab
cmd-tab-goto = Go to tab { $n }
cmd-pane-split-right = Split pane right
cmd-pane-split-down = Split pane down
cmd-pane-close = Close pane
cmd-pane-next = Next pane
cmd-pane-prev = Previous pane
cmd-pane-focus-left = Focus pane on the left
cmd-pane-focus-right = Focus pane on the right
cmd-pane-focus-up = Focus pane above
cmd-pane-focus-down = Focus pane below
cmd-pane-resize-left = Move pane edge left
cmd-pane-resize-right = Move pane edge right
cmd-pane-resize-up = Move pane edge up
cmd-pane-resize-down = Move pane edge down
cmd-pane-swap-left = Swap with pane on the left
cmd-pane-swap-right = Swap with pane on the right
cmd-pane-swap-up = Swap with pane above
cmd-pane-swap-down = Swap with pane below
cmd-pane-zoom = Zoom or restore pane
cmd-pane-even = Even out panes
cmd-find-open = Find in pane
cmd-block-prev = Previous Block
cmd-block-next = Next Block
cmd-palette-open = Command palette
cmd-settings-open = Settings
cmd-keyboard-open = Keyboard shortcuts
cmd-theme-choose = Choose theme…
cmd-theme-next = Next theme
cmd-app-quit = Quit Quorvane
cmd-titlebar-toggle = Show or hide title bar
cmd-activity-toggle = Show or hide activity
cmd-help-open = Help
cmd-pane-rename = Rename pane
cmd-pane-stack-new = New tab in pane
cmd-pane-stack-next = Next tab in pane
cmd-pane-stack-prev = Previous tab in pane
cmd-pane-unstack = Move to its own pane
cmd-pane-attach = Attach files…
cmd-attachments-open-folder = Open attachments folder
cmd-viewer-toggle = Show or hide document viewer
cmd-viewer-open-file = Open file in viewer
cmd-viewer-toggle-mode = Switch Preview / Raw
cmd-viewer-toggle-wrap = Wrap lines in viewer
cmd-sidebar-toggle = Show or hide sidebar
cmd-sidebar-focus = Focus sidebar
cmd-app-check-updates = Check for updates
palette-title = Command palette
palette-placeholder = Type a command
palette-no-results = No matching commands
palette-edit-shortcuts = Edit shortcuts
keys-search = Search shortcuts
keys-reset-all = Reset all
keys-confirm-title = Assign shortcut
keys-conflict = { $chord } is used by “{ $command }”. Assigning it here removes it there.
keys-shell-warning = { $chord } normally goes to the shell or the running program. Assigning it here takes it away from them.
keys-assign-anyway = Assign anyway
keys-cancel = Cancel
keys-remove = Remove { $chord } from “{ $command }”
keys-none = No shortcut
keys-add-for = Add a shortcut for “{ $command }”
keys-recording = Press keys… (Esc cancels)
keys-add = Add
keys-reset = Reset
close-tab-title = Close this tab?
close-pane-title = Close this pane?
close-running =
    { $count ->
        [one] This command is still running and will be stopped:
       *[other] These { $count } commands are still running and will be stopped:
    }
close-unknown-command = A running program
close-more = …and { $count } more
close-cancel = Cancel
close-tab-confirm = Close tab
close-pane-confirm = Close pane
quit-title = Quit Quorvane?
quit-running =
    { $count ->
        [one] This command is still running and will be stopped:
       *[other] These { $count } commands are still running and will be stopped:
    }
quit-idle = Nothing is running right now.
quit-only-running = Don’t ask again unless something is running
quit-cancel = Cancel
quit-confirm = Quit
blocks-held =
    { $count ->
        [one] 1 command waits for disk space
       *[other] { $count } commands wait for disk space
    }
blocks-held-written = The commands that waited for disk space are recorded.
quit-held =
    { $count ->
        [one] 1 command still waits for disk space to be recorded; quitting now loses its record.
       *[other] { $count } commands still wait for disk space to be recorded; quitting now loses their records.
    }

## Sidebar

sidebar-label = Sessions and agents
sidebar-title = Sessions
sidebar-hide = Hide sidebar
sidebar-sessions-empty = No sessions open.
sidebar-group-agents =
    { $count ->
        [one] 1 agent
       *[other] { $count } agents
    }
sidebar-group-panes =
    { $count ->
        [one] 1 pane
       *[other] { $count } panes
    }
sidebar-resize = Resize sidebar
sidebar-attention-count =
    { $count ->
        [one] 1 needs you
       *[other] { $count } need you
    }
sidebar-status-attention = Needs your attention
sidebar-status-working = Working
sidebar-status-waiting = Waiting
sidebar-status-idle = Idle
sidebar-status-starting = Starting
sidebar-status-failed = Failed to start
sidebar-status-ended = Ended
sidebar-status-exited = Exited with code { $code }
sidebar-unknown-command = A running program
sidebar-rename = Rename “{ $name }”
sidebar-rename-label = New name for “{ $name }”
sidebar-close = Close “{ $name }”
sidebar-fold-chip = Fold
sidebar-open-fold = Open fold { $name }
sidebar-open-fold-hint = Open this fold beside the panes ({ $keys }, or double-click the header)
sidebar-open-fold-hint-unbound = Open this fold beside the panes (double-click the header also opens it)

## App menu

menu-app = Quorvane
menu-file = File
menu-edit = Edit
menu-view = View
menu-window = Window
menu-focus-pane = Focus pane
menu-resize-pane = Resize pane
menu-swap-pane = Swap pane
menu-go-to-tab = Go to tab
menu-about = About Quorvane
menu-services = Services
menu-hide = Hide Quorvane
menu-hide-others = Hide Others
menu-show-all = Show All
menu-quit = Quit Quorvane
menu-undo = Undo
menu-redo = Redo
menu-cut = Cut
menu-copy = Copy
menu-paste = Paste
menu-select-all = Select All
menu-fullscreen = Toggle Full Screen
menu-minimize = Minimize
menu-zoom = Zoom
menu-bring-all-to-front = Bring All to Front
