# The shell: title bar, welcome, help, status bar, terminal, tabs and panes, settings,
# commands and palette, keyboard shortcuts, close confirmation, sidebar and the app menu.

-brand-name = Quorvane

## Title bar and language

logo-alt = Логотип { -brand-name }
app-tagline = Ваш терминал, деталь за деталью.
theme-mode-label = Светлая или тёмная
theme-system = Как в системе
theme-light = Светлая
theme-dark = Тёмная
language-label = Язык
language-system = Язык системы
activity-open = Активность
help-open = Справка
settings-open = Настройки

## Welcome

welcome-eyebrow = Ваш терминал
welcome-title = Добро пожаловать в { -brand-name }
welcome-body = Ни один терминал не открыт. Откройте его: ваша оболочка входа, вкладки и разделённые панели готовы.
tile-theme-title = Оформление
tile-theme-body = Светлое, тёмное или как в системе. Переключается в строке заголовка.
tile-language-title = Языки
tile-language-body =
    { $count ->
        [one] { $count } язык, включая арабский с письмом справа налево.
        [few] { $count } языка, включая арабский с письмом справа налево.
        [many] { $count } языков, включая арабский с письмом справа налево.
       *[other] { $count } языка, включая арабский с письмом справа налево.
    }
tile-activity-title = Журнал активности
tile-activity-body = Каждое действие записывается в хеш-цепочку, которую можно проверить в любой момент.

## Help

help-close = Закрыть справку
help-english-only = Пока эта статья доступна только на английском.

## Status bar and crash screen

status-core-native = Ядро подключено
status-core-preview = Предпросмотр в браузере
status-schema = Схема v{ $version }
status-version = Версия { $version }
app-crash-title = Что-то пошло не так
app-crash-body = При отрисовке окна в Quorvane произошла ошибка. Ваши оболочки продолжают работать; перезагрузка вернёт их. Скопируйте подробности — это поможет нам исправить ошибку.
app-crash-copy = Копировать подробности
app-crash-reload = Перезагрузить окно

## Terminal

terminal-new = Новый терминал
terminal-label = Терминал
terminal-preview-banner = Предпросмотр в браузере: имитация оболочки. Попробуйте echo, true, false или exit; настоящие оболочки работают в настольном приложении.
terminal-failed = Не удалось запустить оболочку: { $reason }
terminal-ended = Оболочка завершила работу.
terminal-exited = Оболочка завершилась с кодом { $code }.
terminal-restart = Перезапустить
terminal-close = Закрыть панель
restored-divider = Восстановлено: { $time }
restored-hint = Эта панель показывает вывод прошлого сеанса. Нажмите Enter или запустите её, чтобы снова выполнить программу.
restored-start = Запустить
find-label = Найти в терминале
find-placeholder = Найти
find-match-case = С учётом регистра
find-whole-word = Слово целиком
find-regex = Регулярное выражение
find-previous = Предыдущее совпадение
find-next = Следующее совпадение
find-close = Закрыть поиск
find-results = { $current } из { $total }
find-none = Нет результатов
find-invalid = Недопустимое регулярное выражение

## Composer

composer-label = Ввод команды
composer-placeholder = Введите команду · Enter выполняет · Shift+Enter добавляет строку · Tab дополняет
composer-running = Выполняется · клавиши идут в программу
completion-kind-command = Команда
completion-kind-subcommand = Подкоманда
completion-kind-option = Параметр
completion-kind-value = Значение
completion-kind-file = Файл
completion-kind-folder = Папка
completion-kind-history = Из истории
paste-guard-title = Проверьте вставку · строк: { $count }
paste-guard-paste = Вставить
paste-guard-cancel = Отмена
attach-list-label =
    { $count ->
        [one] { $count } вложенный файл
        [few] { $count } вложенных файла
        [many] { $count } вложенных файлов
       *[other] { $count } вложенного файла
    }
attach-open = Открыть «{ $name }» в просмотрщике
attach-remove = Удалить «{ $name }»

## Document viewer

viewer-title = Просмотр документов
viewer-empty = Документ не открыт. Щёлкните путь к файлу в терминале, перетащите файл сюда или откройте его.
viewer-open-file = Открыть файл…
viewer-hide = Скрыть просмотр
viewer-error = Не удалось прочитать документ: { $reason }
viewer-loading = Загрузка…
viewer-unsupported = Файлы этого типа здесь не отображаются.
viewer-too-large = Этот файл слишком велик для показа.
viewer-mode = Вид Markdown
viewer-mode-preview = Просмотр
viewer-mode-raw = Исходный текст
viewer-format = Формат текста
viewer-format-wrap = Переносить строки
viewer-format-line-numbers = Номера строк
viewer-format-readable = Удобная ширина
viewer-format-size = Размер текста
viewer-format-smaller = Мельче
viewer-format-larger = Крупнее
viewer-format-reset = { $size } px, сбросить до стандартного
viewer-tabs = Открытые документы
viewer-tab-close = Закрыть { $name }
viewer-resize = Изменить размер просмотра
viewer-remote-image = Удалённое изображение не загружено
viewer-image-missing = Изображение не найдено

