# Folds: several agents working on one goal in one repository.

cmd-fold-new = Fold: Nuovo fold…
cmd-fold-panel = Fold: Mostra o nascondi i fold
cmd-fold-list = Fold: Mostra tutti i fold

## The fold panel and the fold notices

fold-panel-title = Fold
fold-panel-new = Nuovo fold
fold-panel-close = Chiudi i fold
fold-panel-empty = Ancora nessun fold. Iniziane uno con Nuovo fold.
fold-state-draft = Piano non approvato
fold-state-active = Attivo
fold-state-done = Completato
fold-state-archived = Chiuso
fold-view-progress = { $merged } di { $total } attività unite
fold-list-waiting =
    { $count ->
        [one] 1 ha bisogno di te
       *[other] { $count } hanno bisogno di te
    }
fold-list-open = Apri { $fold }
fold-list-open-button = Apri
fold-list-ended = Chiusi ({ $count })
fold-notices = Avvisi dei fold
fold-notice-plan = Fold “{ $fold }”: il piano aspetta la tua approvazione.
fold-notice-question = Fold “{ $fold }”: { $member } ha una domanda sull’attività { $seq }.
fold-notice-review = Fold “{ $fold }”: l’attività { $seq } è pronta per l’unione.
fold-notice-finish = Il fold “{ $fold }” è completato: porta il suo lavoro nella tua cartella.
fold-notice-review-button = Rivedi
fold-notice-dismiss = Ignora

## The fold view: header, plan and callout

fold-new-loading = Ricerca del repository…
fold-view-close = Chiudi fold
fold-view-dock = Aggancia accanto ai riquadri
fold-view-page = Mostra come pagina
fold-view-resize = Ridimensiona la vista del fold
fold-view-all = Tutti i fold
fold-view-all-hint = Mostra tutti i fold, anche quelli chiusi
fold-view-progress-label = Attività unite
fold-view-tasks = Attività
fold-autopilot-ask = Chiedi
fold-autopilot-hands-off = Mani libere
fold-autopilot-full = Completo
fold-autopilot-ask-what = Gli agenti chiedono prima di ogni azione che richiede approvazione.
fold-autopilot-hands-off-what = Gli agenti modificano file ed eseguono comandi ordinari nei loro worktree senza chiedere.
fold-autopilot-full-what = Gli agenti eseguono qualsiasi comando senza chiedere, anche quelli che escono dai loro worktree.
fold-autopilot-chip = Pilota automatico: { $level }
fold-autopilot-chip-installs = installazioni consentite
fold-panel-started-from = Avviato da { $branch }
fold-panel-plan = Piano
fold-panel-no-plan = Ancora nessun piano. Il capofila lo scrive quando parte.
fold-callout-title = Tutte le attività sono unite
fold-callout-body = Il lavoro combinato è sul branch di integrazione del fold. Portalo in { $base } nella tua cartella, oppure provalo prima.
fold-callout-in-title = Il lavoro è nella tua cartella
fold-callout-in-body = È stato unito in { $base }. Provalo dalla tua cartella.
fold-action-try = Prova
fold-action-try-first = Prova prima
fold-action-approve-plan = Approva il piano
fold-action-bring-in = Porta in { $base }
fold-action-end = Chiudi il fold
fold-end-title = Chiudere questo fold?
fold-end-body = Gli agenti smettono di ricevere lavoro da questo fold, che passa tra i fold chiusi.
fold-end-unmerged =
    { $count ->
        [one] 1 attività non è ancora unita: il suo lavoro resta sul branch del suo agente.
       *[other] { $count } attività non sono ancora unite: il loro lavoro resta sui branch degli agenti.
    }
fold-end-close-panes = Chiudi i riquadri del fold
fold-confirm-bring-title = Portare il lavoro del fold in { $base }?
fold-confirm-bring-body = Quorvane unisce il branch di integrazione del fold in { $base } nella tua cartella. Niente viene compilato o eseguito.
fold-stats-merged = unite
fold-stats-working = agenti al lavoro

