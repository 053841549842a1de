# Tile overlays drawn over the window.

cmd-overlays-toggle = Ocultar o mostrar las superposiciones de teselas
