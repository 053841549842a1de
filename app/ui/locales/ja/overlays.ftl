# Tile overlays drawn over the window.

cmd-overlays-toggle = タイルのオーバーレイを非表示または表示
