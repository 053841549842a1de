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

## New fold dialog

fold-new-title = Nuovo fold
fold-new-intro = Più CLI di agenti lavorano a un unico obiettivo, ognuna nel proprio worktree Git. Sei tu ad approvare il piano e ogni unione.
fold-new-goal = Obiettivo
fold-new-goal-placeholder = Che cosa devono portare a termine gli agenti?
fold-new-name = Nome
fold-new-name-placeholder = Facoltativo: se lo lasci vuoto, viene preso dall’obiettivo
fold-new-repo = Repository
fold-new-no-folder = Apri un riquadro nel repository su cui vuoi lavorare, poi riprova.
fold-new-not-repo = { $folder } non si trova in un repository Git.
fold-new-no-commits = { $folder } è un repository Git ancora senza commit, quindi non c’è un branch da cui partire.
fold-new-setup-hint = Quorvane può prepararlo per te e fare un primo commit.
fold-new-include-files = Metti nel primo commit i file già presenti in questa cartella (i file elencati in .gitignore vengono esclusi)
fold-new-init-button = Inizializza repository
fold-new-first-commit-button = Fai il primo commit
fold-new-preparing = Preparazione…
fold-new-base = Parti dal branch
fold-new-agents = Agenti
fold-new-agent-missing = non installato
fold-new-agent-another = Aggiungi un altro { $agent }
fold-new-agent-setup = { $agent } non è ancora configurato per i fold, quindi non riceverà gli strumenti dei fold.
fold-new-agent-wakes = { $agent } non può essere risvegliato automaticamente finché i suoi hook di risveglio non sono configurati.
fold-new-agent-no-wake = { $agent } non può avvisare Quorvane quando è inattivo; usa Sollecita nel pannello dei fold per risvegliarlo.
fold-new-agent-setup-button = Configura
fold-new-memory-missing = Gli strumenti di memoria di Quorvane non sono installati, quindi gli agenti non avrebbero gli strumenti dei fold. Riavvia Quorvane per installarli.
fold-new-memory-outdated = Gli strumenti di memoria di Quorvane sono più vecchi di questa versione di Quorvane. Riavvia Quorvane per aggiornarli.
fold-new-lead = Capofila (scrive il piano e abbozza le attività)
fold-new-no-lead = Nessun capofila: scrivo io le attività
fold-new-panes-note = Ogni agente si apre in un nuovo riquadro nella propria scheda. Gli agenti già in esecuzione altrove non vengono toccati.
fold-new-create = Crea fold
fold-new-creating = Creazione…
fold-form-need-goal = Scrivi un obiettivo.
fold-form-need-member = Scegli almeno un agente.
fold-form-need-repo = Prima apri un riquadro in un repository Git.
fold-form-need-setup = Prima prepara il repository.
fold-form-need-memory = Prima aggiorna gli strumenti di memoria di Quorvane.
fold-form-confirm-full = Conferma di aver capito che cosa consente Completo.

## Autopilot

fold-autopilot-legend = Pilota automatico
fold-autopilot-help = Aiutami a scegliere
fold-autopilot-intro = Quanto possono fare gli agenti senza chiederti prima. Il piano e ogni unione li approvi comunque tu.
fold-autopilot-ask-for = Per provare i fold e per i progetti in cui ogni comando conta.
fold-autopilot-hands-off-for = Per la maggior parte del lavoro: gli agenti vanno avanti da soli nelle loro copie del progetto.
fold-autopilot-full-for = Per progetti usa e getta e macchine che puoi reinstallare.
fold-autopilot-installs = Consenti l’installazione di pacchetti
fold-autopilot-installs-hint = Gli agenti possono anche installare le dipendenze del progetto con il suo gestore di pacchetti.
fold-autopilot-full-warning = Completo consente agli agenti di eseguire qualsiasi comando su questo computer senza chiedere, compresi quelli che eliminano file o accedono alla rete, dentro e fuori dai loro worktree.
fold-autopilot-full-confirm = Ho capito che gli agenti possono eseguire qualsiasi comando senza chiedere.
fold-autopilot-others = { $agents } continueranno a chiedere come al solito: il pilota automatico funziona con Claude Code e Codex.
fold-autopilot-trust = Passaggio da fare una volta sola: Claude Code chiede se fidarsi di ogni nuova cartella. Concedi una volta la fiducia alla cartella dei fold di Quorvane ({ $folder }) e tutti i fold successivi partiranno senza quella domanda.
fold-autopilot-trust-open = Apri Claude Code lì
fold-autopilot-trust-recheck = Controlla di nuovo
fold-autopilot-trust-aside = Nella nuova scheda scegli “Yes, I trust this folder”, poi digita /exit.
fold-autopilot-trust-back = Torna a Nuovo fold

