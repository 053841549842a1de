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

## The tiles panel in Settings.

tiles-intro = Плитки добавляют { -brand-name } новые возможности. Встроенные плитки поставляются с приложением; свои плитки кладите в папку плиток.
tiles-open-folder = Открыть папку плиток
tiles-reload = Перезагрузить плитки
tiles-empty = Плитки не найдены.
tiles-source-bundled = Встроенная
tiles-source-local = Локальная
tiles-source-trial = На пробу
tiles-trial-note = Запущена на пробу из фолда: не установлена и исчезнет после перезапуска { -brand-name }.
tiles-stop-trying = Прекратить пробу
tiles-status-ready = Включена
tiles-status-running = Включена, работает
tiles-status-off = Выключена
tiles-status-consent = Ждёт вашего согласия, чтобы запуститься
tiles-status-removed = Удалена — восстановите её, чтобы снова пользоваться
tiles-status-error = Не удалось загрузить: { $reason }
tiles-enabled = Включить или выключить { $name }
tiles-review = Просмотреть и разрешить…
tiles-remove = Удалить
tiles-restore = Восстановить
tiles-permissions = Разрешения
tiles-no-permissions = Этой плитке не нужны никакие разрешения.
tiles-log = Журнал ({ $count })
tiles-setting-number = Введите число не меньше 0.

## The consent sheet.

tiles-consent-title = Разрешить { $name }?
tiles-consent-intro = { $name } ({ $id }, версия { $version }) — плитка из вашей папки плиток. Разрешайте её, только если доверяете её источнику.
tiles-consent-adds = Она добавляет
tiles-consent-command = Команду: { $title }
tiles-consent-setting = Настройку: { $description }
tiles-consent-listens = Она узнаёт о событии: { $event }
tiles-consent-asks = Она просит
tiles-consent-nothing = Она ничего не добавляет и ничего не просит.
tiles-consent-allow = Разрешить
tiles-consent-cancel = Не сейчас

## What a tile is told about, on the consent sheet.

tile-event-app-ready = Запуск { -brand-name }
tile-event-window-focused = Переход { -brand-name } на передний план
tile-event-window-blurred = Ваш переход в другое приложение
tile-event-user-idle = Ваше отсутствие за клавиатурой
tile-event-user-active = Ваше возвращение
tile-event-setting-changed = Изменения её собственных настроек
tile-event-curtain-dismissed = Закрытие её защитной шторки
tile-event-overlay-pointer = Ваши щелчки и перетаскивания на её картинках
tile-event-overlay-layout = Изменения размера и положения ваших панелей
tile-event-overlay-hidden = Скрытие её картинок
