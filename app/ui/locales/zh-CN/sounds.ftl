# Sounds that tiles play.

tile-perm-sound-play = 播放简短的声音（可在“设置 → 外观”中将所有磁贴的声音静音）
