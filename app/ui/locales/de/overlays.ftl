# Tile overlays drawn over the window.

cmd-overlays-toggle = Kachel-Overlays aus- oder einblenden
tile-perm-window-overlay = Animationen oder kleine Bilder über Ihrem Terminal zeigen (sieht nicht, was in Ihrem Terminal steht, und fängt keine Eingaben ab)
overlay-layer-label = Kachel-Overlays
overlay-menu-label = Overlay
overlay-menu-hide-tile = { $name } ausblenden
overlay-menu-hide-all = Alle Overlays ausblenden
