# Folds: several agents working on one goal in one repository.

cmd-fold-new = Fold: Neuer Fold…
cmd-fold-panel = Fold: Folds ein- oder ausblenden
cmd-fold-list = Fold: Alle Folds anzeigen

## The fold panel and the fold notices

fold-panel-title = Folds
fold-panel-new = Neuer Fold
fold-panel-close = Folds schließen
fold-panel-empty = Noch keine Folds. Starten Sie einen mit „Neuer Fold“.
fold-state-draft = Plan nicht freigegeben
fold-state-active = Aktiv
fold-state-done = Fertig
fold-state-archived = Beendet
fold-view-progress = { $merged } von { $total } Aufgaben zusammengeführt
fold-list-waiting =
    { $count ->
        [one] 1 braucht Sie
       *[other] { $count } brauchen Sie
    }
fold-list-open = { $fold } öffnen
fold-list-open-button = Öffnen
fold-list-ended = Beendet ({ $count })
fold-notices = Fold-Hinweise
fold-notice-plan = Fold „{ $fold }“: Der Plan wartet auf Ihre Freigabe.
fold-notice-question = Fold „{ $fold }“: { $member } hat eine Frage zu Aufgabe { $seq }.
fold-notice-review = Fold „{ $fold }“: Aufgabe { $seq } kann zusammengeführt werden.
fold-notice-finish = Fold „{ $fold }“ ist fertig: Holen Sie seine Arbeit in Ihren Ordner.
fold-notice-review-button = Prüfen
fold-notice-dismiss = Schließen

## The fold view: header, plan and callout

fold-new-loading = Repository wird gesucht…
fold-view-close = Fold schließen
fold-view-dock = Neben den Bereichen andocken
fold-view-page = Als Seite anzeigen
fold-view-resize = Größe der Fold-Ansicht ändern
fold-view-all = Alle Folds
fold-view-all-hint = Alle Folds anzeigen, auch beendete
fold-view-progress-label = Zusammengeführte Aufgaben
fold-view-tasks = Aufgaben
fold-autopilot-ask = Fragen
fold-autopilot-hands-off = Freie Hand
fold-autopilot-full = Voll
fold-autopilot-ask-what = Agenten fragen vor jeder Aktion, die eine Freigabe braucht.
fold-autopilot-hands-off-what = Agenten bearbeiten Dateien und führen gewöhnliche Befehle in ihren Worktrees aus, ohne zu fragen.
fold-autopilot-full-what = Agenten führen jeden Befehl aus, ohne zu fragen, auch solche, die über ihre Worktrees hinausreichen.
fold-autopilot-chip = Autopilot: { $level }
fold-autopilot-chip-installs = Installationen erlaubt
fold-panel-started-from = Gestartet von { $branch }
fold-panel-plan = Plan
fold-panel-no-plan = Noch kein Plan. Die Leitung schreibt ihn beim Start.
fold-callout-title = Alle Aufgaben sind zusammengeführt
fold-callout-body = Die gemeinsame Arbeit liegt auf dem Integrations-Branch des Folds. Holen Sie sie in Ihrem Ordner nach { $base } oder probieren Sie sie zuerst aus.
fold-callout-in-title = Die Arbeit ist in Ihrem Ordner
fold-callout-in-body = Sie wurde in { $base } zusammengeführt. Probieren Sie sie in Ihrem Ordner aus.
fold-action-try = Ausprobieren
fold-action-try-first = Zuerst ausprobieren
fold-action-approve-plan = Plan freigeben
fold-action-bring-in = Nach { $base } holen
fold-action-end = Fold beenden
fold-end-title = Diesen Fold beenden?
fold-end-body = Agenten bekommen keine Arbeit mehr daraus, und er wandert zu den beendeten Folds.
fold-end-unmerged =
    { $count ->
        [one] 1 Aufgabe ist noch nicht zusammengeführt: Ihre Arbeit bleibt auf dem Branch ihres Agenten.
       *[other] { $count } Aufgaben sind noch nicht zusammengeführt: Ihre Arbeit bleibt auf den Branches der Agenten.
    }
fold-end-close-panes = Die Bereiche des Folds schließen
fold-confirm-bring-title = Die Arbeit des Folds nach { $base } holen?
fold-confirm-bring-body = Quorvane führt den Integrations-Branch des Folds in Ihrem Ordner mit { $base } zusammen. Nichts wird gebaut oder ausgeführt.
fold-stats-merged = zusammengeführt
fold-stats-working = Agenten arbeiten

