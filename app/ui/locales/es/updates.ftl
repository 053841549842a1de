# Updates and the memory-tool installation notice.

## The first-run question of how updates arrive

update-onboarding-title = ¿Mantener { -brand-name } al día?
update-onboarding-body = Las actualizaciones traen correcciones y parches de seguridad. Elige cómo llegan.
update-onboarding-recommended = recomendado
update-onboarding-automatic-detail = Se instala en segundo plano sin molestar. La nueva versión se inicia la próxima vez que abras { -brand-name }; no se interrumpe nada de lo que está en ejecución.
update-onboarding-notify-detail = Te avisa cuando hay una actualización disponible, y tú eliges cuándo instalarla.
update-onboarding-off-detail = Nunca busca actualizaciones. Puedes buscarlas igualmente desde la paleta de comandos.
update-onboarding-later = Puedes cambiarlo cuando quieras en Configuración → Actualizaciones.
update-onboarding-continue = Continuar

## The update item of the status bar

update-available = Actualización { $version } disponible
update-install-now = Instalar
update-installed = La actualización { $version } está lista y se inicia la próxima vez que abras { -brand-name }
update-ready-on-quit = La actualización { $version } se instala al salir
update-updated = Actualizado a { $version }
update-rolled-back = La versión { $version } no se inició correctamente, así que se restauró la versión anterior
update-failed = No se pudo buscar actualizaciones
update-failed-download = No se pudo descargar la actualización
update-failed-install = No se pudo instalar la actualización
update-dismiss = Descartar

## The update card

update-card-available-title = { -brand-name } { $version } está disponible
update-card-available-body = ¿Instalarla ahora? Se aplica tras un reinicio.
update-card-ready-title = { -brand-name } { $version } está lista
update-card-ready-body = Reinicia para empezar a usarla. Los comandos en ejecución se muestran antes de cerrar nada.
update-card-restart = Reiniciar ahora
update-card-later = Más tarde

## The memory-tools notice

memory-tools-installed-title = Herramientas de memoria instaladas
memory-tools-updated-title = Herramientas de memoria actualizadas
memory-tools-failed-title = No se pudieron actualizar las herramientas de memoria
memory-tools-done-body = Los agentes ya tienen la memoria compartida y las herramientas de folds de esta versión. Reinicia las sesiones de agentes que ya estén en ejecución.
memory-tools-failed-body = Los agentes pueden perder la memoria compartida y los folds hasta que se solucione: { $reason }. Copia bin/quorvane-memory de la carpeta de instalación en ~/.local/bin para instalarlas a mano.
memory-tools-ok = Aceptar
