# Tile overlays drawn over the window.

cmd-overlays-toggle = Скрыть или показать наложения плиток