## The board and the tasks

fold-column-waiting = Wartet auf Sie
fold-column-todo = Zu erledigen
fold-column-progress = In Arbeit
fold-column-done = Fertig
fold-status-draft = Entwurf
fold-status-open = Offen
fold-status-working = In Arbeit
fold-status-blocked = Hat eine Frage
fold-status-review = Bereit zum Zusammenführen
fold-status-merged = Zusammengeführt
fold-status-dropped = Verworfen
fold-panel-add-task = Aufgabe hinzufügen
fold-panel-add-task-button = Hinzufügen
fold-panel-no-tasks = Noch keine Aufgaben.
fold-task-title = Titel
fold-task-body = Was getan werden soll (optional)
fold-task-for-label = Für
fold-task-anyone = Beliebig
fold-task-owner = Übernommen von { $member }
fold-task-for = Gedacht für { $member }
fold-task-brief = Auftrag
fold-task-question = Frage
fold-task-summary = Abgegeben
fold-task-history = Verlauf
fold-task-history-earlier =
    { $count ->
        [one] 1 frühere Notiz
       *[other] { $count } frühere Notizen
    }
fold-task-read = Vollständig lesen
fold-reader-back = Zurück zum Board
fold-show-more = Mehr anzeigen
fold-show-less = Weniger anzeigen
fold-note-progress = meldete Fortschritt:
fold-note-question = fragte:
fold-note-answer = antwortete:
fold-note-changes = bat um Änderungen:
fold-note-summary = fasste zusammen:
fold-you = Sie
fold-send = Senden
fold-cancel = Abbrechen
fold-write-answer = Ihre Antwort schreiben
fold-write-changes = Was soll sich ändern?
fold-action-approve = Freigeben
fold-action-answer = Antworten
fold-action-merge = Zusammenführen
fold-action-changes = Änderungen anfordern
fold-action-drop = Verwerfen
fold-action-complete = Als erledigt markieren
fold-action-complete-hint = Die Aufgabe als erledigt schließen, wenn ihre Arbeit schon im Fold ist
fold-confirm-complete-title = Aufgabe { $seq } als erledigt markieren?
fold-confirm-complete-body = Sie wird als zusammengeführt geschlossen, ohne eigenes Zusammenführen. Verwenden Sie das, wenn andere Aufgaben ihre Arbeit schon eingebracht haben.
fold-confirm-drop-title = Aufgabe { $seq } verwerfen?
fold-confirm-drop-body = Niemand arbeitet mehr daran. Arbeit, die schon auf dem Branch eines Agenten liegt, bleibt dort.
fold-confirm-drop = Aufgabe verwerfen
fold-done-approved = Plan freigegeben. Agenten können jetzt Aufgaben übernehmen.
fold-done-approved-task = Aufgabe { $seq } freigegeben.
fold-done-task-added = Aufgabe hinzugefügt.
fold-done-answered = Aufgabe { $seq } beantwortet.
fold-done-changes = Aufgabe { $seq } mit Ihrer Notiz zurückgeschickt.
fold-done-completed = Aufgabe { $seq } als erledigt markiert.
fold-done-dropped = Aufgabe { $seq } verworfen.
fold-done-merged = Aufgabe { $seq } zusammengeführt.
fold-done-conflict = Aufgabe { $seq } hat Konflikte in { $files }. Nichts wurde zusammengeführt; bitten Sie den Bearbeiter, den Integrations-Branch einzubinden und die Aufgabe erneut abzugeben.
fold-done-conflict-sent = Aufgabe { $seq } hat Konflikte in { $files }. Nichts wurde zusammengeführt; sie ging an { $member } zurück, um die Konflikte zu lösen und erneut abzugeben.
fold-done-brought-in = Die Arbeit des Folds ist jetzt in { $base } in Ihrem Ordner.
fold-done-bring-conflict = Konnte sie nicht einbringen: { $files } wurde auch in Ihrem Branch geändert. Nichts wurde verändert.
fold-done-ended = Fold beendet. Seine Branches und Worktrees bleiben erhalten.
fold-done-ended-closed = Fold beendet und seine Bereiche geschlossen. Seine Branches und Worktrees bleiben erhalten.

## Members