## Tabs and panes

tabs-label = Вкладки терминала
tab-new = Новая вкладка
tab-close = Закрыть вкладку
tab-new-with = Новая вкладка с профилем
tab-rename-label = Новое имя вкладки «{ $name }»
tab-rename-hint = Дважды щёлкните, чтобы переименовать
pane-split-right = Разделить вправо
pane-split-down = Разделить вниз
pane-zoom = Развернуть панель
pane-unzoom = Восстановить панель
pane-resize = Изменить размер панелей
pane-divider-hint = Перетащите, чтобы изменить размер. Дважды щёлкните, чтобы выровнять размеры этих панелей.
pane-close = Закрыть панель
stack-label = Вкладки этой панели
stack-new = Новая вкладка в этой панели
stack-close = Закрыть «{ $name }»
attach-files = Вложить файлы
profile-default-system = Оболочка системы по умолчанию
pane-placeholder = Здесь запустится терминал.
block-duration-ms = { $ms } мс
block-duration-s = { $s } с
block-duration-m = { $m } мин { $s } с
block-duration-h = { $h } ч { $m } мин

## Settings

setting-appearance-theme-mosaic = Мозаика
setting-appearance-theme-paper = Бумага
setting-appearance-theme-deep-sea = Глубина
setting-appearance-theme-ember = Угли
setting-appearance-theme-orchid = Орхидея

## Commands, palette, keyboard shortcuts and close confirmation

cmd-category-tabs = Вкладки
cmd-category-panes = Панели
cmd-category-terminal = Терминал
cmd-category-app = Приложение
cmd-tab-new = Новая вкладка
cmd-tab-close = Закрыть вкладку
cmd-tab-reopen = Вновь открыть закрытую вкладку
cmd-tab-next = Следующая вкладка
cmd-tab-prev = Предыдущая вкладка
cmd-tab-move-left = Переместить вкладку влево
cmd-tab-move-right = Переместить вкладку вправо
cmd-tab-rename = Переименовать вкладку
cmd-tab-goto = Перейти на вкладку { $n }
cmd-pane-split-right = Разделить панель вправо
cmd-pane-split-down = Разделить панель вниз
cmd-pane-close = Закрыть панель
cmd-pane-next = Следующая панель
cmd-pane-prev = Предыдущая панель
cmd-pane-focus-left = Перейти к панели слева
cmd-pane-focus-right = Перейти к панели справа
cmd-pane-focus-up = Перейти к панели сверху
cmd-pane-focus-down = Перейти к панели снизу
cmd-pane-resize-left = Сдвинуть край панели влево
cmd-pane-resize-right = Сдвинуть край панели вправо
cmd-pane-resize-up = Сдвинуть край панели вверх
cmd-pane-resize-down = Сдвинуть край панели вниз
cmd-pane-swap-left = Поменять с панелью слева
cmd-pane-swap-right = Поменять с панелью справа
cmd-pane-swap-up = Поменять с панелью сверху
cmd-pane-swap-down = Поменять с панелью снизу
cmd-pane-zoom = Развернуть или восстановить панель
cmd-pane-even = Выровнять панели
cmd-find-open = Найти в панели
cmd-block-prev = Предыдущий блок
cmd-block-next = Следующий блок
cmd-palette-open = Палитра команд
cmd-settings-open = Настройки
cmd-keyboard-open = Сочетания клавиш
cmd-theme-choose = Выбрать тему…
cmd-theme-next = Следующая тема
cmd-app-quit = Выйти из Quorvane
cmd-titlebar-toggle = Показать или скрыть строку заголовка
cmd-activity-toggle = Показать или скрыть активность
cmd-help-open = Справка
cmd-pane-rename = Переименовать панель
cmd-pane-stack-new = Новая вкладка в панели
cmd-pane-stack-next = Следующая вкладка в панели
cmd-pane-stack-prev = Предыдущая вкладка в панели
cmd-pane-unstack = Вынести в отдельную панель
cmd-pane-attach = Вложить файлы…
cmd-attachments-open-folder = Открыть папку вложений
cmd-viewer-toggle = Показать или скрыть просмотр документов
cmd-viewer-open-file = Открыть файл в просмотре
cmd-viewer-toggle-mode = Переключить просмотр / исходный текст
cmd-viewer-toggle-wrap = Переносить строки в просмотре
cmd-sidebar-toggle = Показать или скрыть боковую панель
cmd-sidebar-focus = Перейти к боковой панели
cmd-app-check-updates = Проверить обновления
palette-title = Палитра команд
palette-placeholder = Введите команду
palette-no-results = Подходящих команд нет
palette-edit-shortcuts = Изменить сочетания клавиш
keys-search = Поиск сочетаний клавиш
keys-reset-all = Сбросить все
keys-confirm-title = Назначить сочетание
keys-conflict = { $chord } используется командой «{ $command }». Если назначить его здесь, оно будет снято там.
keys-shell-warning = { $chord } обычно передаётся оболочке или запущенной программе. Если назначить его здесь, они перестанут его получать.
keys-assign-anyway = Всё равно назначить
keys-cancel = Отмена
keys-remove = Снять { $chord } с «{ $command }»
keys-none = Нет сочетания
keys-add-for = Добавить сочетание для «{ $command }»
keys-recording = Нажмите клавиши… (Esc — отмена)
keys-add = Добавить
keys-reset = Сбросить
close-tab-title = Закрыть эту вкладку?
close-pane-title = Закрыть эту панель?
close-running =
    { $count ->
        [one] Эта команда ещё выполняется и будет остановлена:
        [few] Эти { $count } команды ещё выполняются и будут остановлены:
        [many] Эти { $count } команд ещё выполняются и будут остановлены:
       *[other] Эти { $count } команды ещё выполняются и будут остановлены:
    }
