# Sounds that tiles play.

tile-perm-sound-play = Tocar sons curtos (você pode silenciar os sons de todas as peças em Configurações → Aparência)