fold-panel-members = Mitglieder
fold-panel-lead = Leitung
fold-panel-add-member = Agenten hinzufügen
fold-panel-add-member-pick = Auswählen…
fold-member-idle = wartet an seiner Eingabeaufforderung
fold-member-busy = arbeitet
fold-member-unknown = noch keine Meldung
fold-pane-closed = Bereich geschlossen
fold-pane-stopped = läuft nicht
fold-member-on-task = an Aufgabe { $seq }
fold-member-rename = { $member } umbenennen
fold-member-rename-label = Neuer Name für { $member }
fold-member-rename-save = Speichern
fold-member-actions = Aktionen für { $member }
fold-action-open-agent = Öffnen
fold-action-start-agent = Starten
fold-action-nudge = Anstupsen
fold-action-stop-agent = Agent stoppen
fold-action-remove = Entfernen
fold-action-message-of = Nachricht an { $member }
fold-action-show-pane-of = Bereich von { $member } zeigen
fold-confirm-remove-title = { $member } aus dem Fold entfernen?
fold-confirm-remove-body = Begonnene Arbeit geht zurück zu den offenen Aufgaben, und für ihn gedachte Aufgaben stehen allen offen. Sein Bereich wird geschlossen. Seine Kopie des Projekts und sein Verlauf bleiben erhalten.
fold-add-agent-confirm = Einen weiteren { $agent } zu „{ $fold }“ hinzufügen? Er bekommt eine eigene Kopie des Projekts und einen neuen Bereich und startet sofort. Die Leitung entscheidet, woran er arbeitet.
fold-add-agent-button = { $agent } hinzufügen
fold-done-member = { $member } hinzugefügt.
fold-done-removed = { $member } aus dem Fold entfernt. Begonnene Arbeit ging an die anderen zurück.
fold-done-renamed = Umbenannt in { $member }.
fold-done-started = Agent von { $member } erneut gestartet.
fold-done-opened = Bereich für { $member } geöffnet und seinen Agenten gestartet.
fold-done-nudged = { $member } angestupst.
fold-done-stopped = { $member } gebeten, aufzuhören.
fold-done-message = An { $member } gesendet.
fold-message-not-running = Der Agent von { $member } läuft nicht: Starten Sie ihn zuerst und senden Sie dann die Nachricht.
fold-message-placeholder = { $member } etwas mitteilen: einen Hinweis, eine Korrektur, eine Frage…
fold-message-hint = Das geht direkt an den Agenten, nicht in die Aufgabenliste.

## Activity: one sentence per kind of event; $who is empty for your own.

fold-view-activity = Aktivität
fold-view-no-activity = Bisher ist nichts passiert.
fold-event-create = Hat den Fold gestartet.
fold-event-plan-write = Hat den Plan geschrieben.
fold-event-plan-approve = Hat den Plan freigegeben.
fold-event-task-create =
    { $you ->
        [yes] Hat Aufgabe { $seq } hinzugefügt.
       *[other] Hat Aufgabe { $seq } entworfen.
    }
fold-event-task-approve = Hat Aufgabe { $seq } freigegeben.
fold-event-task-assign = Hat Aufgabe { $seq } an { $member } vergeben.
fold-event-task-claim = Hat Aufgabe { $seq } übernommen.
fold-event-task-progress = Hat Fortschritt bei Aufgabe { $seq } gemeldet.
fold-event-task-block = Hat eine Frage zu Aufgabe { $seq } gestellt.
fold-event-task-answer = Hat die Frage zu Aufgabe { $seq } beantwortet.
fold-event-task-done = Hat Aufgabe { $seq } abgegeben.
fold-event-task-release = Hat Aufgabe { $seq } zurückgegeben.
fold-event-task-drop = Hat Aufgabe { $seq } verworfen.
fold-event-task-complete = Hat Aufgabe { $seq } als erledigt markiert.
fold-event-merge = Hat Aufgabe { $seq } zusammengeführt.
fold-event-merge-changes = Hat Änderungen an Aufgabe { $seq } angefordert.
fold-event-merge-conflict = Beim Zusammenführen von Aufgabe { $seq } gab es einen Konflikt.
fold-event-member-add = Hat { $member } zum Fold hinzugefügt.
fold-event-member-rename = Hat { $member } umbenannt.
fold-event-member-message = Hat { $member } eine Nachricht gesendet.
fold-event-member-remove = Hat { $member } aus dem Fold entfernt.
fold-event-bring-in = Hat die Arbeit des Folds eingebracht.
fold-event-bring-in-conflict = Beim Einbringen der Arbeit gab es einen Konflikt.
fold-event-archive = Hat den Fold beendet.
fold-event-other = Hat den Fold aktualisiert.

## New fold dialog

