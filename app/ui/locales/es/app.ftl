# The shell: title bar, welcome, help, status bar, terminal, tabs and panes, settings,
# commands and palette, keyboard shortcuts, close confirmation, sidebar and the app menu.

-brand-name = Quorvane

## Title bar and language

logo-alt = Logotipo de { -brand-name }
app-tagline = Tu terminal, pieza a pieza.
theme-mode-label = Claro u oscuro
theme-system = Sistema
theme-light = Claro
theme-dark = Oscuro
language-label = Idioma
language-system = Predeterminado del sistema
activity-open = Actividad
help-open = Ayuda
settings-open = Configuración

## Welcome

welcome-eyebrow = Tu terminal
welcome-title = Te damos la bienvenida a { -brand-name }
welcome-body = No hay ningún terminal abierto. Abre uno: tu shell de inicio de sesión, las pestañas y los paneles divididos están listos.
tile-theme-title = Apariencia
tile-theme-body = Claro, oscuro o como tu sistema. Cámbialo desde la barra de título.
tile-language-title = Idiomas
tile-language-body = { $count } idiomas, incluido el árabe, que se escribe de derecha a izquierda.
tile-activity-title = Registro de actividad
tile-activity-body = Cada acción queda registrada en una cadena de hash que puedes verificar en cualquier momento.

## Help

help-close = Cerrar ayuda
help-english-only = Por ahora, este artículo solo está disponible en inglés.

## Status bar and crash screen

status-core-native = Núcleo conectado
status-core-preview = Vista previa en el navegador
status-schema = Esquema v{ $version }
status-version = Versión { $version }
app-crash-title = Algo salió mal
app-crash-body = Quorvane encontró un error al dibujar la ventana. Tus shells siguen en ejecución; al recargar vuelven. Copiar los detalles nos ayuda a corregirlo.
app-crash-copy = Copiar detalles
app-crash-reload = Recargar ventana

## Terminal

terminal-new = Nuevo terminal
terminal-label = Terminal
terminal-preview-banner = Vista previa en el navegador: un shell simulado. Prueba echo, true, false o exit; los shells reales se ejecutan en la aplicación de escritorio.
terminal-failed = No se pudo iniciar el shell: { $reason }
terminal-ended = El shell ha terminado.
terminal-exited = El shell terminó con el código { $code }.
terminal-restart = Reiniciar
terminal-close = Cerrar panel
restored-divider = Restaurado de { $time }
restored-hint = Este panel muestra su salida de la última sesión. Pulsa Intro o inícialo para volver a ejecutar su programa.
restored-start = Iniciar
find-label = Buscar en el terminal
find-placeholder = Buscar
find-match-case = Distinguir mayúsculas
find-whole-word = Palabra completa
find-regex = Expresión regular
find-previous = Coincidencia anterior
find-next = Coincidencia siguiente
find-close = Cerrar búsqueda
find-results = { $current } de { $total }
find-none = Sin resultados
find-invalid = Expresión regular no válida

## Composer

composer-label = Entrada de comandos
composer-placeholder = Escribe un comando · Intro lo ejecuta · Mayús+Intro añade una línea · Tab completa
composer-running = En ejecución · las teclas van al programa
completion-kind-command = Comando
completion-kind-subcommand = Subcomando
completion-kind-option = Opción
completion-kind-value = Valor
completion-kind-file = Archivo
completion-kind-folder = Carpeta
completion-kind-history = Del historial
paste-guard-title = Revisa lo que vas a pegar · líneas: { $count }
paste-guard-paste = Pegar
paste-guard-cancel = Cancelar
attach-list-label =
    { $count ->
        [one] 1 archivo adjunto
       *[other] { $count } archivos adjuntos
    }
attach-open = Abrir «{ $name }» en el visor
attach-remove = Quitar «{ $name }»

## Document viewer

viewer-title = Visor de documentos
viewer-empty = No hay ningún documento abierto. Haz clic en la ruta de un archivo en un terminal, suelta un archivo aquí o abre uno.
viewer-open-file = Abrir archivo…
viewer-hide = Ocultar visor
viewer-error = No se pudo leer el documento: { $reason }
viewer-loading = Cargando…
viewer-unsupported = Este tipo de archivo no se puede mostrar aquí.
viewer-too-large = Este archivo es demasiado grande para mostrarlo.
viewer-mode = Vista de Markdown
viewer-mode-preview = Vista previa
viewer-mode-raw = Sin formato
viewer-format = Formato del texto
viewer-format-wrap = Ajustar líneas
viewer-format-line-numbers = Números de línea
viewer-format-readable = Ancho de lectura
viewer-format-size = Tamaño del texto
viewer-format-smaller = Texto más pequeño
viewer-format-larger = Texto más grande
viewer-format-reset = { $size } px, restablecer el valor predeterminado
viewer-tabs = Documentos abiertos
viewer-tab-close = Cerrar { $name }
viewer-resize = Cambiar el tamaño del visor
viewer-remote-image = Imagen remota no cargada
viewer-image-missing = Imagen no encontrada

