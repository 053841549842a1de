# Tile overlays drawn over the window.

cmd-overlays-toggle = Kachel-Overlays aus- oder einblenden
tile-perm-window-overlay = Animationen oder kleine Bilder über Ihrem Terminal zeigen (sieht nicht, was in Ihrem Terminal steht, und fängt keine Eingaben ab)
