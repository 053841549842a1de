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
