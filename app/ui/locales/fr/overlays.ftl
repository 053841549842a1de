# Tile overlays drawn over the window.

cmd-overlays-toggle = Masquer ou afficher les superpositions des tuiles
tile-perm-window-overlay = Afficher des animations ou de petites images au-dessus de votre terminal (sans voir son contenu ni prendre votre saisie)
