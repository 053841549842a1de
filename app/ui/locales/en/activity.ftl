# The activity drawer: the newest audit events, the check of their hash chain and the export of
# the log to a JSON Lines file.

activity-title = Activity
activity-close = Close activity
activity-empty = No activity yet.
activity-verify = Verify integrity
activity-verified =
    { $count ->
        [one] Chain intact · { $count } event
       *[other] Chain intact · { $count } events
    }
activity-broken = Chain broken at event { $seq }
activity-verify-failed = The chain could not be verified: { $reason }
activity-preview-note = Browser preview: events are kept in memory only and are not hash-chained.

actor-user = You
actor-system = { -brand-name }
actor-tile = Tile
actor-agent = Agent

activity-export = Export…
activity-export-busy = Exporting…
activity-exported =
    { $count ->
        [one] Saved { $count } event to { $name }
       *[other] Saved { $count } events to { $name }
    }
activity-exported-broken = Saved to { $name }, but the chain is broken at event { $seq }
activity-export-failed = Export failed: { $reason }