## Trying a fold's result

fold-try-title = Prova { $name }
fold-try-where-fold = Dal lavoro combinato del fold. La tua cartella non cambia finché non porti dentro il lavoro.
fold-try-where-folder = Dalla tua cartella, dove ora si trova il lavoro.
fold-try-how = Avvia apre una nuova scheda e digita il comando qui sotto. Poi:
fold-try-how-tile = Quorvane compila la tessera e la mostra direttamente in Quorvane; non serve nessuna scheda. Poi:
fold-try-command = La scheda eseguirà:
fold-try-start = Avvia
fold-try-open = Apri la scheda
fold-try-show = Compila e mostra
fold-try-install = Compila e installa
fold-try-building = Compilazione di { $tile }…
fold-try-tile-1 = Quorvane compila { $tile } dal lavoro del fold e la aggiunge solo per questa sessione.
fold-try-tile-2 = Le Impostazioni si aprono su Tessere: controlla che cosa chiede e attivala lì.
fold-try-tile-3 = Ti piace? Porta il lavoro in { $base }, poi installala dalla tua cartella.
fold-try-tilein-1 = Quorvane compila { $tile } nella tua cartella.
fold-try-tilein-2 = Viene copiata nella tua cartella delle tessere e caricata.
fold-try-tilein-3 = Le Impostazioni si aprono su Tessere: controlla che cosa chiede e attivala lì.
fold-try-node-1 = Attendi mentre si installano le dipendenze e il progetto si avvia.
fold-try-node-2 = Apri l’indirizzo che il programma stampa, di solito uno locale.
fold-try-node-3 = Premi Ctrl-C nella scheda per fermarlo.
fold-try-rust-1 = Attendi mentre Cargo compila il progetto; la prima compilazione richiede un po’ di tempo.
fold-try-rust-2 = Il programma gira nella scheda; apri l’indirizzo che stampa, se ce n’è uno.
fold-try-rust-3 = Premi Ctrl-C nella scheda per fermarlo.
fold-try-static-1 = Si avvia un piccolo server web in { $dir }, raggiungibile solo da questo computer.
fold-try-static-2 = Apri http://127.0.0.1:8000 nel browser.
fold-try-static-3 = Premi Ctrl-C nella scheda per fermare il server.
fold-try-unknown-1 = La scheda si apre in { $dir } ed elenca i suoi file.
fold-try-unknown-2 = Cerca lì un README o uno script di avvio.
fold-try-unknown-3 = Oppure chiedi a uno degli agenti del fold come avviarlo.
fold-done-try = Avviato { $command } in una nuova scheda.
fold-done-try-none = Aperta una scheda nella cartella ed elencati i suoi file. Quorvane non è riuscito a capire come avviare questo progetto.
fold-done-build-failed = Impossibile compilare { $tile }. Una nuova scheda esegue la compilazione così puoi vedere il perché.
fold-done-trial = Stai provando { $tile } per questa sessione. Porta il lavoro in { $base } per installarla.
fold-done-installed = { $tile } installata.
