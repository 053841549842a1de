# Sounds that tiles play.
