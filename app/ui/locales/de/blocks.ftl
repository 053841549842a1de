# Command blocks drawn over each terminal pane: their status, bar and actions, the banner shown
# when a shell sends no shell-integration marks, and the searchable history panel.

## Block bar

block-status-running = Läuft
block-status-ok = Erfolgreich
block-status-failed = Fehlgeschlagen mit Exit-Code { $code }
block-status-interrupted = Abgebrochen
block-status-interactive = Interaktives Programm
block-select = Block von { $command } auswählen
block-branch = Git-Branch { $branch }
block-copy-output = Ausgabe kopieren
block-copy-command = Befehl kopieren
block-rerun = Erneut ausführen
block-rerun-refused = Konnte nicht erneut ausgeführt werden
block-bookmark = Lesezeichen setzen
block-unbookmark = Lesezeichen entfernen
block-rename = Umbenennen
block-rename-field = Name dieses Blocks
block-toolbar-label = Block { $command }
block-label-title = { $label }: { $command }
block-command-unknown = Unbekannter Befehl
block-output-omitted = [… { $size } { $unit } Ausgabe nicht behalten …]

## Banner

blocks-unavailable = Diese Shell sendet keine Shell-Integrationsmarken, daher werden ihre Befehle nicht als Blöcke angezeigt.
blocks-learn-more = Mehr erfahren
blocks-dismiss = Schließen

## History panel

history-title = Befehlsverlauf
history-search = Befehlsverlauf durchsuchen
history-count =
    { $count ->
        [one] 1 Befehl
       *[other] { $count } Befehle
    }
history-empty = Kein Befehl passt.
history-tag-here = dieser Ordner
history-tag-shell = Shell-Verlauf
history-hint = Enter oder Tab fügt ein, { $run } führt aus, Escape schließt.
