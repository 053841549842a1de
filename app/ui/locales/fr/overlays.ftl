# Tile overlays drawn over the window.

cmd-overlays-toggle = Masquer ou afficher les superpositions des tuiles
