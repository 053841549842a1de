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
