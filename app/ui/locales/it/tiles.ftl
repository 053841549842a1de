# Tiles: extensions, their consent and their panel.

cmd-category-tiles = Tessere

## Permissions a tile asks for, on the consent sheet.

tile-perm-window-curtain = Coprire Quorvane con una tenda per la privacy
tile-perm-window-protect = Escludere Quorvane da condivisioni dello schermo, registrazioni e screenshot
tile-perm-unavailable = { $permission } (richiede una versione più recente di Quorvane)

## The curtain a tile draws over the window, and tile notices.

tiles-curtain-label = { -brand-name } è nascosto
tiles-curtain-default = { -brand-name } è nascosto. Fai clic o premi un tasto qualsiasi per tornare.
tiles-curtain-by = Nascosto da { $name }
tiles-notices = Avvisi delle tessere
tiles-notice-dismiss = Ignora
tiles-pending =
    { $count ->
        [one] Una tessera aspetta il tuo consenso.
       *[other] { $count } tessere aspettano il tuo consenso.
    }
tiles-pending-review = Rivedi