fold-new-title = Neuer Fold
fold-new-intro = Mehrere Agenten-CLIs arbeiten an einem Ziel, jede in ihrem eigenen Git-Worktree. Sie geben den Plan und jedes Zusammenführen frei.
fold-new-goal = Ziel
fold-new-goal-placeholder = Was sollen die Agenten erledigen?
fold-new-name = Name
fold-new-name-placeholder = Optional – wird aus dem Ziel übernommen, wenn leer
fold-new-repo = Repository
fold-new-no-folder = Öffnen Sie einen Bereich in dem Repository, an dem Sie arbeiten möchten, und versuchen Sie es dann erneut.
fold-new-not-repo = { $folder } liegt nicht in einem Git-Repository.
fold-new-no-commits = { $folder } ist ein Git-Repository ohne Commits, es gibt also noch keinen Branch, von dem aus gestartet werden kann.
fold-new-setup-hint = Quorvane kann es für Sie einrichten und einen ersten Commit anlegen.
fold-new-include-files = Die bereits in diesem Ordner liegenden Dateien in den ersten Commit aufnehmen (in .gitignore aufgeführte Dateien bleiben außen vor)
fold-new-init-button = Repository initialisieren
fold-new-first-commit-button = Ersten Commit anlegen
fold-new-preparing = Wird eingerichtet…
fold-new-base = Von Branch starten
fold-new-agents = Agenten
fold-new-agent-missing = nicht installiert
fold-new-agent-another = Einen weiteren { $agent } hinzufügen
fold-new-agent-setup = { $agent } ist noch nicht für Folds eingerichtet und bekommt daher keine Fold-Werkzeuge.
fold-new-agent-wakes = { $agent } kann erst automatisch geweckt werden, wenn seine Weck-Hooks eingerichtet sind.
fold-new-agent-no-wake = { $agent } kann Quorvane nicht melden, wann er untätig ist; wecken Sie ihn mit „Anstupsen“ im Fold-Panel.
fold-new-agent-setup-button = Einrichten
fold-new-memory-missing = Die Gedächtniswerkzeuge von Quorvane sind nicht installiert, daher bekämen Agenten keine Fold-Werkzeuge. Starten Sie Quorvane neu, um sie zu installieren.
fold-new-memory-outdated = Die Gedächtniswerkzeuge von Quorvane sind älter als diese Version von Quorvane. Starten Sie Quorvane neu, um sie zu aktualisieren.
fold-new-lead = Leitung (schreibt den Plan und entwirft Aufgaben)
fold-new-no-lead = Keine Leitung: Ich schreibe die Aufgaben selbst
fold-new-panes-note = Jeder Agent öffnet sich in einem neuen Bereich in einem eigenen Tab. Agenten, die bereits anderswo laufen, bleiben unberührt.
fold-new-create = Fold erstellen
fold-new-creating = Wird erstellt…
fold-form-need-goal = Schreiben Sie ein Ziel.
fold-form-need-member = Wählen Sie mindestens einen Agenten.
fold-form-need-repo = Öffnen Sie zuerst einen Bereich in einem Git-Repository.
fold-form-need-setup = Richten Sie zuerst das Repository ein.
fold-form-need-memory = Aktualisieren Sie zuerst die Gedächtniswerkzeuge von Quorvane.
fold-form-confirm-full = Bestätigen Sie, dass Sie verstehen, was „Voll“ erlaubt.

## Autopilot

fold-autopilot-legend = Autopilot
fold-autopilot-help = Hilfe bei der Auswahl
fold-autopilot-intro = Wie viel die Agenten tun dürfen, ohne Sie vorher zu fragen. Den Plan und jedes Zusammenführen geben Sie weiterhin selbst frei.
fold-autopilot-ask-for = Zum Ausprobieren von Folds und für Projekte, bei denen jeder Befehl zählt.
fold-autopilot-hands-off-for = Für die meiste Arbeit: Agenten machen selbstständig weiter, innerhalb ihrer Kopien des Projekts.
fold-autopilot-full-for = Für Wegwerfprojekte und Rechner, die Sie neu aufsetzen können.
fold-autopilot-installs = Paketinstallationen erlauben
fold-autopilot-installs-hint = Agenten dürfen außerdem die Abhängigkeiten des Projekts mit dessen Paketmanager installieren.
fold-autopilot-full-warning = „Voll“ lässt Agenten jeden Befehl auf diesem Computer ausführen, ohne zu fragen, auch solche, die Dateien löschen oder aufs Netzwerk zugreifen, innerhalb ihrer Worktrees und außerhalb.
fold-autopilot-full-confirm = Ich verstehe, dass Agenten jeden Befehl ausführen können, ohne zu fragen.
fold-autopilot-others = { $agents } fragen weiterhin wie gewohnt: Der Autopilot funktioniert mit Claude Code und Codex.
fold-autopilot-trust = Einmaliger Schritt: Claude Code fragt bei jedem neuen Ordner, ob er ihm vertrauen soll. Vertrauen Sie dem Fold-Ordner von Quorvane ({ $folder }) einmal, dann startet jeder weitere Fold ohne diese Frage.
fold-autopilot-trust-open = Claude Code dort öffnen
fold-autopilot-trust-recheck = Erneut prüfen
fold-autopilot-trust-aside = Wählen Sie im neuen Tab „Yes, I trust this folder“ und geben Sie dann /exit ein.
fold-autopilot-trust-back = Zurück zu „Neuer Fold“

