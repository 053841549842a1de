# Reloading and restarting the app, and the restart question.

cmd-app-reload = Quorvane neu laden
cmd-app-restart = Quorvane neu starten
restart-title = Quorvane neu starten?
restart-running =
    { $count ->
        [one] Dieser Befehl läuft noch und wird beendet:
       *[other] Diese { $count } Befehle laufen noch und werden beendet:
    }
restart-idle = Ihre Tabs, Teilungen und die letzte Ausgabe sind nach dem Neustart wieder da.
restart-confirm = Neu starten
restart-keep-hint = Damit sie weiterlaufen, verwenden Sie stattdessen „Quorvane neu laden“.
