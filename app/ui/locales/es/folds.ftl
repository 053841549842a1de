# Folds: several agents working on one goal in one repository.

cmd-fold-new = Fold: Nuevo fold…
cmd-fold-panel = Fold: Mostrar u ocultar folds
cmd-fold-list = Fold: Mostrar todos los folds

## The fold panel and the fold notices

fold-panel-title = Folds
fold-panel-new = Nuevo fold
fold-panel-close = Cerrar folds
fold-panel-empty = Todavía no hay folds. Empieza uno con Nuevo fold.
fold-state-draft = Plan sin aprobar
fold-state-active = Activo
fold-state-done = Terminado
fold-state-archived = Cerrado
fold-view-progress = { $merged } de { $total } tareas fusionadas
fold-list-waiting =
    { $count ->
        [one] 1 te necesita
       *[other] { $count } te necesitan
    }
fold-list-open = Abrir { $fold }
fold-list-open-button = Abrir
fold-list-ended = Cerrados ({ $count })
fold-notices = Avisos de folds
fold-notice-plan = Fold «{ $fold }»: el plan está listo para que lo apruebes.
fold-notice-question = Fold «{ $fold }»: { $member } tiene una pregunta sobre la tarea { $seq }.
fold-notice-review = Fold «{ $fold }»: la tarea { $seq } está lista para fusionar.
fold-notice-finish = El fold «{ $fold }» está terminado: trae su trabajo a tu carpeta.
fold-notice-review-button = Revisar
fold-notice-dismiss = Descartar

## The fold view: header, plan and callout

fold-new-loading = Buscando el repositorio…
fold-view-close = Cerrar fold
fold-view-dock = Acoplar junto a los paneles
fold-view-page = Mostrar como página
fold-view-resize = Cambiar el tamaño de la vista del fold
fold-view-all = Todos los folds
fold-view-all-hint = Mostrar todos los folds, también los cerrados
fold-view-progress-label = Tareas fusionadas
fold-view-tasks = Tareas
fold-autopilot-ask = Preguntar
fold-autopilot-hands-off = Sin intervención
fold-autopilot-full = Total
fold-autopilot-ask-what = Los agentes preguntan antes de cada acción que necesita aprobación.
fold-autopilot-hands-off-what = Los agentes editan archivos y ejecutan comandos normales en sus worktrees sin preguntar.
fold-autopilot-full-what = Los agentes ejecutan cualquier comando sin preguntar, incluso los que salen de sus worktrees.
fold-autopilot-chip = Piloto automático: { $level }
fold-autopilot-chip-installs = instalaciones permitidas
fold-panel-started-from = Iniciado desde { $branch }
fold-panel-plan = Plan
fold-panel-no-plan = Todavía no hay plan. El líder lo escribe al empezar.
fold-callout-title = Todas las tareas están fusionadas
fold-callout-body = El trabajo combinado está en la rama de integración del fold. Tráelo a { $base } en tu carpeta o pruébalo antes.
fold-callout-in-title = El trabajo está en tu carpeta
fold-callout-in-body = Se fusionó en { $base }. Pruébalo desde tu carpeta.
fold-action-try = Probar
fold-action-try-first = Probar antes
fold-action-approve-plan = Aprobar plan
fold-action-bring-in = Traer a { $base }
fold-action-end = Cerrar fold
fold-end-title = ¿Cerrar este fold?
fold-end-body = Los agentes dejan de recibir trabajo de él y pasa a los folds cerrados.
fold-end-unmerged =
    { $count ->
        [one] 1 tarea aún no está fusionada: su trabajo se queda en la rama de su agente.
       *[other] { $count } tareas aún no están fusionadas: su trabajo se queda en las ramas de los agentes.
    }
