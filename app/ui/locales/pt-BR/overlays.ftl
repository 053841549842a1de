# Tile overlays drawn over the window.

cmd-overlays-toggle = Ocultar ou mostrar as sobreposições de peças
