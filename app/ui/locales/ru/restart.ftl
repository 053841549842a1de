# Reloading and restarting the app, and the restart question.

cmd-app-reload = Перезагрузить Quorvane
cmd-app-restart = Перезапустить Quorvane
restart-title = Перезапустить Quorvane?
restart-running =
    { $count ->
        [one] Эта команда ещё выполняется и будет остановлена:
        [few] Эти { $count } команды ещё выполняются и будут остановлены:
        [many] Эти { $count } команд ещё выполняются и будут остановлены:
       *[other] Эти { $count } команды ещё выполняются и будут остановлены:
    }
restart-idle = Вкладки, разделения и недавний вывод вернутся после перезапуска.
restart-confirm = Перезапустить
restart-keep-hint = Чтобы они продолжили работать, используйте «Перезагрузить Quorvane».
