# Folds: several agents working on one goal in one repository.

cmd-fold-new = Fold: New fold…
cmd-fold-panel = Fold: Show or hide folds
cmd-fold-list = Fold: Show all folds

## The fold panel and the fold notices

fold-panel-title = Folds
fold-panel-new = New fold
fold-panel-close = Close folds
fold-panel-empty = No folds yet. Start one with New fold.
fold-state-draft = Plan not approved
fold-state-active = Active
fold-state-done = Done
fold-state-archived = Ended
fold-view-progress = { $merged } of { $total } tasks merged
fold-list-waiting =
    { $count ->
        [one] 1 needs you
       *[other] { $count } need you
    }
fold-list-open = Open { $fold }
fold-list-open-button = Open
fold-list-ended = Ended ({ $count })
fold-notices = Fold notices
fold-notice-plan = Fold “{ $fold }”: the plan is ready for your approval.
fold-notice-question = Fold “{ $fold }”: { $member } has a question on task { $seq }.
fold-notice-review = Fold “{ $fold }”: task { $seq } is ready to merge.
fold-notice-finish = Fold “{ $fold }” is done: bring its work into your folder.
fold-notice-review-button = Review
fold-notice-dismiss = Dismiss

## The fold view: header, plan and callout

fold-new-loading = Looking for the repository…
fold-view-close = Close fold
fold-view-dock = Dock beside the panes
fold-view-page = Show as a page
fold-view-resize = Resize the fold view
fold-view-all = All folds
fold-view-all-hint = Show every fold, ended ones too
fold-view-progress-label = Tasks merged
fold-view-tasks = Tasks
fold-autopilot-ask = Ask
fold-autopilot-hands-off = Hands-off
fold-autopilot-full = Full
fold-autopilot-ask-what = Agents ask before every action that needs approval.
fold-autopilot-hands-off-what = Agents edit files and run ordinary commands in their worktrees without asking.
fold-autopilot-full-what = Agents run every command without asking, including ones that reach outside their worktrees.
fold-autopilot-chip = Autopilot: { $level }
fold-autopilot-chip-installs = installs allowed
fold-panel-started-from = Started from { $branch }
fold-panel-plan = Plan
fold-panel-no-plan = No plan yet. The lead writes it when it starts.
fold-callout-title = All tasks are merged
fold-callout-body = The combined work is on the fold's integration branch. Bring it into { $base } in your folder, or try it first.
fold-callout-in-title = The work is in your folder
fold-callout-in-body = It was merged into { $base }. Try it from your folder.
fold-action-try = Try it
fold-action-try-first = Try it first
fold-action-approve-plan = Approve plan
fold-action-bring-in = Bring into { $base }
fold-action-end = End fold
fold-end-title = End this fold?
fold-end-body = Agents stop getting work from it and it moves to the ended folds.
fold-end-unmerged =
    { $count ->
        [one] 1 task isn't merged yet: its work stays on its agent's branch.
       *[other] { $count } tasks aren't merged yet: their work stays on the agents' branches.
    }
fold-end-close-panes = Close the fold's panes
fold-confirm-bring-title = Bring the fold's work into { $base }?
fold-confirm-bring-body = Quorvane merges the fold's integration branch into { $base } in your folder. Nothing is built or run.
fold-stats-merged = merged
fold-stats-working = agents working

## The board and the tasks

fold-column-waiting = Waiting on you
fold-column-todo = To do
fold-column-progress = In progress
fold-column-done = Done
fold-status-draft = Draft
fold-status-open = Open
fold-status-working = Working
fold-status-blocked = Has a question
fold-status-review = Ready to merge
fold-status-merged = Merged
fold-status-dropped = Dropped
fold-panel-add-task = Add task
fold-panel-add-task-button = Add
fold-panel-no-tasks = No tasks yet.
fold-task-title = Title
fold-task-body = What should be done (optional)
fold-task-for-label = For
fold-task-anyone = Anyone
fold-task-owner = Taken by { $member }
fold-task-for = Meant for { $member }
fold-task-brief = Brief
fold-task-question = Question
fold-task-summary = Handed in
fold-task-history = History
fold-task-history-earlier =
    { $count ->
        [one] 1 earlier note
       *[other] { $count } earlier notes
    }
