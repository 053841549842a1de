# Updates and the memory-tool installation notice.

## The first-run question of how updates arrive

update-onboarding-title = { -brand-name } aktuell halten?
update-onboarding-body = Updates bringen Fehlerbehebungen und Sicherheitskorrekturen. Wählen Sie, wie sie ankommen.
update-onboarding-recommended = empfohlen
update-onboarding-automatic-detail = Wird unauffällig im Hintergrund installiert. Die neue Version startet, wenn Sie { -brand-name } das nächste Mal öffnen; nichts Laufendes wird unterbrochen.
update-onboarding-notify-detail = Informiert Sie, wenn ein Update verfügbar ist, und Sie entscheiden, wann es installiert wird.
update-onboarding-off-detail = Sucht nie nach Updates. Sie können trotzdem über die Befehlspalette danach suchen.
update-onboarding-later = Sie können das jederzeit unter Einstellungen → Updates ändern.
update-onboarding-continue = Weiter

## The update item of the status bar

update-available = Update { $version } verfügbar
update-install-now = Installieren
update-installed = Update { $version } ist bereit und startet, wenn Sie { -brand-name } das nächste Mal öffnen
update-ready-on-quit = Update { $version } wird beim Beenden installiert
update-updated = Aktualisiert auf { $version }
update-rolled-back = Version { $version } ist nicht richtig gestartet, daher wurde die vorherige Version wiederhergestellt
update-failed = Suche nach Updates fehlgeschlagen
update-failed-download = Das Update konnte nicht heruntergeladen werden
update-failed-install = Das Update konnte nicht installiert werden
update-dismiss = Schließen

## The update card

update-card-available-title = { -brand-name } { $version } ist verfügbar
update-card-available-body = Jetzt installieren? Es startet nach einem Neustart.
update-card-ready-title = { -brand-name } { $version } ist bereit
update-card-ready-body = Starten Sie neu, um es zu verwenden. Laufende Befehle werden aufgelistet, bevor etwas geschlossen wird.
update-card-restart = Jetzt neu starten
update-card-later = Später

## The memory-tools notice

memory-tools-installed-title = Gedächtnis-Werkzeuge installiert
memory-tools-updated-title = Gedächtnis-Werkzeuge aktualisiert
memory-tools-failed-title = Die Gedächtnis-Werkzeuge konnten nicht aktualisiert werden
memory-tools-done-body = Agenten erhalten jetzt gemeinsames Gedächtnis und die Fold-Werkzeuge dieser Version. Starten Sie bereits laufende Agentensitzungen neu.
memory-tools-failed-body = Agenten verlieren möglicherweise gemeinsames Gedächtnis und Folds, bis das behoben ist: { $reason }. Kopieren Sie bin/quorvane-memory aus dem Installationsordner nach ~/.local/bin, um sie von Hand zu installieren.
memory-tools-ok = OK
