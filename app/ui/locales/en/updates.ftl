# Updates and the memory-tool installation notice.

## The first-run question of how updates arrive

update-onboarding-title = Keep { -brand-name } up to date?
update-onboarding-body = Updates bring fixes and security patches. Choose how they arrive.
update-onboarding-recommended = recommended
update-onboarding-automatic-detail = Installs quietly in the background. The new version starts the next time you open { -brand-name }; nothing running is interrupted.
update-onboarding-notify-detail = Tells you when an update is available, and you choose when to install it.
update-onboarding-off-detail = Never checks. You can still check from the command palette.
update-onboarding-later = You can change this any time in Settings → Updates.
update-onboarding-continue = Continue

## The update item of the status bar

update-available = Update { $version } available
update-install-now = Install
update-installed = Update { $version } is ready and starts the next time you open { -brand-name }
update-ready-on-quit = Update { $version } installs when you quit
update-updated = Updated to { $version }
update-rolled-back = Version { $version } didn’t start properly, so the previous version was restored
update-failed = Couldn’t check for updates
update-failed-download = Couldn’t download the update
update-failed-install = Couldn’t install the update
update-dismiss = Dismiss

## The update card

update-card-available-title = { -brand-name } { $version } is available
update-card-available-body = Install it now? It starts after a restart.
update-card-ready-title = { -brand-name } { $version } is ready
update-card-ready-body = Restart to start using it. Running commands are listed before anything closes.
update-card-restart = Restart now
update-card-later = Later

## The memory-tools notice

memory-tools-installed-title = Memory tools installed
memory-tools-updated-title = Memory tools updated
memory-tools-failed-title = Couldn't update the memory tools
memory-tools-done-body = Agents now get shared memory and the fold tools from this version. Restart any agent sessions that are already running.
memory-tools-failed-body = Agents may lose shared memory and folds until it's fixed: { $reason }. Copy bin/quorvane-memory from the install folder into ~/.local/bin to install them by hand.
memory-tools-ok = OK
