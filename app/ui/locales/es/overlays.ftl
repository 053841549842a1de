# Tile overlays drawn over the window.

cmd-overlays-toggle = Ocultar o mostrar las superposiciones de teselas
tile-perm-window-overlay = Mostrar animaciones o pequeñas imágenes sobre tu terminal (no puede ver lo que hay en él ni capturar lo que escribes)
