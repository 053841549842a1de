# Sounds that tiles play.

tile-perm-sound-play = 짧은 소리 재생(설정 → 모양에서 모든 타일의 소리를 끌 수 있음)