## Tabs and panes

tabs-label = Pestañas del terminal
tab-new = Nueva pestaña
tab-close = Cerrar pestaña
tab-new-with = Nueva pestaña con un perfil
tab-rename-label = Nuevo nombre para la pestaña «{ $name }»
tab-rename-hint = Doble clic para cambiar el nombre
pane-split-right = Dividir a la derecha
pane-split-down = Dividir hacia abajo
pane-zoom = Ampliar panel
pane-unzoom = Restaurar panel
pane-resize = Cambiar el tamaño de los paneles
pane-divider-hint = Arrastra para cambiar el tamaño. Doble clic para igualar el tamaño de estos paneles.
pane-close = Cerrar panel
stack-label = Pestañas de este panel
stack-new = Nueva pestaña en este panel
stack-close = Cerrar «{ $name }»
attach-files = Adjuntar archivos
profile-default-system = Shell predeterminado del sistema
pane-placeholder = El terminal empieza aquí.
block-duration-ms = { $ms } ms
block-duration-s = { $s } s
block-duration-m = { $m } min { $s } s
block-duration-h = { $h } h { $m } min

## Settings

setting-appearance-theme-mosaic = Mosaico
setting-appearance-theme-paper = Papel
setting-appearance-theme-deep-sea = Mar profundo
setting-appearance-theme-ember = Brasa
setting-appearance-theme-orchid = Orquídea

## Commands, palette, keyboard shortcuts and close confirmation

cmd-category-tabs = Pestañas
cmd-category-panes = Paneles
cmd-category-terminal = Terminal
cmd-category-app = Aplicación
cmd-tab-new = Nueva pestaña
cmd-tab-close = Cerrar pestaña
cmd-tab-reopen = Reabrir pestaña cerrada
cmd-tab-next = Pestaña siguiente
cmd-tab-prev = Pestaña anterior
cmd-tab-move-left = Mover pestaña a la izquierda
cmd-tab-move-right = Mover pestaña a la derecha
cmd-tab-rename = Cambiar nombre de la pestaña
cmd-tab-goto = Ir a la pestaña { $n }
cmd-pane-split-right = Dividir panel a la derecha
cmd-pane-split-down = Dividir panel hacia abajo
cmd-pane-close = Cerrar panel
cmd-pane-next = Panel siguiente
cmd-pane-prev = Panel anterior
cmd-pane-focus-left = Enfocar el panel de la izquierda
cmd-pane-focus-right = Enfocar el panel de la derecha
cmd-pane-focus-up = Enfocar el panel de arriba
cmd-pane-focus-down = Enfocar el panel de abajo
cmd-pane-resize-left = Mover el borde del panel a la izquierda
cmd-pane-resize-right = Mover el borde del panel a la derecha
cmd-pane-resize-up = Mover el borde del panel hacia arriba
cmd-pane-resize-down = Mover el borde del panel hacia abajo
cmd-pane-swap-left = Intercambiar con el panel de la izquierda
cmd-pane-swap-right = Intercambiar con el panel de la derecha
cmd-pane-swap-up = Intercambiar con el panel de arriba
cmd-pane-swap-down = Intercambiar con el panel de abajo
cmd-pane-zoom = Ampliar o restaurar panel
cmd-pane-even = Igualar paneles
cmd-find-open = Buscar en el panel
cmd-block-prev = Bloque anterior
cmd-block-next = Bloque siguiente
cmd-palette-open = Paleta de comandos
cmd-settings-open = Configuración
cmd-keyboard-open = Atajos de teclado
cmd-theme-choose = Elegir tema…
cmd-theme-next = Tema siguiente
cmd-app-quit = Salir de Quorvane
cmd-titlebar-toggle = Mostrar u ocultar la barra de título
cmd-activity-toggle = Mostrar u ocultar la actividad
cmd-help-open = Ayuda
cmd-pane-rename = Cambiar nombre del panel
cmd-pane-stack-new = Nueva pestaña en el panel
cmd-pane-stack-next = Pestaña siguiente del panel
cmd-pane-stack-prev = Pestaña anterior del panel
cmd-pane-unstack = Mover a un panel propio
cmd-pane-attach = Adjuntar archivos…
cmd-attachments-open-folder = Abrir la carpeta de adjuntos
cmd-viewer-toggle = Mostrar u ocultar el visor de documentos
cmd-viewer-open-file = Abrir archivo en el visor
cmd-viewer-toggle-mode = Alternar Vista previa / Sin formato
cmd-viewer-toggle-wrap = Ajustar líneas en el visor
cmd-sidebar-toggle = Mostrar u ocultar la barra lateral
cmd-sidebar-focus = Enfocar la barra lateral
cmd-app-check-updates = Buscar actualizaciones
palette-title = Paleta de comandos
palette-placeholder = Escribe un comando
palette-no-results = Ningún comando coincide
palette-edit-shortcuts = Editar atajos
keys-search = Buscar atajos
keys-reset-all = Restablecer todo
keys-confirm-title = Asignar atajo
keys-conflict = { $chord } lo usa «{ $command }». Si lo asignas aquí, se quita de allí.
keys-shell-warning = { $chord } normalmente va al shell o al programa en ejecución. Si lo asignas aquí, dejará de llegarles.
keys-assign-anyway = Asignar de todos modos
keys-cancel = Cancelar
keys-remove = Quitar { $chord } de «{ $command }»
keys-none = Sin atajo
keys-add-for = Añadir un atajo para «{ $command }»
keys-recording = Pulsa las teclas… (Esc cancela)
keys-add = Añadir
keys-reset = Restablecer
close-tab-title = ¿Cerrar esta pestaña?
close-pane-title = ¿Cerrar este panel?
close-running =
    { $count ->
        [one] Este comando sigue en ejecución y se detendrá:
       *[other] Estos { $count } comandos siguen en ejecución y se detendrán:
    }
