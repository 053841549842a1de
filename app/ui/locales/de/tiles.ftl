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
