# Command blocks drawn over each terminal pane: their status, bar and actions, the banner shown
# when a shell sends no shell-integration marks, and the searchable history panel.

## Block bar

block-status-running = En ejecución
block-status-ok = Correcto
block-status-failed = Falló con el código de salida { $code }
block-status-interrupted = Interrumpido
block-status-interactive = Programa interactivo
block-select = Seleccionar el bloque de { $command }
block-branch = Rama de Git { $branch }
block-copy-output = Copiar salida
block-copy-command = Copiar comando
block-rerun = Volver a ejecutar
block-rerun-refused = No se pudo volver a ejecutar
block-bookmark = Añadir marcador
block-unbookmark = Quitar marcador
block-rename = Cambiar nombre
block-rename-field = Nombre de este bloque
block-toolbar-label = Bloque { $command }
block-label-title = { $label }: { $command }
block-command-unknown = Comando desconocido
block-output-omitted = [… { $size } { $unit } de salida no conservados …]

## Banner

blocks-unavailable = Este shell no envía marcas de integración, así que sus comandos no se muestran como bloques.
blocks-learn-more = Más información
blocks-dismiss = Descartar

## History panel

history-title = Historial de comandos
history-search = Buscar en el historial de comandos
history-count =
    { $count ->
        [one] 1 comando
       *[other] { $count } comandos
    }
history-empty = Ningún comando coincide.
history-tag-here = esta carpeta
history-tag-shell = historial del shell
history-hint = Intro o Tab inserta, { $run } ejecuta, Escape cierra.
