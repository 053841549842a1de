# Reloading and restarting the app, and the restart question.

cmd-app-reload = Recarregar o Quorvane
cmd-app-restart = Reiniciar o Quorvane
restart-title = Reiniciar o Quorvane?
restart-running =
    { $count ->
        [one] Este comando ainda está em execução e será interrompido:
       *[other] Estes { $count } comandos ainda estão em execução e serão interrompidos:
    }
restart-idle = Suas abas, divisões e a saída recente voltam depois de reiniciar.
restart-confirm = Reiniciar
restart-keep-hint = Para mantê-los em execução, use Recarregar o Quorvane.
