# The settings sheet: its pages, one label and description per setting, the labels of the
# settings' choices, and the profiles editor.

## Sheet

settings-title = Настройки
settings-search = Поиск настроек
settings-modified-only = Только изменённые
settings-reset = Сбросить до стандартного
settings-no-results = Нет настроек, подходящих под запрос.
settings-issues = Некоторые записи в файле настроек были пропущены.
settings-file-unread-at = Не удалось прочитать файл настроек (строка { $line }, столбец { $column }). Используются последние рабочие значения.
settings-file-unread = Не удалось прочитать файл настроек. Используются последние рабочие значения.
settings-file-open = Открыть настройки
settings-file-dismiss = Скрыть
settings-close = Закрыть настройки
settings-invalid = Не сохранено: { $reason }
settings-modified = Изменено
settings-category-appearance = Оформление
settings-category-terminal = Терминал
settings-category-profiles = Профили
settings-category-keyboard = Клавиатура
settings-category-updates = Обновления
settings-category-tiles = Плитки
settings-category-lock = Блокировка экрана

## Appearance

setting-appearance-theme-mode-label = Светлая или тёмная
setting-appearance-theme-mode-description = Светлая, тёмная или как в операционной системе. Применяется ко всем темам.
setting-appearance-theme-label = Тема
setting-appearance-theme-description = Цвета { -brand-name }. У каждой темы есть светлый и тёмный вид; настройка «Светлая или тёмная» выбирает, какой вы видите.
setting-locale-label = Язык
setting-locale-description = Язык меню и сообщений. «Язык системы» следует настройкам операционной системы.
setting-appearance-tile-overlays-label = Показывать наложения плиток
setting-appearance-tile-overlays-description = Разрешить плиткам рисовать небольшие анимации поверх панелей, например питомца на рабочем столе. Они никогда не перехватывают ввод и не видят, что в терминале.
setting-appearance-tile-sounds-label = Воспроизводить звуки плиток
setting-appearance-tile-sounds-description = Разрешить плиткам воспроизводить короткие звуки, например лай питомца на рабочем столе. Выключите, чтобы заглушить все плитки.

## Terminal

