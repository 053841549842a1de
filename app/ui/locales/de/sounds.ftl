# Sounds that tiles play.

tile-perm-sound-play = Kurze Töne abspielen (die Töne aller Kacheln lassen sich unter Einstellungen → Darstellung stummschalten)
