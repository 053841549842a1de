# The settings sheet: its pages, one label and description per setting, the labels of the
# settings' choices, and the profiles editor.

## Sheet

settings-title = Einstellungen
settings-search = Einstellungen durchsuchen
settings-modified-only = Nur geänderte
settings-reset = Auf Standard zurücksetzen
settings-no-results = Keine Einstellungen passen zu Ihrer Suche.
settings-issues = Einige Einträge in Ihrer Einstellungsdatei wurden ignoriert.
settings-file-unread-at = Die Einstellungsdatei konnte nicht gelesen werden (Zeile { $line }, Spalte { $column }). Die zuletzt gültigen Werte sind in Gebrauch.
settings-file-unread = Die Einstellungsdatei konnte nicht gelesen werden. Die zuletzt gültigen Werte sind in Gebrauch.
settings-file-open = Einstellungen öffnen
settings-file-dismiss = Ausblenden
settings-close = Einstellungen schließen
settings-invalid = Nicht gespeichert: { $reason }
settings-modified = Geändert
settings-category-appearance = Darstellung
settings-category-terminal = Terminal
settings-category-profiles = Profile
settings-category-keyboard = Tastatur
settings-category-updates = Updates
settings-category-tiles = Kacheln
settings-category-lock = Bildschirmsperre

## Appearance

setting-appearance-theme-mode-label = Hell oder dunkel
setting-appearance-theme-mode-description = Hell, dunkel oder wie Ihr Betriebssystem. Gilt für jedes Design.
setting-appearance-theme-label = Design
setting-appearance-theme-description = Die Farben von { -brand-name }. Jedes Design hat eine helle und eine dunkle Variante; die Einstellung „Hell oder dunkel“ bestimmt, welche Sie sehen.
setting-locale-label = Sprache
setting-locale-description = Die Sprache von Menüs und Meldungen. „Systemstandard“ folgt Ihrem Betriebssystem.
setting-appearance-tile-overlays-label = Kachel-Overlays anzeigen
setting-appearance-tile-overlays-description = Kacheln dürfen kleine Animationen über Ihren Bereichen zeichnen, etwa ein Schreibtischhaustier. Sie fangen nie Ihre Eingaben ab und können nicht sehen, was in Ihrem Terminal steht.
setting-appearance-tile-sounds-label = Kachel-Töne abspielen
setting-appearance-tile-sounds-description = Kacheln dürfen kurze Töne abspielen, etwa das Bellen eines Schreibtischhaustiers. Schalten Sie dies aus, um alle Kacheln stummzuschalten.

## Terminal