close-unknown-command = Un programa en ejecución
close-more = …y { $count } más
close-cancel = Cancelar
close-tab-confirm = Cerrar pestaña
close-pane-confirm = Cerrar panel
quit-title = ¿Salir de Quorvane?
quit-running =
    { $count ->
        [one] Este comando sigue en ejecución y se detendrá:
       *[other] Estos { $count } comandos siguen en ejecución y se detendrán:
    }
quit-idle = No hay nada en ejecución ahora mismo.
quit-only-running = No volver a preguntar salvo que haya algo en ejecución
quit-cancel = Cancelar
quit-confirm = Salir
blocks-held =
    { $count ->
        [one] 1 comando espera espacio en disco
       *[other] { $count } comandos esperan espacio en disco
    }
blocks-held-written = Los comandos que esperaban espacio en disco ya están registrados.
quit-held =
    { $count ->
        [one] 1 comando aún espera espacio en disco para registrarse; si sales ahora, se pierde su registro.
       *[other] { $count } comandos aún esperan espacio en disco para registrarse; si sales ahora, se pierden sus registros.
    }

## Sidebar

sidebar-label = Sesiones y agentes
sidebar-title = Sesiones
sidebar-hide = Ocultar barra lateral
sidebar-sessions-empty = No hay sesiones abiertas.
sidebar-group-agents =
    { $count ->
        [one] 1 agente
       *[other] { $count } agentes
    }
sidebar-group-panes =
    { $count ->
        [one] 1 panel
       *[other] { $count } paneles
    }
sidebar-resize = Cambiar el tamaño de la barra lateral
sidebar-attention-count =
    { $count ->
        [one] 1 te necesita
       *[other] { $count } te necesitan
    }
sidebar-status-attention = Necesita tu atención
sidebar-status-working = Trabajando
sidebar-status-waiting = Esperando
sidebar-status-idle = Inactivo
sidebar-status-starting = Iniciando
sidebar-status-failed = No se pudo iniciar
sidebar-status-ended = Terminado
sidebar-status-exited = Terminó con el código { $code }
sidebar-unknown-command = Un programa en ejecución
sidebar-rename = Cambiar el nombre de «{ $name }»
sidebar-rename-label = Nuevo nombre para «{ $name }»
sidebar-close = Cerrar «{ $name }»
sidebar-fold-chip = Fold
sidebar-open-fold = Abrir el fold { $name }
sidebar-open-fold-hint = Abrir este fold junto a los paneles ({ $keys } o doble clic en el encabezado)
sidebar-open-fold-hint-unbound = Abrir este fold junto a los paneles (también con doble clic en el encabezado)

## App menu

menu-app = Quorvane
menu-file = Archivo
menu-edit = Edición
menu-view = Visualización
menu-window = Ventana
menu-focus-pane = Enfocar panel
menu-resize-pane = Cambiar tamaño del panel
menu-swap-pane = Intercambiar panel
menu-go-to-tab = Ir a la pestaña
menu-about = Acerca de Quorvane
menu-services = Servicios
menu-hide = Ocultar Quorvane
menu-hide-others = Ocultar otros
menu-show-all = Mostrar todo
menu-quit = Salir de Quorvane
menu-undo = Deshacer
menu-redo = Rehacer
menu-cut = Cortar
menu-copy = Copiar
menu-paste = Pegar
menu-select-all = Seleccionar todo
menu-fullscreen = Activar/desactivar pantalla completa
menu-minimize = Minimizar
menu-zoom = Zoom
menu-bring-all-to-front = Traer todo al frente
