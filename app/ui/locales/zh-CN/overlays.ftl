# Tile overlays drawn over the window.

cmd-overlays-toggle = 隐藏或显示磁贴叠加层
