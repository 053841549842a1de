# The composer’s paste guard.

paste-guard-join = Join into one line
paste-guard-wrapped = This looks like one command broken over several lines, as AI agents show long commands. Join it to run it as one command.
paste-joined-note = Joined into one line · lines: { $count }
paste-joined-keep = Keep the lines
paste-joined-dismiss = Close
paste-risk-rm-root = Deletes files starting from the root or home folder.
paste-risk-pipe-to-shell = Runs a script downloaded from the internet.
paste-risk-sudo = Runs with administrator rights (sudo).
paste-risk-disk-write = Writes directly to a disk or formats it.
paste-risk-chmod-root = Changes the permissions of every file on the system.
paste-risk-fork-bomb = Starts processes until the computer stops responding.
paste-risk-hidden-chars = Contains invisible characters that can hide what really runs.
