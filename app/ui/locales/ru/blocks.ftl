# Command blocks drawn over each terminal pane: their status, bar and actions, the banner shown
# when a shell sends no shell-integration marks, and the searchable history panel.

## Block bar

block-status-running = Выполняется
block-status-ok = Успешно
block-status-failed = Ошибка, код выхода { $code }
block-status-interrupted = Прервано
block-status-interactive = Интерактивная программа
block-select = Выбрать блок { $command }
block-branch = Ветка Git { $branch }
block-copy-output = Копировать вывод
block-copy-command = Копировать команду
block-rerun = Запустить снова
block-rerun-refused = Не удалось запустить снова
block-bookmark = Добавить закладку
block-unbookmark = Удалить закладку
block-rename = Переименовать
block-rename-field = Название этого блока
block-toolbar-label = Блок { $command }
block-label-title = { $label }: { $command }
block-command-unknown = Неизвестная команда
block-output-omitted = [… { $size } { $unit } вывода не сохранено …]

## Banner

blocks-unavailable = Эта оболочка не отправляет метки интеграции, поэтому её команды не показываются как блоки.
blocks-learn-more = Подробнее
blocks-dismiss = Скрыть

## History panel

history-title = История команд
history-search = Поиск по истории команд
history-count =
    { $count ->
        [one] { $count } команда
        [few] { $count } команды
        [many] { $count } команд
       *[other] { $count } команды
    }
history-empty = Подходящих команд нет.
history-tag-here = эта папка
history-tag-shell = история оболочки
history-hint = Enter или Tab вставляет, { $run } запускает, Escape закрывает.