fold-task-read = Read in full
fold-reader-back = Back to the board
fold-show-more = Show more
fold-show-less = Show less
fold-note-progress = reported progress:
fold-note-question = asked:
fold-note-answer = answered:
fold-note-changes = asked for changes:
fold-note-summary = summed up:
fold-you = You
fold-send = Send
fold-cancel = Cancel
fold-write-answer = Write your answer
fold-write-changes = What should change?
fold-action-approve = Approve
fold-action-answer = Answer
fold-action-merge = Merge
fold-action-changes = Request changes
fold-action-drop = Drop
fold-action-complete = Mark done
fold-action-complete-hint = Close the task as done when its work is already in the fold
fold-confirm-complete-title = Mark task { $seq } done?
fold-confirm-complete-body = It closes as merged without a merge of its own. Use this when other tasks already brought its work in.
fold-confirm-drop-title = Drop task { $seq }?
fold-confirm-drop-body = Nobody works on it any more. Work already on an agent's branch stays there.
fold-confirm-drop = Drop task
fold-done-approved = Plan approved. Agents can claim tasks now.
fold-done-approved-task = Approved task { $seq }.
fold-done-task-added = Task added.
fold-done-answered = Answered task { $seq }.
fold-done-changes = Sent task { $seq } back with your note.
fold-done-completed = Marked task { $seq } done.
fold-done-dropped = Dropped task { $seq }.
fold-done-merged = Merged task { $seq }.
fold-done-conflict = Task { $seq } conflicts in { $files }. Nothing was merged; ask its owner to merge the integration branch and hand it in again.
fold-done-conflict-sent = Task { $seq } conflicts in { $files }. Nothing was merged; sent it back to { $member } to resolve and hand in again.
fold-done-brought-in = The fold's work is now in { $base } in your folder.
fold-done-bring-conflict = Couldn't bring it in: { $files } changed in your branch too. Nothing was changed.
fold-done-ended = Fold ended. Its branches and worktrees are kept.
fold-done-ended-closed = Fold ended and its panes closed. Its branches and worktrees are kept.

## Members

fold-panel-members = Members
fold-panel-lead = lead
fold-panel-add-member = Add an agent
fold-panel-add-member-pick = Choose…
fold-member-idle = waiting at its prompt
fold-member-busy = working
fold-member-unknown = no report yet
fold-pane-closed = pane closed
fold-pane-stopped = not running
fold-member-on-task = on task { $seq }
fold-member-rename = Rename { $member }
fold-member-rename-label = New name for { $member }
fold-member-rename-save = Save
fold-member-actions = Actions for { $member }
fold-action-open-agent = Open
fold-action-start-agent = Start
fold-action-nudge = Nudge
fold-action-stop-agent = Stop agent
fold-action-remove = Remove
fold-action-message-of = Message { $member }
fold-action-show-pane-of = Show { $member }'s pane
fold-confirm-remove-title = Remove { $member } from the fold?
fold-confirm-remove-body = Work it started goes back to the open tasks, and tasks meant for it become anyone's. Its pane closes. Its copy of the project and its history are kept.
fold-add-agent-confirm = Add another { $agent } to “{ $fold }”? It gets its own copy of the project and a new pane, and starts right away. The lead decides what it works on.
fold-add-agent-button = Add { $agent }
fold-done-member = Added { $member }.
fold-done-removed = Removed { $member } from the fold. Its started work went back to the others.
fold-done-renamed = Renamed to { $member }.
fold-done-started = Started { $member }'s agent again.
fold-done-opened = Opened a pane for { $member } and started its agent.
fold-done-nudged = Nudged { $member }.
fold-done-stopped = Asked { $member } to stop.
fold-done-message = Sent to { $member }.
fold-message-not-running = { $member }'s agent isn't running: start it first, then send the message.
fold-message-placeholder = Tell { $member } something: a hint, a correction, a question…
fold-message-hint = It goes straight to the agent, not into the task list.

## Activity: one sentence per kind of event; $who is empty for your own.

fold-view-activity = Activity
fold-view-no-activity = Nothing has happened yet.
fold-event-create = Started the fold.
fold-event-plan-write = Wrote the plan.
fold-event-plan-approve = Approved the plan.
fold-event-task-create =
    { $you ->
        [yes] Added task { $seq }.
       *[other] Drafted task { $seq }.
    }
fold-event-task-approve = Approved task { $seq }.
fold-event-task-assign = Assigned task { $seq } to { $member }.
fold-event-task-claim = Claimed task { $seq }.
fold-event-task-progress = Reported progress on task { $seq }.
fold-event-task-block = Asked a question on task { $seq }.
fold-event-task-answer = Answered the question on task { $seq }.
fold-event-task-done = Handed in task { $seq }.
fold-event-task-release = Gave task { $seq } back.
fold-event-task-drop = Dropped task { $seq }.
fold-event-task-complete = Marked task { $seq } done.
fold-event-merge = Merged task { $seq }.
fold-event-merge-changes = Asked for changes on task { $seq }.
fold-event-merge-conflict = Merging task { $seq } hit a conflict.
fold-event-member-add = Added { $member } to the fold.
fold-event-member-rename = Renamed { $member }.
fold-event-member-message = Sent { $member } a message.
fold-event-member-remove = Removed { $member } from the fold.
fold-event-bring-in = Brought the fold's work in.
fold-event-bring-in-conflict = Bringing the work in hit a conflict.
fold-event-archive = Ended the fold.
fold-event-other = Updated the fold.
