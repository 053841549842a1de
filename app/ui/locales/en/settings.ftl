# The settings sheet: its pages, one label and description per setting, the labels of the
# settings' choices, and the profiles editor.

## Sheet

settings-title = Settings
settings-search = Search settings
settings-modified-only = Modified only
settings-reset = Reset to default
settings-no-results = No settings match your search.
settings-issues = Some entries in your settings file were ignored.
settings-file-unread-at = The settings file could not be read (line { $line }, column { $column }). The last good values are in use.
settings-file-unread = The settings file could not be read. The last good values are in use.
settings-file-open = Open settings
settings-file-dismiss = Dismiss
settings-close = Close settings
settings-invalid = Not saved: { $reason }
settings-modified = Modified
settings-category-appearance = Appearance
settings-category-terminal = Terminal
settings-category-profiles = Profiles
settings-category-keyboard = Keyboard
settings-category-updates = Updates
settings-category-tiles = Tiles
settings-category-lock = Screen lock

## Appearance

setting-appearance-theme-mode-label = Light or dark
setting-appearance-theme-mode-description = Light, dark, or follow your operating system. Applies to every theme.
setting-appearance-theme-label = Theme
setting-appearance-theme-description = The colours of { -brand-name }. Every theme has a light and a dark look; the Light or dark setting picks which one you see.
setting-locale-label = Language
setting-locale-description = The language of menus and messages. System default follows your operating system.
setting-appearance-tile-overlays-label = Show tile overlays
setting-appearance-tile-overlays-description = Let tiles draw small animations above your panes, such as a desk pet. They never take your typing and can't see what's in your terminal.
setting-appearance-tile-sounds-label = Play tile sounds
setting-appearance-tile-sounds-description = Let tiles play short sounds, such as a desk pet's bark. Turn this off to mute every tile.

## Terminal

setting-terminal-font-family-label = Font family
setting-terminal-font-family-description = A CSS font list, such as "Fira Code", monospace. Leave empty for the default, the same font VS Code uses.
setting-terminal-font-family-placeholder = Default: { $font } (as in VS Code)
setting-terminal-font-size-label = Font size
setting-terminal-font-size-description = Text size in the terminal, in pixels (8–32).
setting-terminal-line-height-label = Line height
setting-terminal-line-height-description = Space between rows, as a multiple of the font size (1–2).
setting-terminal-cursor-style-label = Cursor shape
setting-terminal-cursor-style-description = How the text cursor is drawn.
setting-terminal-cursor-style-bar = Bar
setting-terminal-cursor-style-block = Block
setting-terminal-cursor-style-underline = Underline
setting-terminal-cursor-blink-label = Blinking cursor
setting-terminal-cursor-blink-description = Blink the cursor. Turned off when your system asks for reduced motion.
setting-terminal-scrollback-label = Scrollback lines
setting-terminal-scrollback-description = How many lines each pane keeps (1,000–100,000).
setting-terminal-restore-sessions-label = Restore sessions
setting-terminal-restore-sessions-description = Reopen your tabs, splits and recent output when { -brand-name } starts. Shells start fresh.
setting-terminal-shell-integration-label = Shell integration
setting-terminal-shell-integration-description = Let { -brand-name } see where each prompt and command starts, so commands become Blocks. Applies to new terminals.
setting-blocks-max-output-megabytes-label = Maximum output per Block (MB)
setting-blocks-max-output-megabytes-description = How much of each command's output is saved. Beyond this, the first and most recent halves are kept.
setting-blocks-highlight-commands-label = Highlight commands
setting-blocks-highlight-commands-description = Give each prompt and command a light band, so what you typed stands out from the output.
setting-composer-enabled-label = Composer
setting-composer-enabled-description = Write commands in { -brand-name }'s editor below the terminal. Ctrl+Shift+Space switches it off for one pane.
setting-composer-paste-guard-label = Check pastes before inserting
setting-composer-paste-guard-description = Preview pastes with several lines or risky commands before they reach the Composer.
setting-composer-hide-while-running-label = Hide Composer while a command runs
setting-composer-hide-while-running-description = Make room for the program while a command runs; AI agents and full-screen programs get the space at once. The Composer returns at the next prompt.
setting-composer-suggestions-label = Suggest from history
setting-composer-suggestions-description = Show the rest of a matching earlier command in grey as you type. → takes it, ⌥→ (Ctrl+→) one word, Esc hides it.
setting-composer-tab-accepts-suggestion-label = Tab accepts suggestions
setting-composer-tab-accepts-suggestion-description = When a grey suggestion shows, Tab takes it. Ctrl+Space still opens the completion list. Switch off to keep Tab for completion only.
setting-composer-shell-history-label = Use my shell's history
setting-composer-shell-history-description = Also suggest commands from your shell's own history file (zsh, bash or fish). It is read on this computer only, never stored or sent anywhere. History files can contain passwords or tokens typed on the command line.
setting-terminal-confirm-close-label = Confirm before closing
setting-terminal-confirm-close-description = Ask before closing a pane or tab while a command is still running in it.
setting-terminal-fold-wakeups-label = Wake fold agents
setting-terminal-fold-wakeups-description = When an agent in a fold finishes its turn and new work is waiting for it, type a short line into its pane telling it to look. Never into the pane you are typing in.
setting-app-confirm-quit-label = Confirm before quitting
setting-app-confirm-quit-description = Ask before { -brand-name } quits ({ $keys }, closing the window, Alt+F4). Pressing the quit shortcut again while asked quits at once.
setting-app-confirm-quit-description-unbound = Ask before { -brand-name } quits (closing the window, Alt+F4). Pressing the quit shortcut again while asked quits at once.
setting-app-confirm-quit-always = Always
setting-app-confirm-quit-running = Only while commands are running
setting-app-confirm-quit-never = Never

## Profiles and keyboard

setting-terminal-default-profile-label = Default profile
setting-terminal-default-profile-description = The profile new tabs start with.
setting-terminal-profiles-label = Profiles
setting-terminal-profiles-description = Named ways to start a terminal.
setting-keyboard-bindings-label = Keyboard shortcuts
setting-keyboard-bindings-description = Your own shortcuts for commands. Change them on the Keyboard page.
profiles-empty = No profiles yet. Without one, new tabs start your system's default shell.
profile-add = Add profile
profile-edit = Edit
profile-remove = Remove
profile-save = Save profile
profile-cancel = Cancel
profile-name = Name
profile-shell = Shell
profile-args = Arguments, one per line
profile-cwd = Starting folder
profile-env = Environment, one NAME=value per line
profile-error-name = Enter a name.
profile-error-shell = Enter a shell.
profile-error-env = Line { $line } is not NAME=value.

## Updates

setting-updates-mode-label = Updates
setting-updates-mode-description = How { -brand-name } stays up to date. Automatic installs updates quietly, and the new version starts the next time you open { -brand-name }. Running terminals are never restarted.
setting-updates-mode-automatic = Automatic
setting-updates-mode-notify = Notify me
setting-updates-mode-off = Off
setting-updates-channel-label = Update channel
setting-updates-channel-description = Stable gets tested releases. Beta gets new features earlier and may have rough edges.
setting-updates-channel-stable = Stable
setting-updates-channel-beta = Beta
