# The settings sheet: its pages, one label and description per setting, the labels of the
# settings' choices, and the profiles editor.

## Sheet

settings-title = Configuración
settings-search = Buscar en la configuración
settings-modified-only = Solo modificados
settings-reset = Restablecer el valor predeterminado
settings-no-results = Ningún ajuste coincide con tu búsqueda.
settings-issues = Se ignoraron algunas entradas de tu archivo de configuración.
settings-file-unread-at = No se pudo leer el archivo de ajustes (línea { $line }, columna { $column }). Se usan los últimos valores válidos.
settings-file-unread = No se pudo leer el archivo de ajustes. Se usan los últimos valores válidos.
settings-file-open = Abrir ajustes
settings-file-dismiss = Descartar
settings-close = Cerrar configuración
settings-invalid = No guardado: { $reason }
settings-modified = Modificado
settings-category-appearance = Apariencia
settings-category-terminal = Terminal
settings-category-profiles = Perfiles
settings-category-keyboard = Teclado
settings-category-updates = Actualizaciones
settings-category-tiles = Teselas
settings-category-lock = Bloqueo de pantalla

## Appearance

setting-appearance-theme-mode-label = Claro u oscuro
setting-appearance-theme-mode-description = Claro, oscuro o como tu sistema operativo. Se aplica a todos los temas.
setting-appearance-theme-label = Tema
setting-appearance-theme-description = Los colores de { -brand-name }. Cada tema tiene un aspecto claro y uno oscuro; el ajuste Claro u oscuro elige cuál ves.
setting-locale-label = Idioma
setting-locale-description = El idioma de los menús y mensajes. Predeterminado del sistema sigue a tu sistema operativo.
setting-appearance-tile-overlays-label = Mostrar superposiciones de teselas
setting-appearance-tile-overlays-description = Permite que las teselas dibujen pequeñas animaciones sobre tus paneles, como una mascota de escritorio. Nunca capturan lo que escribes ni pueden ver lo que hay en tu terminal.
setting-appearance-tile-sounds-label = Reproducir sonidos de teselas
setting-appearance-tile-sounds-description = Permite que las teselas reproduzcan sonidos cortos, como el ladrido de una mascota de escritorio. Desactívalo para silenciar todas las teselas.

## Terminal

