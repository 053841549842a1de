# Tile overlays drawn over the window.

cmd-overlays-toggle = Nascondi o mostra le sovrapposizioni delle tessere
tile-perm-window-overlay = Mostrare animazioni o piccole immagini sopra il terminale (senza vedere cosa contiene né intercettare ciò che scrivi)
