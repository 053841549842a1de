# Tile overlays drawn over the window.

cmd-overlays-toggle = Hide or show tile overlays