setting-terminal-font-family-label = Шрифт
setting-terminal-font-family-description = Список шрифтов CSS, например "Fira Code", monospace. Оставьте пустым для стандартного — того же шрифта, что в VS Code.
setting-terminal-font-family-placeholder = По умолчанию: { $font } (как в VS Code)
setting-terminal-font-size-label = Размер шрифта
setting-terminal-font-size-description = Размер текста в терминале, в пикселях (8–32).
setting-terminal-line-height-label = Высота строки
setting-terminal-line-height-description = Расстояние между строками, кратное размеру шрифта (1–2).
setting-terminal-cursor-style-label = Форма курсора
setting-terminal-cursor-style-description = Как рисуется текстовый курсор.
setting-terminal-cursor-style-bar = Черта
setting-terminal-cursor-style-block = Блок
setting-terminal-cursor-style-underline = Подчёркивание
setting-terminal-cursor-blink-label = Мигающий курсор
setting-terminal-cursor-blink-description = Курсор мигает. Выключается, когда система просит уменьшить движение.
setting-terminal-scrollback-label = Строк прокрутки
setting-terminal-scrollback-description = Сколько строк хранит каждая панель (1000–100 000).
setting-terminal-restore-sessions-label = Восстанавливать сеансы
setting-terminal-restore-sessions-description = Снова открывать вкладки, разделения и недавний вывод при запуске { -brand-name }. Оболочки запускаются заново.
setting-terminal-shell-integration-label = Интеграция с оболочкой
setting-terminal-shell-integration-description = Позволяет { -brand-name } видеть, где начинается каждое приглашение и каждая команда, чтобы команды становились блоками. Применяется к новым терминалам.
setting-blocks-max-output-megabytes-label = Наибольший вывод на блок (МБ)
setting-blocks-max-output-megabytes-description = Сколько вывода каждой команды сохраняется. Сверх этого хранятся первая и последняя половины.
setting-blocks-highlight-commands-label = Выделять команды
setting-blocks-highlight-commands-description = Выделять каждое приглашение и команду светлой полосой, чтобы набранное выделялось на фоне вывода.
setting-composer-enabled-label = Редактор команд
setting-composer-enabled-description = Писать команды в редакторе { -brand-name } под терминалом. Ctrl+Shift+Space выключает его для одной панели.
setting-composer-paste-guard-label = Проверять вставку перед вводом
setting-composer-paste-guard-description = Показывать предпросмотр вставки из нескольких строк или с рискованными командами, прежде чем она попадёт в редактор команд.
setting-composer-hide-while-running-label = Скрывать редактор команд, пока выполняется команда
setting-composer-hide-while-running-description = Освобождать место программе, пока выполняется команда; ИИ-агенты и полноэкранные программы сразу получают всё место. Редактор команд вернётся при следующем приглашении.
setting-composer-suggestions-label = Подсказки из истории
setting-composer-suggestions-description = Показывать серым остаток подходящей прежней команды по мере ввода. → принимает её, ⌥→ (Ctrl+→) — одно слово, Esc скрывает.
setting-composer-tab-accepts-suggestion-label = Tab принимает подсказки
setting-composer-tab-accepts-suggestion-description = Когда показана серая подсказка, Tab принимает её. Ctrl+Space по-прежнему открывает список дополнений. Выключите, чтобы Tab служил только для дополнения.
setting-composer-shell-history-label = Использовать историю моей оболочки
setting-composer-shell-history-description = Также подсказывать команды из собственного файла истории оболочки (zsh, bash или fish). Он читается только на этом компьютере, никогда не сохраняется и никуда не отправляется. Файлы истории могут содержать пароли или токены, набранные в командной строке.
setting-terminal-confirm-close-label = Подтверждать закрытие
setting-terminal-confirm-close-description = Спрашивать, прежде чем закрыть панель или вкладку, в которой ещё выполняется команда.
setting-terminal-fold-wakeups-label = Будить агентов фолдов
setting-terminal-fold-wakeups-description = Когда агент в фолде заканчивает свой ход, а его ждёт новая работа, вводить в его панель короткую строку с просьбой посмотреть. Никогда — в панель, где печатаете вы.
setting-app-confirm-quit-label = Подтверждать выход
setting-app-confirm-quit-description = Спрашивать, прежде чем { -brand-name } завершит работу ({ $keys }, закрытие окна, Alt+F4). Повторное нажатие сочетания выхода во время вопроса завершает работу сразу.
setting-app-confirm-quit-description-unbound = Спрашивать, прежде чем { -brand-name } завершит работу (закрытие окна, Alt+F4). Повторное нажатие сочетания выхода во время вопроса завершает работу сразу.
setting-app-confirm-quit-always = Всегда
setting-app-confirm-quit-running = Только когда выполняются команды
setting-app-confirm-quit-never = Никогда

## Profiles and keyboard

setting-terminal-default-profile-label = Профиль по умолчанию
setting-terminal-default-profile-description = Профиль, с которым открываются новые вкладки.
setting-terminal-profiles-label = Профили
setting-terminal-profiles-description = Именованные способы запуска терминала.
setting-keyboard-bindings-label = Сочетания клавиш
setting-keyboard-bindings-description = Ваши собственные сочетания для команд. Меняйте их на странице «Клавиатура».
profiles-empty = Профилей пока нет. Без профиля новые вкладки запускают стандартную оболочку системы.
profile-add = Добавить профиль
profile-edit = Изменить
profile-remove = Удалить
profile-save = Сохранить профиль
profile-cancel = Отмена
profile-name = Имя
profile-shell = Оболочка
profile-args = Аргументы, по одному в строке
profile-cwd = Начальная папка
profile-env = Окружение, по одному NAME=value в строке
profile-error-name = Введите имя.
profile-error-shell = Укажите оболочку.
profile-error-env = Строка { $line } не в виде NAME=value.

## Updates

setting-updates-mode-label = Обновления
setting-updates-mode-description = Как { -brand-name } получает обновления. «Автоматически» устанавливает их незаметно, а новая версия запускается, когда вы в следующий раз открываете { -brand-name }. Работающие терминалы никогда не перезапускаются.
setting-updates-mode-automatic = Автоматически
setting-updates-mode-notify = Уведомлять
setting-updates-mode-off = Выключены
setting-updates-channel-label = Канал обновлений
setting-updates-channel-description = «Стабильный» получает проверенные выпуски. «Бета» получает новые функции раньше и может быть не до конца отшлифован.
setting-updates-channel-stable = Стабильный
setting-updates-channel-beta = Бета
