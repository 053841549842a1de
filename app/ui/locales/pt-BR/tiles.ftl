# Tiles: extensions, their consent and their panel.

cmd-category-tiles = Peças

## Permissions a tile asks for, on the consent sheet.

tile-perm-window-curtain = Cobrir o Quorvane com uma cortina de privacidade
tile-perm-window-protect = Deixar o Quorvane fora do compartilhamento de tela, de gravações e de capturas de tela
tile-perm-unavailable = { $permission } (requer uma versão mais recente do Quorvane)

## The curtain a tile draws over the window, and tile notices.

tiles-curtain-label = O { -brand-name } está oculto
tiles-curtain-default = O { -brand-name } está oculto. Clique ou pressione qualquer tecla para voltar.
tiles-curtain-by = Ocultado por { $name }
tiles-notices = Avisos das peças
tiles-notice-dismiss = Dispensar
tiles-pending =
    { $count ->
        [one] Uma peça está esperando a sua aprovação.
       *[other] { $count } peças estão esperando a sua aprovação.
    }
tiles-pending-review = Revisar