## The board and the tasks

fold-column-waiting = In attesa di te
fold-column-todo = Da fare
fold-column-progress = In corso
fold-column-done = Fatto
fold-status-draft = Bozza
fold-status-open = Aperta
fold-status-working = In corso
fold-status-blocked = Ha una domanda
fold-status-review = Pronta per l’unione
fold-status-merged = Unita
fold-status-dropped = Scartata
fold-panel-add-task = Aggiungi attività
fold-panel-add-task-button = Aggiungi
fold-panel-no-tasks = Ancora nessuna attività.
fold-task-title = Titolo
fold-task-body = Cosa va fatto (facoltativo)
fold-task-for-label = Per
fold-task-anyone = Chiunque
fold-task-owner = Presa da { $member }
fold-task-for = Destinata a { $member }
fold-task-brief = Consegna
fold-task-question = Domanda
fold-task-summary = Consegnato
fold-task-history = Cronologia
fold-task-history-earlier =
    { $count ->
        [one] 1 nota precedente
       *[other] { $count } note precedenti
    }
fold-task-read = Leggi tutto
fold-reader-back = Torna alla bacheca
fold-show-more = Mostra di più
fold-show-less = Mostra di meno
fold-note-progress = ha segnalato progressi:
fold-note-question = ha chiesto:
fold-note-answer = ha risposto:
fold-note-changes = ha chiesto modifiche:
fold-note-summary = ha riassunto:
fold-you = Tu
fold-send = Invia
fold-cancel = Annulla
fold-write-answer = Scrivi la tua risposta
fold-write-changes = Cosa dovrebbe cambiare?
fold-action-approve = Approva
fold-action-answer = Rispondi
fold-action-merge = Unisci
fold-action-changes = Chiedi modifiche
fold-action-drop = Scarta
fold-action-complete = Segna come fatta
fold-action-complete-hint = Chiudi l’attività come fatta quando il suo lavoro è già nel fold
fold-confirm-complete-title = Segnare l’attività { $seq } come fatta?
fold-confirm-complete-body = Viene chiusa come unita senza un’unione propria. Usalo quando altre attività hanno già portato dentro il suo lavoro.
fold-confirm-drop-title = Scartare l’attività { $seq }?
fold-confirm-drop-body = Nessuno ci lavorerà più. Il lavoro già sul branch di un agente resta lì.
fold-confirm-drop = Scarta attività
fold-done-approved = Piano approvato. Ora gli agenti possono prendere le attività.
fold-done-approved-task = Attività { $seq } approvata.
fold-done-task-added = Attività aggiunta.
fold-done-answered = Risposta inviata per l’attività { $seq }.
fold-done-changes = Attività { $seq } rimandata indietro con la tua nota.
fold-done-completed = Attività { $seq } segnata come fatta.
fold-done-dropped = Attività { $seq } scartata.
fold-done-merged = Attività { $seq } unita.
fold-done-conflict = L’attività { $seq } è in conflitto in { $files }. Non è stato unito niente; chiedi a chi la segue di unire il branch di integrazione e consegnarla di nuovo.
fold-done-conflict-sent = L’attività { $seq } è in conflitto in { $files }. Non è stato unito niente; è stata rimandata a { $member } per risolvere e consegnarla di nuovo.
fold-done-brought-in = Il lavoro del fold ora è in { $base } nella tua cartella.
fold-done-bring-conflict = Impossibile portarlo dentro: { $files } è cambiato anche nel tuo branch. Non è stato modificato niente.
fold-done-ended = Fold chiuso. I suoi branch e worktree sono conservati.
fold-done-ended-closed = Fold chiuso e riquadri chiusi. I suoi branch e worktree sono conservati.

## Members

