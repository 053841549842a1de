# The activity drawer: the newest audit events, the check of their hash chain and the export of
# the log to a JSON Lines file.

activity-title = Активность
activity-close = Закрыть журнал активности
activity-empty = Пока никакой активности.
activity-verify = Проверить целостность
activity-verified =
    { $count ->
        [one] Цепочка цела · { $count } событие
        [few] Цепочка цела · { $count } события
        [many] Цепочка цела · { $count } событий
       *[other] Цепочка цела · { $count } события
    }
activity-broken = Цепочка нарушена на событии { $seq }
activity-verify-failed = Не удалось проверить цепочку: { $reason }
activity-preview-note = Предпросмотр в браузере: события хранятся только в памяти и не связываются в хеш-цепочку.

actor-user = Вы
actor-system = { -brand-name }
actor-tile = Плитка
actor-agent = Агент

activity-export = Экспорт…
activity-export-busy = Экспорт…
activity-exported =
    { $count ->
        [one] { $count } событие сохранено в { $name }
        [few] { $count } события сохранены в { $name }
        [many] { $count } событий сохранено в { $name }
       *[other] { $count } события сохранено в { $name }
    }
activity-exported-broken = Сохранено в { $name }, но цепочка нарушена на событии { $seq }
activity-export-failed = Не удалось экспортировать: { $reason }