fold-end-close-panes = Cerrar los paneles del fold
fold-confirm-bring-title = ¿Traer el trabajo del fold a { $base }?
fold-confirm-bring-body = Quorvane fusiona la rama de integración del fold en { $base } en tu carpeta. No se compila ni se ejecuta nada.
fold-stats-merged = fusionadas
fold-stats-working = agentes trabajando

## The board and the tasks

fold-column-waiting = Esperándote
fold-column-todo = Por hacer
fold-column-progress = En curso
fold-column-done = Hecho
fold-status-draft = Borrador
fold-status-open = Abierta
fold-status-working = En curso
fold-status-blocked = Tiene una pregunta
fold-status-review = Lista para fusionar
fold-status-merged = Fusionada
fold-status-dropped = Descartada
fold-panel-add-task = Añadir tarea
fold-panel-add-task-button = Añadir
fold-panel-no-tasks = Todavía no hay tareas.
fold-task-title = Título
fold-task-body = Qué hay que hacer (opcional)
fold-task-for-label = Para
fold-task-anyone = Cualquiera
fold-task-owner = La tiene { $member }
fold-task-for = Pensada para { $member }
fold-task-brief = Encargo
fold-task-question = Pregunta
fold-task-summary = Entregado
fold-task-history = Historial
fold-task-history-earlier =
    { $count ->
        [one] 1 nota anterior
       *[other] { $count } notas anteriores
    }
fold-task-read = Leer completo
fold-reader-back = Volver al tablero
fold-show-more = Mostrar más
fold-show-less = Mostrar menos
fold-note-progress = informó de su avance:
fold-note-question = preguntó:
fold-note-answer = respondió:
fold-note-changes = pidió cambios:
fold-note-summary = resumió:
fold-you = Tú
fold-send = Enviar
fold-cancel = Cancelar
fold-write-answer = Escribe tu respuesta
fold-write-changes = ¿Qué debería cambiar?
fold-action-approve = Aprobar
fold-action-answer = Responder
fold-action-merge = Fusionar
fold-action-changes = Pedir cambios
fold-action-drop = Descartar
fold-action-complete = Marcar como hecha
fold-action-complete-hint = Cerrar la tarea como hecha cuando su trabajo ya está en el fold
fold-confirm-complete-title = ¿Marcar la tarea { $seq } como hecha?
fold-confirm-complete-body = Se cierra como fusionada sin una fusión propia. Úsalo cuando otras tareas ya hayan traído su trabajo.
fold-confirm-drop-title = ¿Descartar la tarea { $seq }?
fold-confirm-drop-body = Nadie trabajará más en ella. El trabajo que ya esté en la rama de un agente se queda allí.
fold-confirm-drop = Descartar tarea
fold-done-approved = Plan aprobado. Los agentes ya pueden tomar tareas.
fold-done-approved-task = Tarea { $seq } aprobada.
fold-done-task-added = Tarea añadida.
fold-done-answered = Tarea { $seq } respondida.
fold-done-changes = Tarea { $seq } devuelta con tu nota.
fold-done-completed = Tarea { $seq } marcada como hecha.
fold-done-dropped = Tarea { $seq } descartada.
fold-done-merged = Tarea { $seq } fusionada.
fold-done-conflict = La tarea { $seq } tiene conflictos en { $files }. No se fusionó nada; pide a su responsable que fusione la rama de integración y la vuelva a entregar.
fold-done-conflict-sent = La tarea { $seq } tiene conflictos en { $files }. No se fusionó nada; se devolvió a { $member } para que los resuelva y la vuelva a entregar.
fold-done-brought-in = El trabajo del fold ya está en { $base } en tu carpeta.
fold-done-bring-conflict = No se pudo traer: { $files } también cambió en tu rama. No se modificó nada.
fold-done-ended = Fold cerrado. Sus ramas y worktrees se conservan.
fold-done-ended-closed = Fold cerrado y sus paneles también. Sus ramas y worktrees se conservan.

## Members

