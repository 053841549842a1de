# Tile overlays drawn over the window.

cmd-overlays-toggle = Hide or show tile overlays
tile-perm-window-overlay = Show animations or small pictures on top of your terminal (it can't see what's in your terminal or take your typing)
overlay-layer-label = Tile overlays
overlay-menu-label = Overlay
overlay-menu-hide-tile = Hide { $name }
overlay-menu-hide-all = Hide all overlays
