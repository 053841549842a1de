# Updates and the memory-tool installation notice.

memory-tools-installed-title = Memory tools installed
memory-tools-updated-title = Memory tools updated
memory-tools-failed-title = Couldn't update the memory tools
memory-tools-done-body = Agents now get shared memory and the fold tools from this version. Restart any agent sessions that are already running.
memory-tools-failed-body = Agents may lose shared memory and folds until it's fixed: { $reason }. Copy bin/quorvane-memory from the install folder into ~/.local/bin to install them by hand.
memory-tools-ok = OK
