# Sounds that tiles play.

tile-perm-sound-play = Jouer de courts sons (vous pouvez couper les sons de toutes les tuiles dans Paramètres → Apparence)
