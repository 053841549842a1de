# Tiles: extensions, their consent and their panel.

cmd-category-tiles = Tuiles

## Permissions a tile asks for, on the consent sheet.

tile-perm-window-curtain = Couvrir Quorvane d’un rideau de confidentialité
tile-perm-window-protect = Exclure Quorvane du partage d’écran, des enregistrements et des captures d’écran
tile-perm-unavailable = { $permission } (nécessite une version plus récente de Quorvane)

## The curtain a tile draws over the window, and tile notices.

tiles-curtain-label = { -brand-name } est masqué
tiles-curtain-default = { -brand-name } est masqué. Cliquez ou appuyez sur une touche pour revenir.
tiles-curtain-by = Masqué par { $name }
tiles-notices = Notifications des tuiles
tiles-notice-dismiss = Ignorer
tiles-pending =
    { $count ->
        [one] Une tuile attend votre accord.
       *[other] { $count } tuiles attendent votre accord.
    }
tiles-pending-review = Examiner
