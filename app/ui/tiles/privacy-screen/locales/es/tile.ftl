tile-name = Pantalla de privacidad
tile-description = Cubre Quorvane para que la gente de alrededor no pueda leer tu pantalla, y puede ocultarlo al compartir pantalla.
cmd-hide = Ocultar Quorvane
curtain-message = Oculto para proteger información confidencial. Haz clic o pulsa cualquier tecla para continuar.
setting-idle = Ocultar Quorvane tras estos minutos de inactividad (0 = nunca)
setting-away = Ocultar Quorvane cada vez que cambies a otra aplicación
setting-sharing = Excluir Quorvane de las pantallas compartidas, las grabaciones y las capturas de pantalla
setting-message = Mostrar un mensaje en la cortina (desactivado: solo desenfoque)
setting-transparency = Transparencia de la cortina en porcentaje (0 = opaca, 100 = solo desenfoque)
setting-lock = Exigir desbloqueo para volver (elige cómo en Configuración → Bloqueo de pantalla)
lock-not-set-up = El bloqueo de pantalla no está configurado, así que Quorvane se ocultó sin bloqueo. Configúralo en Configuración → Bloqueo de pantalla.