## Trying a fold's result

fold-try-title = { $name } ausprobieren
fold-try-where-fold = Aus der gemeinsamen Arbeit des Folds. Ihr eigener Ordner ändert sich erst, wenn Sie die Arbeit einbringen.
fold-try-where-folder = Aus Ihrem Ordner, wo die Arbeit jetzt liegt.
fold-try-how = „Starten“ öffnet einen neuen Tab und tippt den Befehl unten ein. Dann:
fold-try-how-tile = Quorvane baut die Kachel und zeigt sie direkt in Quorvane; ein Tab ist nicht nötig. Dann:
fold-try-command = Der Tab führt aus:
fold-try-start = Starten
fold-try-open = Tab öffnen
fold-try-show = Bauen und anzeigen
fold-try-install = Bauen und installieren
fold-try-building = { $tile } wird gebaut…
fold-try-tile-1 = Quorvane baut { $tile } aus der Arbeit des Folds und fügt sie nur für diese Sitzung hinzu.
fold-try-tile-2 = Die Einstellungen öffnen sich bei „Kacheln“: Prüfen Sie, was sie verlangt, und schalten Sie sie dort ein.
fold-try-tile-3 = Gefällt sie Ihnen? Holen Sie die Arbeit nach { $base } und installieren Sie sie dann aus Ihrem Ordner.
fold-try-tilein-1 = Quorvane baut { $tile } in Ihrem Ordner.
fold-try-tilein-2 = Sie wird in Ihren Kachelordner kopiert und geladen.
fold-try-tilein-3 = Die Einstellungen öffnen sich bei „Kacheln“: Prüfen Sie, was sie verlangt, und schalten Sie sie dort ein.
fold-try-node-1 = Warten Sie, während die Abhängigkeiten installiert werden und das Projekt startet.
fold-try-node-2 = Öffnen Sie die Adresse, die das Programm ausgibt, meist eine lokale.
fold-try-node-3 = Drücken Sie Ctrl-C im Tab, um es zu beenden.
fold-try-rust-1 = Warten Sie, während Cargo das Projekt baut; der erste Build dauert eine Weile.
fold-try-rust-2 = Das Programm läuft im Tab; öffnen Sie die Adresse, die es ausgibt, falls vorhanden.
fold-try-rust-3 = Drücken Sie Ctrl-C im Tab, um es zu beenden.
fold-try-static-1 = Ein kleiner Webserver startet in { $dir }, nur von diesem Computer aus erreichbar.
fold-try-static-2 = Öffnen Sie http://127.0.0.1:8000 in Ihrem Browser.
fold-try-static-3 = Drücken Sie Ctrl-C im Tab, um den Server zu beenden.
fold-try-unknown-1 = Der Tab öffnet sich in { $dir } und listet seine Dateien auf.
fold-try-unknown-2 = Suchen Sie dort nach einer README oder einem Startskript.
fold-try-unknown-3 = Oder fragen Sie einen der Agenten des Folds, wie man es startet.
fold-done-try = { $command } in einem neuen Tab gestartet.
fold-done-try-none = Einen Tab im Ordner geöffnet und seine Dateien aufgelistet. Quorvane konnte nicht erkennen, wie dieses Projekt gestartet wird.
fold-done-build-failed = { $tile } konnte nicht gebaut werden. Ein neuer Tab führt den Build aus, damit Sie sehen, warum.
fold-done-trial = { $tile } wird für diese Sitzung ausprobiert. Holen Sie die Arbeit nach { $base }, um sie zu installieren.
fold-done-installed = { $tile } installiert.