fold-panel-members = Membri
fold-panel-lead = capofila
fold-panel-add-member = Aggiungi un agente
fold-panel-add-member-pick = Scegli…
fold-member-idle = in attesa al prompt
fold-member-busy = al lavoro
fold-member-unknown = ancora nessun resoconto
fold-pane-closed = riquadro chiuso
fold-pane-stopped = non in esecuzione
fold-member-on-task = sull’attività { $seq }
fold-member-rename = Rinomina { $member }
fold-member-rename-label = Nuovo nome per { $member }
fold-member-rename-save = Salva
fold-member-actions = Azioni per { $member }
fold-action-open-agent = Apri
fold-action-start-agent = Avvia
fold-action-nudge = Sollecita
fold-action-stop-agent = Ferma agente
fold-action-remove = Rimuovi
fold-action-message-of = Scrivi a { $member }
fold-action-show-pane-of = Mostra il riquadro di { $member }
fold-confirm-remove-title = Rimuovere { $member } dal fold?
fold-confirm-remove-body = Il lavoro che ha iniziato torna tra le attività aperte, e le attività destinate a lui diventano di chiunque. Il suo riquadro si chiude. La sua copia del progetto e la sua cronologia sono conservate.
fold-add-agent-confirm = Aggiungere un altro { $agent } a “{ $fold }”? Riceve una sua copia del progetto e un nuovo riquadro, e parte subito. Il capofila decide su cosa lavora.
fold-add-agent-button = Aggiungi { $agent }
fold-done-member = { $member } aggiunto.
fold-done-removed = { $member } rimosso dal fold. Il lavoro iniziato è tornato agli altri.
fold-done-renamed = Rinominato in { $member }.
fold-done-started = Agente di { $member } riavviato.
fold-done-opened = Aperto un riquadro per { $member } e avviato il suo agente.
fold-done-nudged = { $member } sollecitato.
fold-done-stopped = Chiesto a { $member } di fermarsi.
fold-done-message = Inviato a { $member }.
fold-message-not-running = L’agente di { $member } non è in esecuzione: avvialo prima, poi invia il messaggio.
fold-message-placeholder = Di’ qualcosa a { $member }: un suggerimento, una correzione, una domanda…
fold-message-hint = Va direttamente all’agente, non nell’elenco delle attività.

## Activity: one sentence per kind of event; $who is empty for your own.

fold-view-activity = Attività
fold-view-no-activity = Non è ancora successo niente.
fold-event-create = Ha avviato il fold.
fold-event-plan-write = Ha scritto il piano.
fold-event-plan-approve = Ha approvato il piano.
fold-event-task-create =
    { $you ->
        [yes] Ha aggiunto l’attività { $seq }.
       *[other] Ha abbozzato l’attività { $seq }.
    }
fold-event-task-approve = Ha approvato l’attività { $seq }.
fold-event-task-assign = Ha assegnato l’attività { $seq } a { $member }.
fold-event-task-claim = Ha preso l’attività { $seq }.
fold-event-task-progress = Ha segnalato progressi sull’attività { $seq }.
fold-event-task-block = Ha fatto una domanda sull’attività { $seq }.
fold-event-task-answer = Ha risposto alla domanda sull’attività { $seq }.
fold-event-task-done = Ha consegnato l’attività { $seq }.
fold-event-task-release = Ha restituito l’attività { $seq }.
fold-event-task-drop = Ha scartato l’attività { $seq }.
fold-event-task-complete = Ha segnato l’attività { $seq } come fatta.
fold-event-merge = Ha unito l’attività { $seq }.
fold-event-merge-changes = Ha chiesto modifiche all’attività { $seq }.
fold-event-merge-conflict = L’unione dell’attività { $seq } ha incontrato un conflitto.
fold-event-member-add = Ha aggiunto { $member } al fold.
fold-event-member-rename = Ha rinominato { $member }.
fold-event-member-message = Ha inviato un messaggio a { $member }.
fold-event-member-remove = Ha rimosso { $member } dal fold.
fold-event-bring-in = Ha portato dentro il lavoro del fold.
fold-event-bring-in-conflict = Portare dentro il lavoro ha incontrato un conflitto.
fold-event-archive = Ha chiuso il fold.
fold-event-other = Ha aggiornato il fold.
