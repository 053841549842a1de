# Reloading and restarting the app, and the restart question.

cmd-app-reload = Reload Quorvane
cmd-app-restart = Restart Quorvane
restart-title = Restart Quorvane?
restart-running =
    { $count ->
        [one] This command is still running and will be stopped:
       *[other] These { $count } commands are still running and will be stopped:
    }
restart-idle = Your tabs, splits and recent output come back after the restart.
restart-confirm = Restart
restart-keep-hint = To keep them running, use Reload Quorvane instead.
