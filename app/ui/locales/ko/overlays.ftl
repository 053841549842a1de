# Tile overlays drawn over the window.

cmd-overlays-toggle = 타일 오버레이 숨기기 또는 표시
tile-perm-window-overlay = 터미널 위에 애니메이션이나 작은 그림 표시(터미널의 내용을 보거나 입력을 가로챌 수 없음)
