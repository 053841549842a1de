# Sounds that tiles play.

tile-perm-sound-play = Riprodurre brevi suoni (puoi silenziare i suoni di tutte le tessere in Impostazioni → Aspetto)