fold-panel-members = Miembros
fold-panel-lead = líder
fold-panel-add-member = Añadir un agente
fold-panel-add-member-pick = Elegir…
fold-member-idle = esperando en su prompt
fold-member-busy = trabajando
fold-member-unknown = sin informe todavía
fold-pane-closed = panel cerrado
fold-pane-stopped = detenido
fold-member-on-task = en la tarea { $seq }
fold-member-rename = Cambiar el nombre de { $member }
fold-member-rename-label = Nuevo nombre para { $member }
fold-member-rename-save = Guardar
fold-member-actions = Acciones para { $member }
fold-action-open-agent = Abrir
fold-action-start-agent = Iniciar
fold-action-nudge = Dar un toque
fold-action-stop-agent = Detener agente
fold-action-remove = Quitar
fold-action-message-of = Escribir a { $member }
fold-action-show-pane-of = Mostrar el panel de { $member }
fold-confirm-remove-title = ¿Quitar a { $member } del fold?
fold-confirm-remove-body = El trabajo que empezó vuelve a las tareas abiertas, y las tareas pensadas para él quedan para cualquiera. Su panel se cierra. Su copia del proyecto y su historial se conservan.
fold-add-agent-confirm = ¿Añadir otro { $agent } a «{ $fold }»? Tendrá su propia copia del proyecto y un panel nuevo, y empezará enseguida. El líder decide en qué trabaja.
fold-add-agent-button = Añadir { $agent }
fold-done-member = Se añadió a { $member }.
fold-done-removed = Se quitó a { $member } del fold. Su trabajo empezado volvió a los demás.
fold-done-renamed = Nombre cambiado a { $member }.
fold-done-started = Se reinició el agente de { $member }.
fold-done-opened = Se abrió un panel para { $member } y se inició su agente.
fold-done-nudged = Se dio un toque a { $member }.
fold-done-stopped = Se pidió a { $member } que se detenga.
fold-done-message = Enviado a { $member }.
fold-message-not-running = El agente de { $member } no está en ejecución: inícialo primero y luego envía el mensaje.
fold-message-placeholder = Dile algo a { $member }: una pista, una corrección, una pregunta…
fold-message-hint = Va directamente al agente, no a la lista de tareas.

## Activity: one sentence per kind of event; $who is empty for your own.

fold-view-activity = Actividad
fold-view-no-activity = Todavía no ha pasado nada.
fold-event-create = Inició el fold.
fold-event-plan-write = Escribió el plan.
fold-event-plan-approve = Aprobó el plan.
fold-event-task-create =
    { $you ->
        [yes] Añadió la tarea { $seq }.
       *[other] Redactó la tarea { $seq }.
    }
fold-event-task-approve = Aprobó la tarea { $seq }.
fold-event-task-assign = Asignó la tarea { $seq } a { $member }.
fold-event-task-claim = Tomó la tarea { $seq }.
fold-event-task-progress = Informó del avance de la tarea { $seq }.
fold-event-task-block = Hizo una pregunta sobre la tarea { $seq }.
fold-event-task-answer = Respondió la pregunta de la tarea { $seq }.
fold-event-task-done = Entregó la tarea { $seq }.
fold-event-task-release = Devolvió la tarea { $seq }.
fold-event-task-drop = Descartó la tarea { $seq }.
fold-event-task-complete = Marcó la tarea { $seq } como hecha.
fold-event-merge = Fusionó la tarea { $seq }.
fold-event-merge-changes = Pidió cambios en la tarea { $seq }.
fold-event-merge-conflict = La fusión de la tarea { $seq } dio un conflicto.
fold-event-member-add = Añadió a { $member } al fold.
fold-event-member-rename = Cambió el nombre de { $member }.
fold-event-member-message = Envió un mensaje a { $member }.
fold-event-member-remove = Quitó a { $member } del fold.
fold-event-bring-in = Trajo el trabajo del fold.
fold-event-bring-in-conflict = Traer el trabajo dio un conflicto.
fold-event-archive = Cerró el fold.
fold-event-other = Actualizó el fold.

