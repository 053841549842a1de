# The shell: title bar, welcome, help, status bar, terminal, tabs and panes, settings,
# commands and palette, keyboard shortcuts, close confirmation, sidebar and the app menu.

-brand-name = Quorvane

## Title bar and language

logo-alt = Logo di { -brand-name }
app-tagline = Il tuo terminale, pezzo per pezzo.
theme-mode-label = Chiaro o scuro
theme-system = Sistema
theme-light = Chiaro
theme-dark = Scuro
language-label = Lingua
language-system = Predefinita di sistema
activity-open = Attività
help-open = Aiuto
settings-open = Impostazioni

## Welcome

welcome-eyebrow = Il tuo terminale
welcome-title = Benvenuto in { -brand-name }
welcome-body = Nessun terminale è aperto. Aprine uno: la tua shell di login, le schede e i riquadri divisi sono pronti.
tile-theme-title = Aspetto
tile-theme-body = Chiaro, scuro o come il tuo sistema. Cambialo dalla barra del titolo.
tile-language-title = Lingue
tile-language-body = { $count } lingue, tra cui l’arabo, che si scrive da destra a sinistra.
tile-activity-title = Registro attività
tile-activity-body = Ogni azione viene registrata in una catena di hash che puoi verificare in qualsiasi momento.

## Help

help-close = Chiudi aiuto
help-english-only = Per ora questo articolo è disponibile solo in inglese.

## Status bar and crash screen

status-core-native = Core connesso
status-core-preview = Anteprima nel browser
status-schema = Schema v{ $version }
status-version = Versione { $version }
app-crash-title = Qualcosa è andato storto
app-crash-body = Quorvane ha incontrato un errore disegnando la finestra. Le tue shell sono ancora in esecuzione; ricaricando le ritrovi. Copiare i dettagli ci aiuta a risolvere il problema.
app-crash-copy = Copia dettagli
app-crash-reload = Ricarica finestra

## Terminal

terminal-new = Nuovo terminale
terminal-label = Terminale
terminal-preview-banner = Anteprima nel browser: una shell simulata. Prova echo, true, false o exit; le shell vere girano nell’app desktop.
terminal-failed = Impossibile avviare la shell: { $reason }
terminal-ended = La shell è terminata.
terminal-exited = La shell è uscita con codice { $code }.
terminal-restart = Riavvia
terminal-close = Chiudi riquadro
restored-divider = Ripristinato da { $time }
restored-hint = Questo riquadro mostra l’output dell’ultima sessione. Premi Invio o avvialo per eseguire di nuovo il suo programma.
restored-start = Avvia
find-label = Trova nel terminale
find-placeholder = Trova
find-match-case = Maiuscole/minuscole
find-whole-word = Parola intera
find-regex = Espressione regolare
find-previous = Risultato precedente
find-next = Risultato successivo
find-close = Chiudi ricerca
find-results = { $current } di { $total }
find-none = Nessun risultato
find-invalid = Espressione regolare non valida

## Composer

composer-label = Inserimento comandi
composer-placeholder = Scrivi un comando · Invio esegue · Maiusc+Invio aggiunge una riga · Tab completa
composer-running = In esecuzione · i tasti vanno al programma
completion-kind-command = Comando
completion-kind-subcommand = Sottocomando
completion-kind-option = Opzione
completion-kind-value = Valore
completion-kind-file = File
completion-kind-folder = Cartella
completion-kind-history = Dalla cronologia
paste-guard-title = Controlla cosa stai incollando · righe: { $count }
paste-guard-paste = Incolla
paste-guard-cancel = Annulla
attach-list-label =
    { $count ->
        [one] 1 file allegato
       *[other] { $count } file allegati
    }
attach-open = Apri “{ $name }” nel visualizzatore
attach-remove = Rimuovi “{ $name }”

## Document viewer

viewer-title = Visualizzatore di documenti
viewer-empty = Nessun documento aperto. Fai clic sul percorso di un file in un terminale, trascina qui un file o aprine uno.
viewer-open-file = Apri file…
viewer-hide = Nascondi visualizzatore
viewer-error = Impossibile leggere il documento: { $reason }
viewer-loading = Caricamento…
viewer-unsupported = Questo tipo di file non può essere mostrato qui.
viewer-too-large = Questo file è troppo grande per essere mostrato.
viewer-mode = Vista Markdown
viewer-mode-preview = Anteprima
viewer-mode-raw = Sorgente
viewer-format = Formato del testo
viewer-format-wrap = A capo automatico
viewer-format-line-numbers = Numeri di riga
viewer-format-readable = Larghezza di lettura
viewer-format-size = Dimensione del testo
viewer-format-smaller = Testo più piccolo
viewer-format-larger = Testo più grande
viewer-format-reset = { $size } px, ripristina il valore predefinito
viewer-tabs = Documenti aperti
viewer-tab-close = Chiudi { $name }
viewer-resize = Ridimensiona visualizzatore
viewer-remote-image = Immagine remota non caricata
viewer-image-missing = Immagine non trovata

