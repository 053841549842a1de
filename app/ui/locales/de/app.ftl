# The shell: title bar, welcome, help, status bar, terminal, tabs and panes, settings,
# commands and palette, keyboard shortcuts, close confirmation, sidebar and the app menu.

-brand-name = Quorvane

## Title bar and language

logo-alt = { -brand-name }-Logo
app-tagline = Ihr Terminal, Stück für Stück.
theme-mode-label = Hell oder dunkel
theme-system = System
theme-light = Hell
theme-dark = Dunkel
language-label = Sprache
language-system = Systemstandard
activity-open = Aktivität
help-open = Hilfe
settings-open = Einstellungen

## Welcome

welcome-eyebrow = Ihr Terminal
welcome-title = Willkommen bei { -brand-name }
welcome-body = Kein Terminal ist geöffnet. Starten Sie eines: Ihre Login-Shell, Tabs und geteilte Bereiche stehen bereit.
tile-theme-title = Darstellung
tile-theme-body = Hell, dunkel oder wie Ihr System. Umschalten über die Titelleiste.
tile-language-title = Sprachen
tile-language-body = { $count } Sprachen, darunter Arabisch von rechts nach links.
tile-activity-title = Aktivitätsprotokoll
tile-activity-body = Jede Aktion wird in einer Hash-Kette aufgezeichnet, die Sie jederzeit prüfen können.

## Help

help-close = Hilfe schließen
help-english-only = Dieser Artikel ist vorerst nur auf Englisch verfügbar.

## Status bar and crash screen

status-core-native = Kern verbunden
status-core-preview = Browser-Vorschau
status-schema = Schema v{ $version }
status-version = Version { $version }
app-crash-title = Etwas ist schiefgelaufen
app-crash-body = Quorvane ist beim Zeichnen des Fensters auf einen Fehler gestoßen. Ihre Shells laufen weiter; Neuladen holt sie zurück. Das Kopieren der Details hilft uns, den Fehler zu beheben.
app-crash-copy = Details kopieren
app-crash-reload = Fenster neu laden

## Terminal

terminal-new = Neues Terminal
terminal-label = Terminal
terminal-preview-banner = Browser-Vorschau: eine simulierte Shell. Probieren Sie echo, true, false oder exit; echte Shells laufen in der Desktop-App.
terminal-failed = Die Shell konnte nicht starten: { $reason }
terminal-ended = Die Shell wurde beendet.
terminal-exited = Die Shell wurde mit Code { $code } beendet.
terminal-restart = Neu starten
terminal-close = Bereich schließen
restored-divider = Wiederhergestellt vom { $time }
restored-hint = Dieser Bereich zeigt seine Ausgabe aus der letzten Sitzung. Drücken Sie Enter oder starten Sie ihn, um sein Programm erneut auszuführen.
restored-start = Starten
find-label = Im Terminal suchen
find-placeholder = Suchen
find-match-case = Groß-/Kleinschreibung beachten
find-whole-word = Ganzes Wort
find-regex = Regulärer Ausdruck
find-previous = Vorheriger Treffer
find-next = Nächster Treffer
find-close = Suche schließen
find-results = { $current } von { $total }
find-none = Keine Ergebnisse
find-invalid = Ungültiger regulärer Ausdruck

## Composer

composer-label = Befehlseingabe
composer-placeholder = Befehl eingeben · Enter führt aus · Shift+Enter fügt eine Zeile hinzu · Tab vervollständigt
composer-running = Läuft · Tasten gehen an das Programm
completion-kind-command = Befehl
completion-kind-subcommand = Unterbefehl
completion-kind-option = Option
completion-kind-value = Wert
completion-kind-file = Datei
completion-kind-folder = Ordner
completion-kind-history = Aus dem Verlauf
paste-guard-title = Diese Einfügung prüfen · Zeilen: { $count }
paste-guard-paste = Einfügen
paste-guard-cancel = Abbrechen
attach-list-label =
    { $count ->
        [one] 1 angehängte Datei
       *[other] { $count } angehängte Dateien
    }
attach-open = „{ $name }“ im Betrachter öffnen
attach-remove = „{ $name }“ entfernen

## Document viewer

viewer-title = Dokumentbetrachter
viewer-empty = Kein Dokument geöffnet. Klicken Sie auf einen Dateipfad in einem Terminal, ziehen Sie eine Datei hierher oder öffnen Sie eine.
viewer-open-file = Datei öffnen…
viewer-hide = Betrachter ausblenden
viewer-error = Das Dokument konnte nicht gelesen werden: { $reason }
viewer-loading = Wird geladen…
viewer-unsupported = Diese Art von Datei kann hier nicht angezeigt werden.
viewer-too-large = Diese Datei ist zu groß zum Anzeigen.
viewer-mode = Markdown-Ansicht
viewer-mode-preview = Vorschau
viewer-mode-raw = Quelltext
viewer-format = Textformat
viewer-format-wrap = Zeilen umbrechen
viewer-format-line-numbers = Zeilennummern
viewer-format-readable = Lesbare Breite
viewer-format-size = Textgröße
viewer-format-smaller = Kleinerer Text
viewer-format-larger = Größerer Text
viewer-format-reset = { $size } px, auf Standard zurücksetzen
viewer-tabs = Geöffnete Dokumente
viewer-tab-close = { $name } schließen
viewer-resize = Größe des Betrachters ändern
viewer-remote-image = Externes Bild nicht geladen
viewer-image-missing = Bild nicht gefunden

