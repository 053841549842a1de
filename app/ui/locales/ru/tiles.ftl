# Tiles: extensions, their consent and their panel.

cmd-category-tiles = Плитки

## Permissions a tile asks for, on the consent sheet.

tile-perm-window-curtain = Закрывать Quorvane защитной шторкой
tile-perm-window-protect = Скрывать Quorvane от демонстрации экрана, записей и снимков экрана
tile-perm-unavailable = { $permission } (нужна более новая версия Quorvane)

## The curtain a tile draws over the window, and tile notices.

tiles-curtain-label = { -brand-name } скрыт
tiles-curtain-default = { -brand-name } скрыт. Щёлкните или нажмите любую клавишу, чтобы вернуться.
tiles-curtain-by = Скрыто плиткой { $name }
tiles-notices = Уведомления плиток
tiles-notice-dismiss = Скрыть
tiles-pending =
    { $count ->
        [one] { $count } плитка ждёт вашего согласия.
        [few] { $count } плитки ждут вашего согласия.
        [many] { $count } плиток ждут вашего согласия.
       *[other] { $count } плитки ждут вашего согласия.
    }
tiles-pending-review = Просмотреть
