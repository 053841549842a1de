# Tile overlays drawn over the window.

cmd-overlays-toggle = Ocultar ou mostrar as sobreposições de peças
tile-perm-window-overlay = Mostrar animações ou pequenas imagens sobre o seu terminal (sem ver o que há nele nem capturar o que você digita)
