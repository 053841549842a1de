# Tile overlays drawn over the window.

cmd-overlays-toggle = タイルのオーバーレイを非表示または表示
tile-perm-window-overlay = ターミナルの上にアニメーションや小さな画像を表示する (ターミナルの内容を見たり、入力を奪ったりすることはできません)
