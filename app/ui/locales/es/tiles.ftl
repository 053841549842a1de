# Tiles: extensions, their consent and their panel.

cmd-category-tiles = Teselas

## Permissions a tile asks for, on the consent sheet.

tile-perm-window-curtain = Cubrir Quorvane con una cortina de privacidad
tile-perm-window-protect = Excluir Quorvane de las pantallas compartidas, las grabaciones y las capturas de pantalla
tile-perm-unavailable = { $permission } (requiere una versión más reciente de Quorvane)

## The curtain a tile draws over the window, and tile notices.

tiles-curtain-label = { -brand-name } está oculto
tiles-curtain-default = { -brand-name } está oculto. Haz clic o pulsa cualquier tecla para volver.
tiles-curtain-by = Ocultado por { $name }
tiles-notices = Avisos de teselas
tiles-notice-dismiss = Descartar
tiles-pending =
    { $count ->
        [one] Una tesela espera tu aprobación.
       *[other] { $count } teselas esperan tu aprobación.
    }
tiles-pending-review = Revisar

## The tiles panel in Settings.

tiles-intro = Las teselas añaden funciones a { -brand-name }. Las integradas vienen con la aplicación; las tuyas van en la carpeta de teselas.
tiles-open-folder = Abrir la carpeta de teselas
tiles-reload = Recargar teselas
tiles-empty = No se encontraron teselas.
tiles-source-bundled = Integrada
tiles-source-local = Local
tiles-source-trial = En prueba
tiles-trial-note = Probada desde un fold: no está instalada y desaparece cuando { -brand-name } se reinicia.
tiles-stop-trying = Dejar de probar
tiles-status-ready = Activada
tiles-status-running = Activada, en ejecución
tiles-status-off = Desactivada
tiles-status-consent = Espera tu aprobación para poder ejecutarse
tiles-status-removed = Eliminada: restáurala para volver a usarla
tiles-status-error = No se pudo cargar: { $reason }
tiles-enabled = Activar o desactivar { $name }
tiles-review = Revisar y permitir…
tiles-remove = Eliminar
tiles-restore = Restaurar
tiles-permissions = Permisos
tiles-no-permissions = Esta tesela no pide ningún permiso.
tiles-log = Registro ({ $count })
tiles-setting-number = Introduce un número igual o mayor que 0.

## The consent sheet.

tiles-consent-title = ¿Permitir { $name }?
tiles-consent-intro = { $name } ({ $id }, versión { $version }) es una tesela de tu carpeta de teselas. Permítela solo si confías en su procedencia.
tiles-consent-adds = Añade
tiles-consent-command = Un comando: { $title }
tiles-consent-setting = Un ajuste: { $description }
tiles-consent-listens = Se le informa de: { $event }
tiles-consent-asks = Pide
tiles-consent-nothing = No añade nada ni pide nada.
tiles-consent-allow = Permitir
tiles-consent-cancel = Ahora no

## What a tile is told about, on the consent sheet.

tile-event-app-ready = El inicio de { -brand-name }
tile-event-window-focused = Que { -brand-name } pase al primer plano
tile-event-window-blurred = Que cambies a otra aplicación
tile-event-user-idle = Que te ausentes del teclado
tile-event-user-active = Que vuelvas
tile-event-setting-changed = Los cambios en sus propios ajustes
tile-event-curtain-dismissed = El cierre de su cortina de privacidad
tile-event-overlay-pointer = Tus clics y arrastres sobre sus imágenes
tile-event-overlay-layout = Los cambios de tamaño y posición de tus paneles
tile-event-overlay-hidden = Que ocultes sus imágenes