setting-terminal-font-family-label = Schriftfamilie
setting-terminal-font-family-description = Eine CSS-Schriftliste, etwa "Fira Code", monospace. Leer lassen für den Standard, dieselbe Schrift wie in VS Code.
setting-terminal-font-family-placeholder = Standard: { $font } (wie in VS Code)
setting-terminal-font-size-label = Schriftgröße
setting-terminal-font-size-description = Textgröße im Terminal in Pixeln (8–32).
setting-terminal-line-height-label = Zeilenhöhe
setting-terminal-line-height-description = Abstand zwischen den Zeilen als Vielfaches der Schriftgröße (1–2).
setting-terminal-cursor-style-label = Cursorform
setting-terminal-cursor-style-description = Wie der Textcursor gezeichnet wird.
setting-terminal-cursor-style-bar = Strich
setting-terminal-cursor-style-block = Block
setting-terminal-cursor-style-underline = Unterstrich
setting-terminal-cursor-blink-label = Blinkender Cursor
setting-terminal-cursor-blink-description = Den Cursor blinken lassen. Ausgeschaltet, wenn Ihr System reduzierte Bewegung verlangt.
setting-terminal-scrollback-label = Zeilen im Verlauf
setting-terminal-scrollback-description = Wie viele Zeilen jeder Bereich behält (1.000–100.000).
setting-terminal-restore-sessions-label = Sitzungen wiederherstellen
setting-terminal-restore-sessions-description = Ihre Tabs, Teilungen und die letzte Ausgabe wieder öffnen, wenn { -brand-name } startet. Shells starten neu.
setting-terminal-shell-integration-label = Shell-Integration
setting-terminal-shell-integration-description = { -brand-name } erkennen lassen, wo jede Eingabeaufforderung und jeder Befehl beginnt, damit Befehle zu Blöcken werden. Gilt für neue Terminals.
setting-blocks-max-output-megabytes-label = Maximale Ausgabe pro Block (MB)
setting-blocks-max-output-megabytes-description = Wie viel der Ausgabe jedes Befehls gespeichert wird. Darüber hinaus werden die erste und die jüngste Hälfte behalten.
setting-blocks-highlight-commands-label = Befehle hervorheben
setting-blocks-highlight-commands-description = Jede Eingabeaufforderung und jeden Befehl leicht hinterlegen, damit sich Ihre Eingaben von der Ausgabe abheben.
setting-composer-enabled-label = Befehlseditor
setting-composer-enabled-description = Befehle im Editor von { -brand-name } unter dem Terminal schreiben. Ctrl+Shift+Space schaltet ihn für einen Bereich aus.
setting-composer-paste-guard-label = Einfügungen vor dem Einsetzen prüfen
setting-composer-paste-guard-description = Einfügungen mit mehreren Zeilen oder riskanten Befehlen in einer Vorschau zeigen, bevor sie den Befehlseditor erreichen.
setting-composer-hide-while-running-label = Befehlseditor ausblenden, während ein Befehl läuft
setting-composer-hide-while-running-description = Platz für das Programm schaffen, während ein Befehl läuft; KI-Agenten und Vollbildprogramme bekommen den Platz sofort. Der Befehlseditor kehrt bei der nächsten Eingabeaufforderung zurück.
setting-composer-suggestions-label = Aus dem Verlauf vorschlagen
setting-composer-suggestions-description = Den Rest eines passenden früheren Befehls beim Tippen grau anzeigen. → übernimmt ihn, ⌥→ (Ctrl+→) ein Wort, Esc blendet ihn aus.
setting-composer-tab-accepts-suggestion-label = Tab übernimmt Vorschläge
setting-composer-tab-accepts-suggestion-description = Wenn ein grauer Vorschlag angezeigt wird, übernimmt Tab ihn. Ctrl+Space öffnet weiterhin die Vervollständigungsliste. Ausschalten, um Tab nur für die Vervollständigung zu verwenden.
setting-composer-shell-history-label = Verlauf meiner Shell verwenden
setting-composer-shell-history-description = Auch Befehle aus der eigenen Verlaufsdatei Ihrer Shell (zsh, bash oder fish) vorschlagen. Sie wird nur auf diesem Computer gelesen, nie gespeichert oder irgendwohin gesendet. Verlaufsdateien können Passwörter oder Tokens enthalten, die auf der Befehlszeile eingegeben wurden.
setting-terminal-confirm-close-label = Vor dem Schließen bestätigen
setting-terminal-confirm-close-description = Nachfragen, bevor ein Bereich oder Tab geschlossen wird, in dem noch ein Befehl läuft.
setting-terminal-fold-wakeups-label = Fold-Agenten wecken
setting-terminal-fold-wakeups-description = Wenn ein Agent in einem Fold seinen Zug beendet und neue Arbeit auf ihn wartet, eine kurze Zeile in seinen Bereich tippen, die ihn zum Nachsehen auffordert. Nie in den Bereich, in dem Sie gerade tippen.
setting-app-confirm-quit-label = Vor dem Beenden bestätigen
setting-app-confirm-quit-description = Nachfragen, bevor { -brand-name } beendet wird ({ $keys }, Schließen des Fensters, Alt+F4). Erneutes Drücken des Beenden-Kürzels während der Nachfrage beendet sofort.
setting-app-confirm-quit-description-unbound = Nachfragen, bevor { -brand-name } beendet wird (Schließen des Fensters, Alt+F4). Erneutes Drücken des Beenden-Kürzels während der Nachfrage beendet sofort.
setting-app-confirm-quit-always = Immer
setting-app-confirm-quit-running = Nur während Befehle laufen
setting-app-confirm-quit-never = Nie

## Profiles and keyboard

setting-terminal-default-profile-label = Standardprofil
setting-terminal-default-profile-description = Das Profil, mit dem neue Tabs starten.
setting-terminal-profiles-label = Profile
setting-terminal-profiles-description = Benannte Arten, ein Terminal zu starten.
setting-keyboard-bindings-label = Tastenkürzel
setting-keyboard-bindings-description = Ihre eigenen Tastenkürzel für Befehle. Ändern Sie sie auf der Seite „Tastatur“.
profiles-empty = Noch keine Profile. Ohne Profil starten neue Tabs die Standard-Shell Ihres Systems.
profile-add = Profil hinzufügen
profile-edit = Bearbeiten
profile-remove = Entfernen
profile-save = Profil speichern
profile-cancel = Abbrechen
profile-name = Name
profile-shell = Shell
profile-args = Argumente, eines pro Zeile
profile-cwd = Startordner
profile-env = Umgebung, ein NAME=value pro Zeile
profile-error-name = Geben Sie einen Namen ein.
profile-error-shell = Geben Sie eine Shell ein.
profile-error-env = Zeile { $line } hat nicht die Form NAME=value.

## Updates

setting-updates-mode-label = Updates
setting-updates-mode-description = Wie { -brand-name } aktuell bleibt. „Automatisch“ installiert Updates unauffällig, und die neue Version startet, wenn Sie { -brand-name } das nächste Mal öffnen. Laufende Terminals werden nie neu gestartet.
setting-updates-mode-automatic = Automatisch
setting-updates-mode-notify = Benachrichtigen
setting-updates-mode-off = Aus
setting-updates-channel-label = Update-Kanal
setting-updates-channel-description = Stabil erhält getestete Versionen. Beta erhält neue Funktionen früher und kann Ecken und Kanten haben.
setting-updates-channel-stable = Stabil
setting-updates-channel-beta = Beta