## New fold dialog

fold-new-title = Nuevo fold
fold-new-intro = Varias CLI de agentes trabajan en un mismo objetivo, cada una en su propio worktree de Git. Tú apruebas el plan y cada fusión.
fold-new-goal = Objetivo
fold-new-goal-placeholder = ¿Qué deben lograr los agentes?
fold-new-name = Nombre
fold-new-name-placeholder = Opcional: si lo dejas vacío, se toma del objetivo
fold-new-repo = Repositorio
fold-new-no-folder = Abre un panel en el repositorio en el que quieres trabajar y vuelve a intentarlo.
fold-new-not-repo = { $folder } no está dentro de un repositorio Git.
fold-new-no-commits = { $folder } es un repositorio Git que aún no tiene commits, así que no hay ninguna rama desde la que empezar.
fold-new-setup-hint = Quorvane puede prepararlo por ti y hacer un primer commit.
fold-new-include-files = Incluir en el primer commit los archivos que ya están en esta carpeta (se excluyen los que figuran en .gitignore)
fold-new-init-button = Inicializar repositorio
fold-new-first-commit-button = Hacer el primer commit
fold-new-preparing = Preparando…
fold-new-base = Empezar desde la rama
fold-new-agents = Agentes
fold-new-agent-missing = no instalado
fold-new-agent-another = Añadir otro { $agent }
fold-new-agent-setup = { $agent } aún no está configurado para folds, así que no tendrá las herramientas de fold.
fold-new-agent-wakes = { $agent } no se puede despertar automáticamente hasta que se configuren sus hooks de activación.
fold-new-agent-no-wake = { $agent } no puede avisar a Quorvane cuando está inactivo; usa «Dar un toque» en el panel de folds para despertarlo.
fold-new-agent-setup-button = Configurar
fold-new-memory-missing = Las herramientas de memoria de Quorvane no están instaladas, así que los agentes no tendrían herramientas de fold. Reinicia Quorvane para instalarlas.
fold-new-memory-outdated = Las herramientas de memoria de Quorvane son más antiguas que esta versión de Quorvane. Reinicia Quorvane para actualizarlas.
fold-new-lead = Líder (escribe el plan y redacta las tareas)
fold-new-no-lead = Sin líder: escribiré yo las tareas
fold-new-panes-note = Cada agente se abre en un panel nuevo en su propia pestaña. Los agentes que ya se ejecutan en otro sitio no se tocan.
fold-new-create = Crear fold
fold-new-creating = Creando…
fold-form-need-goal = Escribe un objetivo.
fold-form-need-member = Elige al menos un agente.
fold-form-need-repo = Primero abre un panel en un repositorio Git.
fold-form-need-setup = Primero prepara el repositorio.
fold-form-need-memory = Primero actualiza las herramientas de memoria de Quorvane.
fold-form-confirm-full = Confirma que entiendes lo que permite el modo Total.

## Autopilot