## Tabs and panes

tabs-label = Terminal-Tabs
tab-new = Neuer Tab
tab-close = Tab schließen
tab-new-with = Neuer Tab mit einem Profil
tab-rename-label = Neuer Name für Tab „{ $name }“
tab-rename-hint = Doppelklicken zum Umbenennen
pane-split-right = Rechts teilen
pane-split-down = Unten teilen
pane-zoom = Bereich vergrößern
pane-unzoom = Bereich wiederherstellen
pane-resize = Bereichsgröße ändern
pane-divider-hint = Ziehen, um die Größe zu ändern. Doppelklicken, um diese Bereiche gleich groß zu machen.
pane-close = Bereich schließen
stack-label = Tabs in diesem Bereich
stack-new = Neuer Tab in diesem Bereich
stack-close = „{ $name }“ schließen
attach-files = Dateien anhängen
profile-default-system = Standard-Shell des Systems
pane-placeholder = Das Terminal startet hier.
block-duration-ms = { $ms } ms
block-duration-s = { $s } s
block-duration-m = { $m } min { $s } s
block-duration-h = { $h } h { $m } min

## Settings

setting-appearance-theme-mosaic = Mosaik
setting-appearance-theme-paper = Papier
setting-appearance-theme-deep-sea = Tiefsee
setting-appearance-theme-ember = Glut
setting-appearance-theme-orchid = Orchidee

## Commands, palette, keyboard shortcuts and close confirmation

cmd-category-tabs = Tabs
cmd-category-panes = Bereiche
cmd-category-terminal = Terminal
cmd-category-app = App
cmd-tab-new = Neuer Tab
cmd-tab-close = Tab schließen
cmd-tab-reopen = Geschlossenen Tab wieder öffnen
cmd-tab-next = Nächster Tab
cmd-tab-prev = Vorheriger Tab
cmd-tab-move-left = Tab nach links verschieben
cmd-tab-move-right = Tab nach rechts verschieben
cmd-tab-rename = Tab umbenennen
cmd-tab-goto = Zu Tab { $n } wechseln
cmd-pane-split-right = Bereich rechts teilen
cmd-pane-split-down = Bereich unten teilen
cmd-pane-close = Bereich schließen
cmd-pane-next = Nächster Bereich
cmd-pane-prev = Vorheriger Bereich
cmd-pane-focus-left = Bereich links fokussieren
cmd-pane-focus-right = Bereich rechts fokussieren
cmd-pane-focus-up = Bereich oben fokussieren
cmd-pane-focus-down = Bereich unten fokussieren
cmd-pane-resize-left = Bereichskante nach links verschieben
cmd-pane-resize-right = Bereichskante nach rechts verschieben
cmd-pane-resize-up = Bereichskante nach oben verschieben
cmd-pane-resize-down = Bereichskante nach unten verschieben
cmd-pane-swap-left = Mit Bereich links tauschen
cmd-pane-swap-right = Mit Bereich rechts tauschen
cmd-pane-swap-up = Mit Bereich oben tauschen
cmd-pane-swap-down = Mit Bereich unten tauschen
cmd-pane-zoom = Bereich vergrößern oder wiederherstellen
cmd-pane-even = Bereiche angleichen
cmd-find-open = Im Bereich suchen
cmd-block-prev = Vorheriger Block
cmd-block-next = Nächster Block
cmd-palette-open = Befehlspalette
cmd-settings-open = Einstellungen
cmd-keyboard-open = Tastenkürzel
cmd-theme-choose = Design wählen…
cmd-theme-next = Nächstes Design
cmd-app-quit = Quorvane beenden
cmd-titlebar-toggle = Titelleiste ein- oder ausblenden
cmd-activity-toggle = Aktivität ein- oder ausblenden
cmd-help-open = Hilfe
cmd-pane-rename = Bereich umbenennen
cmd-pane-stack-new = Neuer Tab im Bereich
cmd-pane-stack-next = Nächster Tab im Bereich
cmd-pane-stack-prev = Vorheriger Tab im Bereich
cmd-pane-unstack = In eigenen Bereich verschieben
cmd-pane-attach = Dateien anhängen…
cmd-attachments-open-folder = Anhangsordner öffnen
cmd-viewer-toggle = Dokumentbetrachter ein- oder ausblenden
cmd-viewer-open-file = Datei im Betrachter öffnen
cmd-viewer-toggle-mode = Zwischen Vorschau und Quelltext wechseln
cmd-viewer-toggle-wrap = Zeilen im Betrachter umbrechen
cmd-sidebar-toggle = Seitenleiste ein- oder ausblenden
cmd-sidebar-focus = Seitenleiste fokussieren
cmd-app-check-updates = Nach Updates suchen
palette-title = Befehlspalette
palette-placeholder = Befehl eingeben
palette-no-results = Keine passenden Befehle
palette-edit-shortcuts = Tastenkürzel bearbeiten
keys-search = Tastenkürzel durchsuchen
keys-reset-all = Alle zurücksetzen
keys-confirm-title = Tastenkürzel zuweisen
keys-conflict = { $chord } wird von „{ $command }“ verwendet. Wenn Sie es hier zuweisen, wird es dort entfernt.
keys-shell-warning = { $chord } geht normalerweise an die Shell oder das laufende Programm. Wenn Sie es hier zuweisen, steht es ihnen nicht mehr zur Verfügung.
keys-assign-anyway = Trotzdem zuweisen
keys-cancel = Abbrechen
keys-remove = { $chord } von „{ $command }“ entfernen
keys-none = Kein Tastenkürzel
keys-add-for = Tastenkürzel für „{ $command }“ hinzufügen
keys-recording = Tasten drücken… (Esc bricht ab)
keys-add = Hinzufügen
keys-reset = Zurücksetzen
close-tab-title = Diesen Tab schließen?
close-pane-title = Diesen Bereich schließen?
close-running =
    { $count ->
        [one] Dieser Befehl läuft noch und wird beendet:
       *[other] Diese { $count } Befehle laufen noch und werden beendet:
    }