setting-terminal-font-family-label = Familia de fuentes
setting-terminal-font-family-description = Una lista de fuentes CSS, como "Fira Code", monospace. Déjalo vacío para usar la predeterminada, la misma fuente que usa VS Code.
setting-terminal-font-family-placeholder = Predeterminada: { $font } (como en VS Code)
setting-terminal-font-size-label = Tamaño de fuente
setting-terminal-font-size-description = Tamaño del texto en el terminal, en píxeles (8–32).
setting-terminal-line-height-label = Altura de línea
setting-terminal-line-height-description = Espacio entre filas, como múltiplo del tamaño de fuente (1–2).
setting-terminal-cursor-style-label = Forma del cursor
setting-terminal-cursor-style-description = Cómo se dibuja el cursor de texto.
setting-terminal-cursor-style-bar = Barra
setting-terminal-cursor-style-block = Bloque
setting-terminal-cursor-style-underline = Subrayado
setting-terminal-cursor-blink-label = Cursor parpadeante
setting-terminal-cursor-blink-description = Hace parpadear el cursor. Se desactiva cuando tu sistema pide reducir el movimiento.
setting-terminal-scrollback-label = Líneas de historial
setting-terminal-scrollback-description = Cuántas líneas conserva cada panel (1000–100 000).
setting-terminal-restore-sessions-label = Restaurar sesiones
setting-terminal-restore-sessions-description = Vuelve a abrir tus pestañas, divisiones y la salida reciente cuando se inicia { -brand-name }. Los shells empiezan de cero.
setting-terminal-shell-integration-label = Integración con el shell
setting-terminal-shell-integration-description = Permite que { -brand-name } vea dónde empieza cada prompt y cada comando, para que los comandos se conviertan en bloques. Se aplica a los terminales nuevos.
setting-blocks-max-output-megabytes-label = Salida máxima por bloque (MB)
setting-blocks-max-output-megabytes-description = Cuánta salida de cada comando se guarda. Más allá de este límite, se conservan la primera mitad y la más reciente.
setting-blocks-highlight-commands-label = Resaltar comandos
setting-blocks-highlight-commands-description = Da a cada prompt y comando una franja suave, para que lo que escribiste destaque sobre la salida.
setting-composer-enabled-label = Editor de comandos
setting-composer-enabled-description = Escribe los comandos en el editor de { -brand-name } debajo del terminal. Ctrl+Shift+Space lo desactiva para un panel.
setting-composer-paste-guard-label = Revisar lo pegado antes de insertarlo
setting-composer-paste-guard-description = Muestra una vista previa de lo pegado con varias líneas o comandos arriesgados antes de que llegue al editor de comandos.
setting-composer-hide-while-running-label = Ocultar el editor de comandos mientras se ejecuta un comando
setting-composer-hide-while-running-description = Deja espacio al programa mientras se ejecuta un comando; los agentes de IA y los programas a pantalla completa obtienen el espacio al instante. El editor de comandos vuelve en el siguiente prompt.
setting-composer-suggestions-label = Sugerir desde el historial
setting-composer-suggestions-description = Muestra en gris el resto de un comando anterior que coincide mientras escribes. → lo acepta, ⌥→ (Ctrl+→) una palabra, Esc lo oculta.
setting-composer-tab-accepts-suggestion-label = Tab acepta sugerencias
setting-composer-tab-accepts-suggestion-description = Cuando aparece una sugerencia gris, Tab la acepta. Ctrl+Space sigue abriendo la lista de completado. Desactívalo para reservar Tab al completado.
setting-composer-shell-history-label = Usar el historial de mi shell
setting-composer-shell-history-description = Sugiere también comandos del archivo de historial de tu shell (zsh, bash o fish). Solo se lee en este equipo; nunca se guarda ni se envía. Los archivos de historial pueden contener contraseñas o tokens escritos en la línea de comandos.
setting-terminal-confirm-close-label = Confirmar antes de cerrar
setting-terminal-confirm-close-description = Pregunta antes de cerrar un panel o una pestaña mientras aún se ejecuta un comando en él.
setting-terminal-fold-wakeups-label = Despertar a los agentes de folds
setting-terminal-fold-wakeups-description = Cuando un agente de un fold termina su turno y le espera trabajo nuevo, escribe una línea corta en su panel para avisarle. Nunca en el panel en el que estás escribiendo.
setting-app-confirm-quit-label = Confirmar antes de salir
setting-app-confirm-quit-description = Pregunta antes de que { -brand-name } se cierre ({ $keys }, cerrar la ventana, Alt+F4). Pulsar de nuevo el atajo de salida mientras pregunta sale al instante.
setting-app-confirm-quit-description-unbound = Pregunta antes de que { -brand-name } se cierre (cerrar la ventana, Alt+F4). Pulsar de nuevo el atajo de salida mientras pregunta sale al instante.
setting-app-confirm-quit-always = Siempre
setting-app-confirm-quit-running = Solo con comandos en ejecución
setting-app-confirm-quit-never = Nunca

## Profiles and keyboard

setting-terminal-default-profile-label = Perfil predeterminado
setting-terminal-default-profile-description = El perfil con el que se abren las pestañas nuevas.
setting-terminal-profiles-label = Perfiles
setting-terminal-profiles-description = Formas con nombre de iniciar un terminal.
setting-keyboard-bindings-label = Atajos de teclado
setting-keyboard-bindings-description = Tus propios atajos para los comandos. Cámbialos en la página Teclado.
profiles-empty = Todavía no hay perfiles. Sin uno, las pestañas nuevas abren el shell predeterminado de tu sistema.
profile-add = Añadir perfil
profile-edit = Editar
profile-remove = Quitar
profile-save = Guardar perfil
profile-cancel = Cancelar
profile-name = Nombre
profile-shell = Shell
profile-args = Argumentos, uno por línea
profile-cwd = Carpeta inicial
profile-env = Entorno, un NAME=value por línea
profile-error-name = Escribe un nombre.
profile-error-shell = Escribe un shell.
profile-error-env = La línea { $line } no tiene la forma NAME=value.

## Updates

setting-updates-mode-label = Actualizaciones
setting-updates-mode-description = Cómo se mantiene { -brand-name } al día. Automático instala las actualizaciones sin molestar, y la nueva versión se inicia la próxima vez que abras { -brand-name }. Los terminales en ejecución nunca se reinician.
setting-updates-mode-automatic = Automático
setting-updates-mode-notify = Avisarme
setting-updates-mode-off = Desactivado
setting-updates-channel-label = Canal de actualizaciones
setting-updates-channel-description = Estable recibe versiones probadas. Beta recibe las novedades antes y puede tener algún fallo.
setting-updates-channel-stable = Estable
setting-updates-channel-beta = Beta