## Tabs and panes

tabs-label = Schede del terminale
tab-new = Nuova scheda
tab-close = Chiudi scheda
tab-new-with = Nuova scheda con un profilo
tab-rename-label = Nuovo nome per la scheda “{ $name }”
tab-rename-hint = Fai doppio clic per rinominare
pane-split-right = Dividi a destra
pane-split-down = Dividi in basso
pane-zoom = Ingrandisci riquadro
pane-unzoom = Ripristina riquadro
pane-resize = Ridimensiona riquadri
pane-divider-hint = Trascina per ridimensionare. Fai doppio clic per dare a questi riquadri la stessa dimensione.
pane-close = Chiudi riquadro
stack-label = Schede in questo riquadro
stack-new = Nuova scheda in questo riquadro
stack-close = Chiudi “{ $name }”
attach-files = Allega file
profile-default-system = Shell predefinita di sistema
pane-placeholder = Il terminale parte da qui.
block-duration-ms = { $ms } ms
block-duration-s = { $s } s
block-duration-m = { $m } min { $s } s
block-duration-h = { $h } h { $m } min

## Settings

setting-appearance-theme-mosaic = Mosaico
setting-appearance-theme-paper = Carta
setting-appearance-theme-deep-sea = Abisso
setting-appearance-theme-ember = Brace
setting-appearance-theme-orchid = Orchidea

## Commands, palette, keyboard shortcuts and close confirmation

cmd-category-tabs = Schede
cmd-category-panes = Riquadri
cmd-category-terminal = Terminale
cmd-category-app = App
cmd-tab-new = Nuova scheda
cmd-tab-close = Chiudi scheda
cmd-tab-reopen = Riapri scheda chiusa
cmd-tab-next = Scheda successiva
cmd-tab-prev = Scheda precedente
cmd-tab-move-left = Sposta scheda a sinistra
cmd-tab-move-right = Sposta scheda a destra
cmd-tab-rename = Rinomina scheda
cmd-tab-goto = Vai alla scheda { $n }
cmd-pane-split-right = Dividi riquadro a destra
cmd-pane-split-down = Dividi riquadro in basso
cmd-pane-close = Chiudi riquadro
cmd-pane-next = Riquadro successivo
cmd-pane-prev = Riquadro precedente
cmd-pane-focus-left = Attiva il riquadro a sinistra
cmd-pane-focus-right = Attiva il riquadro a destra
cmd-pane-focus-up = Attiva il riquadro sopra
cmd-pane-focus-down = Attiva il riquadro sotto
cmd-pane-resize-left = Sposta il bordo del riquadro a sinistra
cmd-pane-resize-right = Sposta il bordo del riquadro a destra
cmd-pane-resize-up = Sposta il bordo del riquadro in alto
cmd-pane-resize-down = Sposta il bordo del riquadro in basso
cmd-pane-swap-left = Scambia con il riquadro a sinistra
cmd-pane-swap-right = Scambia con il riquadro a destra
cmd-pane-swap-up = Scambia con il riquadro sopra
cmd-pane-swap-down = Scambia con il riquadro sotto
cmd-pane-zoom = Ingrandisci o ripristina riquadro
cmd-pane-even = Uniforma i riquadri
cmd-find-open = Trova nel riquadro
cmd-block-prev = Blocco precedente
cmd-block-next = Blocco successivo
cmd-palette-open = Tavolozza dei comandi
cmd-settings-open = Impostazioni
cmd-keyboard-open = Scorciatoie da tastiera
cmd-theme-choose = Scegli tema…
cmd-theme-next = Tema successivo
cmd-app-quit = Esci da Quorvane
cmd-titlebar-toggle = Mostra o nascondi la barra del titolo
cmd-activity-toggle = Mostra o nascondi l’attività
cmd-help-open = Aiuto
cmd-pane-rename = Rinomina riquadro
cmd-pane-stack-new = Nuova scheda nel riquadro
cmd-pane-stack-next = Scheda successiva nel riquadro
cmd-pane-stack-prev = Scheda precedente nel riquadro
cmd-pane-unstack = Sposta in un riquadro a sé
cmd-pane-attach = Allega file…
cmd-attachments-open-folder = Apri la cartella degli allegati
cmd-viewer-toggle = Mostra o nascondi il visualizzatore di documenti
cmd-viewer-open-file = Apri file nel visualizzatore
cmd-viewer-toggle-mode = Alterna Anteprima / Sorgente
cmd-viewer-toggle-wrap = A capo automatico nel visualizzatore
cmd-sidebar-toggle = Mostra o nascondi la barra laterale
cmd-sidebar-focus = Attiva la barra laterale
cmd-app-check-updates = Cerca aggiornamenti
palette-title = Tavolozza dei comandi
palette-placeholder = Scrivi un comando
palette-no-results = Nessun comando corrispondente
palette-edit-shortcuts = Modifica scorciatoie
keys-search = Cerca scorciatoie
keys-reset-all = Ripristina tutto
keys-confirm-title = Assegna scorciatoia
keys-conflict = { $chord } è usata da “{ $command }”. Se la assegni qui, viene rimossa da lì.
keys-shell-warning = { $chord } di solito va alla shell o al programma in esecuzione. Se la assegni qui, non arriverà più a loro.
keys-assign-anyway = Assegna comunque
keys-cancel = Annulla
keys-remove = Rimuovi { $chord } da “{ $command }”
keys-none = Nessuna scorciatoia
keys-add-for = Aggiungi una scorciatoia per “{ $command }”
keys-recording = Premi i tasti… (Esc annulla)
keys-add = Aggiungi
keys-reset = Ripristina
close-tab-title = Chiudere questa scheda?
close-pane-title = Chiudere questo riquadro?
close-running =
    { $count ->
        [one] Questo comando è ancora in esecuzione e verrà interrotto:
       *[other] Questi { $count } comandi sono ancora in esecuzione e verranno interrotti:
    }
