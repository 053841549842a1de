# Tile overlays drawn over the window.

cmd-overlays-toggle = 타일 오버레이 숨기기 또는 표시
