# The composer’s paste guard.

paste-guard-join = Unir en una línea
paste-guard-wrapped = Parece un comando partido en varias líneas, como los agentes de IA muestran los comandos largos. Únelo para ejecutarlo como un solo comando.
paste-joined-note = Unido en una línea · líneas: { $count }
paste-joined-keep = Mantener las líneas
paste-joined-dismiss = Cerrar
paste-risk-rm-root = Borra archivos a partir de la raíz o de la carpeta personal.
paste-risk-pipe-to-shell = Ejecuta un script descargado de internet.
paste-risk-sudo = Se ejecuta con permisos de administrador (sudo).
paste-risk-disk-write = Escribe directamente en un disco o lo formatea.
paste-risk-chmod-root = Cambia los permisos de todos los archivos del sistema.
paste-risk-fork-bomb = Inicia procesos hasta que el equipo deja de responder.
paste-risk-hidden-chars = Contiene caracteres invisibles que pueden ocultar lo que realmente se ejecuta.
