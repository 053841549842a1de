# Tile overlays drawn over the window.

cmd-overlays-toggle = Скрыть или показать наложения плиток
tile-perm-window-overlay = Показывать анимации или небольшие картинки поверх терминала (не видя его содержимого и не перехватывая ввод)
