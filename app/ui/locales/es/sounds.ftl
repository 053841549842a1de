# Sounds that tiles play.

tile-perm-sound-play = Reproducir sonidos cortos (puedes silenciar los sonidos de todas las teselas en Configuración → Apariencia)
