# Sounds that tiles play.

tile-perm-sound-play = Play short sounds (you can mute every tile's sounds in Settings → Appearance)
