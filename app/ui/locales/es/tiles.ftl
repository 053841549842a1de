# Tiles: extensions, their consent and their panel.

cmd-category-tiles = Teselas

## Permissions a tile asks for, on the consent sheet.

tile-perm-window-curtain = Cubrir Quorvane con una cortina de privacidad
tile-perm-window-protect = Excluir Quorvane de las pantallas compartidas, las grabaciones y las capturas de pantalla
tile-perm-unavailable = { $permission } (requiere una versión más reciente de Quorvane)

## The curtain a tile draws over the window, and tile notices.

tiles-curtain-label = { -brand-name } está oculto
tiles-curtain-default = { -brand-name } está oculto. Haz clic o pulsa cualquier tecla para volver.
tiles-curtain-by = Ocultado por { $name }
tiles-notices = Avisos de teselas
tiles-notice-dismiss = Descartar
tiles-pending =
    { $count ->
        [one] Una tesela espera tu aprobación.
       *[other] { $count } teselas esperan tu aprobación.
    }
tiles-pending-review = Revisar