close-unknown-command = Un programma in esecuzione
close-more = …e altri { $count }
close-cancel = Annulla
close-tab-confirm = Chiudi scheda
close-pane-confirm = Chiudi riquadro
quit-title = Uscire da Quorvane?
quit-running =
    { $count ->
        [one] Questo comando è ancora in esecuzione e verrà interrotto:
       *[other] Questi { $count } comandi sono ancora in esecuzione e verranno interrotti:
    }
quit-idle = Al momento non è in esecuzione niente.
quit-only-running = Non chiedere più, a meno che qualcosa sia in esecuzione
quit-cancel = Annulla
quit-confirm = Esci
blocks-held =
    { $count ->
        [one] 1 comando attende spazio su disco
       *[other] { $count } comandi attendono spazio su disco
    }
blocks-held-written = I comandi che attendevano spazio su disco sono stati registrati.
quit-held =
    { $count ->
        [one] 1 comando attende ancora spazio su disco per essere registrato; uscendo ora la sua registrazione va persa.
       *[other] { $count } comandi attendono ancora spazio su disco per essere registrati; uscendo ora le loro registrazioni vanno perse.
    }

## Sidebar

sidebar-label = Sessioni e agenti
sidebar-title = Sessioni
sidebar-hide = Nascondi barra laterale
sidebar-sessions-empty = Nessuna sessione aperta.
sidebar-group-agents =
    { $count ->
        [one] 1 agente
       *[other] { $count } agenti
    }
sidebar-group-panes =
    { $count ->
        [one] 1 riquadro
       *[other] { $count } riquadri
    }
sidebar-resize = Ridimensiona barra laterale
sidebar-attention-count =
    { $count ->
        [one] 1 ha bisogno di te
       *[other] { $count } hanno bisogno di te
    }
sidebar-status-attention = Richiede la tua attenzione
sidebar-status-working = Al lavoro
sidebar-status-waiting = In attesa
sidebar-status-idle = Inattivo
sidebar-status-starting = Avvio in corso
sidebar-status-failed = Avvio non riuscito
sidebar-status-ended = Terminato
sidebar-status-exited = Uscito con codice { $code }
sidebar-unknown-command = Un programma in esecuzione
sidebar-rename = Rinomina “{ $name }”
sidebar-rename-label = Nuovo nome per “{ $name }”
sidebar-close = Chiudi “{ $name }”
sidebar-fold-chip = Fold
sidebar-open-fold = Apri il fold { $name }
sidebar-open-fold-hint = Apri questo fold accanto ai riquadri ({ $keys }, o doppio clic sull’intestazione)
sidebar-open-fold-hint-unbound = Apri questo fold accanto ai riquadri (anche con un doppio clic sull’intestazione)

## App menu

menu-app = Quorvane
menu-file = File
menu-edit = Modifica
menu-view = Vista
menu-window = Finestra
menu-focus-pane = Attiva riquadro
menu-resize-pane = Ridimensiona riquadro
menu-swap-pane = Scambia riquadro
menu-go-to-tab = Vai alla scheda
menu-about = Informazioni su Quorvane
menu-services = Servizi
menu-hide = Nascondi Quorvane
menu-hide-others = Nascondi altre
menu-show-all = Mostra tutte
menu-quit = Esci da Quorvane
menu-undo = Annulla
menu-redo = Ripeti
menu-cut = Taglia
menu-copy = Copia
menu-paste = Incolla
menu-select-all = Seleziona tutto
menu-fullscreen = Attiva/disattiva modalità a tutto schermo
menu-minimize = Contrai
menu-zoom = Zoom
menu-bring-all-to-front = Porta tutto in primo piano
