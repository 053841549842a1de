# Reloading and restarting the app, and the restart question.

cmd-app-reload = Ricarica Quorvane
cmd-app-restart = Riavvia Quorvane
restart-title = Riavviare Quorvane?
restart-running =
    { $count ->
        [one] Questo comando è ancora in esecuzione e verrà interrotto:
       *[other] Questi { $count } comandi sono ancora in esecuzione e verranno interrotti:
    }
restart-idle = Schede, divisioni e output recente tornano dopo il riavvio.
restart-confirm = Riavvia
restart-keep-hint = Per mantenerli in esecuzione, usa invece Ricarica Quorvane.