close-unknown-command = Запущенная программа
close-more = …и ещё { $count }
close-cancel = Отмена
close-tab-confirm = Закрыть вкладку
close-pane-confirm = Закрыть панель
quit-title = Выйти из Quorvane?
quit-running =
    { $count ->
        [one] Эта команда ещё выполняется и будет остановлена:
        [few] Эти { $count } команды ещё выполняются и будут остановлены:
        [many] Эти { $count } команд ещё выполняются и будут остановлены:
       *[other] Эти { $count } команды ещё выполняются и будут остановлены:
    }
quit-idle = Сейчас ничего не выполняется.
quit-only-running = Больше не спрашивать, если ничего не выполняется
quit-cancel = Отмена
quit-confirm = Выйти
blocks-held =
    { $count ->
        [one] { $count } команда ждёт места на диске
        [few] { $count } команды ждут места на диске
        [many] { $count } команд ждут места на диске
       *[other] { $count } команды ждут места на диске
    }
blocks-held-written = Команды, ждавшие места на диске, записаны.
quit-held =
    { $count ->
        [one] { $count } команда ещё ждёт места на диске, чтобы её записать; если выйти сейчас, её запись пропадёт.
        [few] { $count } команды ещё ждут места на диске, чтобы их записать; если выйти сейчас, их записи пропадут.
        [many] { $count } команд ещё ждут места на диске, чтобы их записать; если выйти сейчас, их записи пропадут.
       *[other] { $count } команды ещё ждут места на диске, чтобы их записать; если выйти сейчас, их записи пропадут.
    }

## Sidebar

sidebar-label = Сеансы и агенты
sidebar-title = Сеансы
sidebar-hide = Скрыть боковую панель
sidebar-sessions-empty = Нет открытых сеансов.
sidebar-group-agents =
    { $count ->
        [one] { $count } агент
        [few] { $count } агента
       *[many] { $count } агентов
    }
sidebar-group-panes =
    { $count ->
        [one] { $count } панель
        [few] { $count } панели
       *[many] { $count } панелей
    }
sidebar-resize = Изменить размер боковой панели
sidebar-attention-count =
    { $count ->
        [one] { $count } ждёт вас
        [few] { $count } ждут вас
       *[many] { $count } ждут вас
    }
sidebar-status-attention = Требует вашего внимания
sidebar-status-working = Работает
sidebar-status-waiting = Ожидает
sidebar-status-idle = Простаивает
sidebar-status-starting = Запускается
sidebar-status-failed = Не удалось запустить
sidebar-status-ended = Завершён
sidebar-status-exited = Завершён с кодом { $code }
sidebar-unknown-command = Запущенная программа
sidebar-rename = Переименовать «{ $name }»
sidebar-rename-label = Новое имя для «{ $name }»
sidebar-close = Закрыть «{ $name }»
sidebar-fold-chip = Фолд
sidebar-open-fold = Открыть фолд { $name }
sidebar-open-fold-hint = Открыть этот фолд рядом с панелями ({ $keys } или двойной щелчок по заголовку)
sidebar-open-fold-hint-unbound = Открыть этот фолд рядом с панелями (также двойным щелчком по заголовку)

## App menu

menu-app = Quorvane
menu-file = Файл
menu-edit = Правка
menu-view = Вид
menu-window = Окно
menu-focus-pane = Перейти к панели
menu-resize-pane = Размер панели
menu-swap-pane = Поменять панели
menu-go-to-tab = Перейти на вкладку
menu-about = О программе Quorvane
menu-services = Службы
menu-hide = Скрыть Quorvane
menu-hide-others = Скрыть остальные
menu-show-all = Показать все
menu-quit = Завершить Quorvane
menu-undo = Отменить
menu-redo = Повторить
menu-cut = Вырезать
menu-copy = Скопировать
menu-paste = Вставить
menu-select-all = Выбрать все
menu-fullscreen = Включить/выключить полноэкранный режим
menu-minimize = Свернуть
menu-zoom = Изменить масштаб
menu-bring-all-to-front = Все окна — на передний план