fold-autopilot-legend = Piloto automático
fold-autopilot-help = Ayúdame a elegir
fold-autopilot-intro = Cuánto pueden hacer los agentes sin preguntarte antes. Tú sigues aprobando el plan y cada fusión.
fold-autopilot-ask-for = Para probar los folds y para proyectos en los que cada comando importa.
fold-autopilot-hands-off-for = Para la mayor parte del trabajo: los agentes avanzan por su cuenta dentro de sus copias del proyecto.
fold-autopilot-full-for = Para proyectos desechables y máquinas que puedes reinstalar.
fold-autopilot-installs = Permitir instalar paquetes
fold-autopilot-installs-hint = Los agentes también pueden instalar las dependencias del proyecto con su gestor de paquetes.
fold-autopilot-full-warning = Total permite a los agentes ejecutar cualquier comando en este equipo sin preguntar, incluidos los que borran archivos o acceden a la red, dentro y fuera de sus worktrees.
fold-autopilot-full-confirm = Entiendo que los agentes pueden ejecutar cualquier comando sin preguntar.
fold-autopilot-others = { $agents } seguirán preguntando como siempre: el piloto automático funciona con Claude Code y Codex.
fold-autopilot-trust = Paso único: Claude Code pregunta si debe confiar en cada carpeta nueva. Confía una vez en la carpeta de folds de Quorvane ({ $folder }) y todos los folds siguientes empezarán sin esa pregunta.
fold-autopilot-trust-open = Abrir Claude Code allí
fold-autopilot-trust-recheck = Volver a comprobar
fold-autopilot-trust-aside = En la pestaña nueva, elige «Yes, I trust this folder» y luego escribe /exit.
fold-autopilot-trust-back = Volver a Nuevo fold

## Trying a fold's result

fold-try-title = Probar { $name }
fold-try-where-fold = Desde el trabajo combinado del fold. Tu carpeta no cambia hasta que traigas el trabajo.
fold-try-where-folder = Desde tu carpeta, donde ahora está el trabajo.
fold-try-how = Iniciar abre una pestaña nueva y escribe el comando de abajo. Después:
fold-try-how-tile = Quorvane compila la tesela y la muestra dentro de Quorvane; no hace falta ninguna pestaña. Después:
fold-try-command = La pestaña ejecutará:
fold-try-start = Iniciar
fold-try-open = Abrir la pestaña
fold-try-show = Compilar y mostrar
fold-try-install = Compilar e instalar
fold-try-building = Compilando { $tile }…
fold-try-tile-1 = Quorvane compila { $tile } a partir del trabajo del fold y la añade solo para esta sesión.
fold-try-tile-2 = La configuración se abre en Teselas: revisa lo que pide y actívala allí.
fold-try-tile-3 = ¿Te gusta? Trae el trabajo a { $base } y luego instálala desde tu carpeta.
fold-try-tilein-1 = Quorvane compila { $tile } en tu carpeta.
fold-try-tilein-2 = Se copia en tu carpeta de teselas y se carga.
fold-try-tilein-3 = La configuración se abre en Teselas: revisa lo que pide y actívala allí.
fold-try-node-1 = Espera mientras se instalan las dependencias y arranca el proyecto.
fold-try-node-2 = Abre la dirección que muestra el programa, normalmente una local.
fold-try-node-3 = Pulsa Ctrl-C en la pestaña para detenerlo.
fold-try-rust-1 = Espera mientras Cargo compila el proyecto; la primera compilación tarda un rato.
fold-try-rust-2 = El programa se ejecuta en la pestaña; abre la dirección que muestre, si la hay.
fold-try-rust-3 = Pulsa Ctrl-C en la pestaña para detenerlo.
fold-try-static-1 = Se inicia un pequeño servidor web en { $dir }, accesible solo desde este equipo.
fold-try-static-2 = Abre http://127.0.0.1:8000 en tu navegador.
fold-try-static-3 = Pulsa Ctrl-C en la pestaña para detener el servidor.
fold-try-unknown-1 = La pestaña se abre en { $dir } y lista sus archivos.
fold-try-unknown-2 = Busca allí un README o un script de inicio.
fold-try-unknown-3 = O pregunta a uno de los agentes del fold cómo iniciarlo.
fold-done-try = Se inició { $command } en una pestaña nueva.
fold-done-try-none = Se abrió una pestaña en la carpeta y se listaron sus archivos. Quorvane no supo cómo iniciar este proyecto.
fold-done-build-failed = No se pudo compilar { $tile }. Una pestaña nueva ejecuta la compilación para que veas por qué.
fold-done-trial = Probando { $tile } durante esta sesión. Trae el trabajo a { $base } para instalarla.
fold-done-installed = { $tile } instalada.
