# Tiles: extensions, their consent and their panel.

cmd-category-tiles = Kacheln

## Permissions a tile asks for, on the consent sheet.

tile-perm-window-curtain = Quorvane mit einem Sichtschutz abdecken
tile-perm-window-protect = Quorvane bei Bildschirmfreigaben, Aufnahmen und Bildschirmfotos aussparen
tile-perm-unavailable = { $permission } (erfordert eine neuere Version von Quorvane)

## The curtain a tile draws over the window, and tile notices.

tiles-curtain-label = { -brand-name } ist verborgen
tiles-curtain-default = { -brand-name } ist verborgen. Klicken oder eine beliebige Taste drücken, um zurückzukehren.
tiles-curtain-by = Verborgen von { $name }
tiles-notices = Kachel-Hinweise
tiles-notice-dismiss = Schließen
tiles-pending =
    { $count ->
        [one] Eine Kachel wartet auf Ihre Zustimmung.
       *[other] { $count } Kacheln warten auf Ihre Zustimmung.
    }
tiles-pending-review = Prüfen

## The tiles panel in Settings.

tiles-intro = Kacheln erweitern { -brand-name } um Funktionen. Eingebaute Kacheln kommen mit der App; eigene Kacheln gehören in den Kachelordner.
tiles-open-folder = Kachelordner öffnen
tiles-reload = Kacheln neu laden
tiles-empty = Keine Kacheln gefunden.
tiles-source-bundled = Eingebaut
tiles-source-local = Lokal
tiles-source-trial = Zum Ausprobieren
tiles-trial-note = Aus einem Fold ausprobiert: nicht installiert und verschwindet, wenn { -brand-name } neu startet.
tiles-stop-trying = Ausprobieren beenden
tiles-status-ready = Ein
tiles-status-running = Ein, läuft gerade
tiles-status-off = Aus
tiles-status-consent = Wartet auf Ihre Zustimmung, bevor sie laufen kann
tiles-status-removed = Entfernt – stellen Sie sie wieder her, um sie erneut zu nutzen
tiles-status-error = Konnte nicht geladen werden: { $reason }
tiles-enabled = { $name } ein oder aus
tiles-review = Prüfen und erlauben…
tiles-remove = Entfernen
tiles-restore = Wiederherstellen
tiles-permissions = Berechtigungen
tiles-no-permissions = Diese Kachel verlangt keine Berechtigungen.
tiles-log = Protokoll ({ $count })
tiles-setting-number = Geben Sie eine Zahl von 0 oder größer ein.

## The consent sheet.

tiles-consent-title = { $name } erlauben?
tiles-consent-intro = { $name } ({ $id }, Version { $version }) ist eine Kachel aus Ihrem Kachelordner. Erlauben Sie sie nur, wenn Sie ihrer Herkunft vertrauen.
tiles-consent-adds = Sie fügt hinzu
tiles-consent-command = Einen Befehl: { $title }
tiles-consent-setting = Eine Einstellung: { $description }
tiles-consent-listens = Sie wird benachrichtigt bei: { $event }
tiles-consent-asks = Sie möchte
tiles-consent-nothing = Sie fügt nichts hinzu und verlangt nichts.
tiles-consent-allow = Erlauben
tiles-consent-cancel = Nicht jetzt

## What a tile is told about, on the consent sheet.

tile-event-app-ready = Start von { -brand-name }
tile-event-window-focused = Wechsel von { -brand-name } in den Vordergrund
tile-event-window-blurred = Ihrem Wechsel zu einer anderen App
tile-event-user-idle = Ihrer Abwesenheit von der Tastatur
tile-event-user-active = Ihrer Rückkehr
tile-event-setting-changed = Änderungen an ihren eigenen Einstellungen
tile-event-curtain-dismissed = Schließen ihres Sichtschutzes
tile-event-overlay-pointer = Ihren Klicks und Ziehbewegungen auf ihren Bildern
tile-event-overlay-layout = Änderungen an Größe und Position Ihrer Bereiche
tile-event-overlay-hidden = Ausblenden ihrer Bilder
