# Tile overlays drawn over the window.

cmd-overlays-toggle = Kachel-Overlays aus- oder einblenden
