# Tile overlays drawn over the window.

cmd-overlays-toggle = 隐藏或显示磁贴叠加层
tile-perm-window-overlay = 在终端上方显示动画或小图片（它无法看到终端中的内容，也不会截取你的输入）
