# Tile overlays drawn over the window.

cmd-overlays-toggle = Nascondi o mostra le sovrapposizioni delle tessere
