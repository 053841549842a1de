# Reloading and restarting the app, and the restart question.

cmd-app-reload = Recargar Quorvane
cmd-app-restart = Reiniciar Quorvane
restart-title = ¿Reiniciar Quorvane?
restart-running =
    { $count ->
        [one] Este comando sigue en ejecución y se detendrá:
       *[other] Estos { $count } comandos siguen en ejecución y se detendrán:
    }
restart-idle = Tus pestañas, divisiones y la salida reciente vuelven después del reinicio.
restart-confirm = Reiniciar
restart-keep-hint = Para que sigan en ejecución, usa Recargar Quorvane.