close-unknown-command = Ein laufendes Programm
close-more = …und { $count } weitere
close-cancel = Abbrechen
close-tab-confirm = Tab schließen
close-pane-confirm = Bereich schließen
quit-title = Quorvane beenden?
quit-running =
    { $count ->
        [one] Dieser Befehl läuft noch und wird beendet:
       *[other] Diese { $count } Befehle laufen noch und werden beendet:
    }
quit-idle = Gerade läuft nichts.
quit-only-running = Nur noch fragen, wenn etwas läuft
quit-cancel = Abbrechen
quit-confirm = Beenden
blocks-held =
    { $count ->
        [one] 1 Befehl wartet auf Speicherplatz
       *[other] { $count } Befehle warten auf Speicherplatz
    }
blocks-held-written = Die Befehle, die auf Speicherplatz gewartet haben, sind aufgezeichnet.
quit-held =
    { $count ->
        [one] 1 Befehl wartet noch auf Speicherplatz, um aufgezeichnet zu werden; wer jetzt beendet, verliert seine Aufzeichnung.
       *[other] { $count } Befehle warten noch auf Speicherplatz, um aufgezeichnet zu werden; wer jetzt beendet, verliert ihre Aufzeichnungen.
    }

## Sidebar

sidebar-label = Sitzungen und Agenten
sidebar-title = Sitzungen
sidebar-hide = Seitenleiste ausblenden
sidebar-sessions-empty = Keine Sitzungen geöffnet.
sidebar-group-agents =
    { $count ->
        [one] 1 Agent
       *[other] { $count } Agenten
    }
sidebar-group-panes =
    { $count ->
        [one] 1 Bereich
       *[other] { $count } Bereiche
    }
sidebar-resize = Größe der Seitenleiste ändern
sidebar-attention-count =
    { $count ->
        [one] 1 braucht Sie
       *[other] { $count } brauchen Sie
    }
sidebar-status-attention = Braucht Ihre Aufmerksamkeit
sidebar-status-working = Arbeitet
sidebar-status-waiting = Wartet
sidebar-status-idle = Untätig
sidebar-status-starting = Startet
sidebar-status-failed = Start fehlgeschlagen
sidebar-status-ended = Beendet
sidebar-status-exited = Beendet mit Code { $code }
sidebar-unknown-command = Ein laufendes Programm
sidebar-rename = „{ $name }“ umbenennen
sidebar-rename-label = Neuer Name für „{ $name }“
sidebar-close = „{ $name }“ schließen
sidebar-fold-chip = Fold
sidebar-open-fold = Fold { $name } öffnen
sidebar-open-fold-hint = Diesen Fold neben den Bereichen öffnen ({ $keys } oder Doppelklick auf die Kopfzeile)
sidebar-open-fold-hint-unbound = Diesen Fold neben den Bereichen öffnen (auch per Doppelklick auf die Kopfzeile)

## App menu

menu-app = Quorvane
menu-file = Ablage
menu-edit = Bearbeiten
menu-view = Darstellung
menu-window = Fenster
menu-focus-pane = Bereich fokussieren
menu-resize-pane = Bereichsgröße ändern
menu-swap-pane = Bereich tauschen
menu-go-to-tab = Zu Tab wechseln
menu-about = Über Quorvane
menu-services = Dienste
menu-hide = Quorvane ausblenden
menu-hide-others = Andere ausblenden
menu-show-all = Alle einblenden
menu-quit = Quorvane beenden
menu-undo = Widerrufen
menu-redo = Wiederholen
menu-cut = Ausschneiden
menu-copy = Kopieren
menu-paste = Einsetzen
menu-select-all = Alles auswählen
menu-fullscreen = Vollbild ein/aus
menu-minimize = Im Dock ablegen
menu-zoom = Zoomen
menu-bring-all-to-front = Alle nach vorne bringen
