# Command blocks drawn over each terminal pane: their status, bar and actions, the banner shown
# when a shell sends no shell-integration marks, and the searchable history panel.

## Block bar

block-status-running = In esecuzione
block-status-ok = Riuscito
block-status-failed = Non riuscito con codice di uscita { $code }
block-status-interrupted = Interrotto
block-status-interactive = Programma interattivo
block-select = Seleziona il blocco di { $command }
block-branch = Branch Git { $branch }
block-copy-output = Copia output
block-copy-command = Copia comando
block-rerun = Esegui di nuovo
block-rerun-refused = Impossibile eseguire di nuovo
block-bookmark = Aggiungi segnalibro
block-unbookmark = Rimuovi segnalibro
block-rename = Rinomina
block-rename-field = Nome di questo blocco
block-toolbar-label = Blocco { $command }
block-label-title = { $label }: { $command }
block-command-unknown = Comando sconosciuto
block-output-omitted = [… { $size } { $unit } di output non conservati …]

## Banner

blocks-unavailable = Questa shell non invia marcatori di integrazione, quindi i suoi comandi non vengono mostrati come blocchi.
blocks-learn-more = Scopri di più
blocks-dismiss = Ignora

## History panel

history-title = Cronologia dei comandi
history-search = Cerca nella cronologia dei comandi
history-count =
    { $count ->
        [one] 1 comando
       *[other] { $count } comandi
    }
history-empty = Nessun comando corrisponde.
history-tag-here = questa cartella
history-tag-shell = cronologia della shell
history-hint = Invio o Tab inserisce, { $run } esegue, Esc chiude.
