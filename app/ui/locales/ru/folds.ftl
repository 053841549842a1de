# Folds: several agents working on one goal in one repository.

cmd-fold-new = Фолд: новый фолд…
cmd-fold-panel = Фолд: показать или скрыть фолды
cmd-fold-list = Фолд: показать все фолды

## The fold panel and the fold notices

fold-panel-title = Фолды
fold-panel-new = Новый фолд
fold-panel-close = Закрыть фолды
fold-panel-empty = Фолдов пока нет. Начните с кнопки «Новый фолд».
fold-state-draft = План не утверждён
fold-state-active = Активен
fold-state-done = Готов
fold-state-archived = Завершён
fold-view-progress = Объединено задач: { $merged } из { $total }
fold-list-waiting =
    { $count ->
        [one] { $count } ждёт вас
        [few] { $count } ждут вас
        [many] { $count } ждут вас
       *[other] { $count } ждут вас
    }
fold-list-open = Открыть { $fold }
fold-list-open-button = Открыть
fold-list-ended = Завершённые ({ $count })
fold-notices = Уведомления фолдов
fold-notice-plan = Фолд «{ $fold }»: план ждёт вашего утверждения.
fold-notice-question = Фолд «{ $fold }»: у { $member } вопрос по задаче { $seq }.
fold-notice-review = Фолд «{ $fold }»: задача { $seq } готова к слиянию.
fold-notice-finish = Фолд «{ $fold }» готов: перенесите его работу в свою папку.
fold-notice-review-button = Просмотреть
fold-notice-dismiss = Скрыть

## The fold view: header, plan and callout

fold-new-loading = Поиск репозитория…
fold-view-close = Закрыть фолд
fold-view-dock = Закрепить рядом с панелями
fold-view-page = Показать страницей
fold-view-resize = Изменить размер вида фолда
fold-view-all = Все фолды
fold-view-all-hint = Показать все фолды, включая завершённые
fold-view-progress-label = Объединённые задачи
fold-view-tasks = Задачи
fold-autopilot-ask = Спрашивать
fold-autopilot-hands-off = Без вмешательства
fold-autopilot-full = Полный
fold-autopilot-ask-what = Агенты спрашивают перед каждым действием, требующим одобрения.
fold-autopilot-hands-off-what = Агенты правят файлы и выполняют обычные команды в своих рабочих деревьях, не спрашивая.
fold-autopilot-full-what = Агенты выполняют любые команды, не спрашивая, в том числе выходящие за пределы их рабочих деревьев.
fold-autopilot-chip = Автопилот: { $level }
fold-autopilot-chip-installs = установка разрешена
fold-panel-started-from = Начат от { $branch }
fold-panel-plan = План
fold-panel-no-plan = Плана пока нет. Ведущий напишет его при запуске.
fold-callout-title = Все задачи объединены
fold-callout-body = Общая работа лежит в интеграционной ветке фолда. Перенесите её в { $base } в своей папке или сначала попробуйте.
fold-callout-in-title = Работа в вашей папке
fold-callout-in-body = Она слита в { $base }. Попробуйте её из своей папки.
fold-action-try = Попробовать
fold-action-try-first = Сначала попробовать
fold-action-approve-plan = Утвердить план
fold-action-bring-in = Перенести в { $base }
fold-action-end = Завершить фолд
fold-end-title = Завершить этот фолд?
fold-end-body = Агенты перестанут получать из него работу, а он переместится в завершённые фолды.
fold-end-unmerged =
    { $count ->
        [one] { $count } задача ещё не слита: её работа останется в ветке её агента.
        [few] { $count } задачи ещё не слиты: их работа останется в ветках агентов.
        [many] { $count } задач ещё не слито: их работа останется в ветках агентов.
       *[other] { $count } задачи ещё не слито: их работа останется в ветках агентов.
    }
fold-end-close-panes = Закрыть панели фолда
fold-confirm-bring-title = Перенести работу фолда в { $base }?
fold-confirm-bring-body = Quorvane сольёт интеграционную ветку фолда в { $base } в вашей папке. Ничего не собирается и не запускается.
fold-stats-merged = слито
fold-stats-working = агентов работает

## The board and the tasks

fold-column-waiting = Ждут вас
fold-column-todo = К выполнению
fold-column-progress = В работе
fold-column-done = Готово
fold-status-draft = Черновик
fold-status-open = Открыта
fold-status-working = В работе
fold-status-blocked = Есть вопрос
fold-status-review = Готова к слиянию
fold-status-merged = Слита
fold-status-dropped = Отброшена
fold-panel-add-task = Добавить задачу
fold-panel-add-task-button = Добавить
fold-panel-no-tasks = Задач пока нет.
fold-task-title = Название
fold-task-body = Что нужно сделать (необязательно)
fold-task-for-label = Для
fold-task-anyone = Для любого
fold-task-owner = Исполнитель: { $member }
fold-task-for = Предназначена для { $member }
fold-task-brief = Поручение
fold-task-question = Вопрос
fold-task-summary = Сдано
fold-task-history = История
fold-task-history-earlier =
    { $count ->
        [one] { $count } более ранняя заметка
        [few] { $count } более ранние заметки
        [many] { $count } более ранних заметок
       *[other] { $count } более ранней заметки
    }
fold-task-read = Читать полностью
fold-reader-back = Назад к доске
fold-show-more = Показать больше
fold-show-less = Показать меньше
fold-note-progress = о ходе работы:
fold-note-question = вопрос:
fold-note-answer = ответ:
fold-note-changes = запрос изменений:
fold-note-summary = итог:
fold-you = Вы
fold-send = Отправить
fold-cancel = Отмена
fold-write-answer = Напишите ответ
fold-write-changes = Что нужно изменить?
fold-action-approve = Утвердить
fold-action-answer = Ответить
fold-action-merge = Слить
fold-action-changes = Запросить изменения
fold-action-drop = Отбросить
fold-action-complete = Отметить выполненной
fold-action-complete-hint = Закрыть задачу как выполненную, если её работа уже в фолде
fold-confirm-complete-title = Отметить задачу { $seq } выполненной?
fold-confirm-complete-body = Она закроется как слитая без собственного слияния. Используйте это, когда её работу уже принесли другие задачи.
fold-confirm-drop-title = Отбросить задачу { $seq }?
fold-confirm-drop-body = Над ней больше никто не работает. Работа, уже лежащая в ветке агента, останется там.
fold-confirm-drop = Отбросить задачу
fold-done-approved = План утверждён. Теперь агенты могут брать задачи.
fold-done-approved-task = Задача { $seq } утверждена.
fold-done-task-added = Задача добавлена.
fold-done-answered = На задачу { $seq } дан ответ.
fold-done-changes = Задача { $seq } возвращена с вашей заметкой.
fold-done-completed = Задача { $seq } отмечена выполненной.
fold-done-dropped = Задача { $seq } отброшена.
fold-done-merged = Задача { $seq } слита.
fold-done-conflict = В задаче { $seq } конфликты в { $files }. Ничего не слито; попросите её исполнителя влить интеграционную ветку и сдать задачу снова.
fold-done-conflict-sent = В задаче { $seq } конфликты в { $files }. Ничего не слито; задача возвращена { $member }, чтобы разрешить конфликты и сдать её снова.
fold-done-brought-in = Работа фолда теперь в { $base } в вашей папке.
fold-done-bring-conflict = Не удалось перенести: { $files } изменены и в вашей ветке. Ничего не изменено.
fold-done-ended = Фолд завершён. Его ветки и рабочие деревья сохранены.
fold-done-ended-closed = Фолд завершён, его панели закрыты. Его ветки и рабочие деревья сохранены.

## Members

fold-panel-members = Участники
fold-panel-lead = ведущий
fold-panel-add-member = Добавить агента
fold-panel-add-member-pick = Выбрать…
fold-member-idle = ждёт в приглашении
fold-member-busy = работает
fold-member-unknown = отчёта пока нет
fold-pane-closed = панель закрыта
fold-pane-stopped = не запущен
fold-member-on-task = над задачей { $seq }
fold-member-rename = Переименовать { $member }
fold-member-rename-label = Новое имя для { $member }
fold-member-rename-save = Сохранить
fold-member-actions = Действия для { $member }
fold-action-open-agent = Открыть
fold-action-start-agent = Запустить
fold-action-nudge = Поторопить
fold-action-stop-agent = Остановить агента
fold-action-remove = Удалить
fold-action-message-of = Написать { $member }
fold-action-show-pane-of = Показать панель { $member }
fold-confirm-remove-title = Удалить { $member } из фолда?
fold-confirm-remove-body = Начатая им работа вернётся в открытые задачи, а задачи, предназначенные ему, станут общими. Его панель закроется. Его копия проекта и история сохранятся.
fold-add-agent-confirm = Добавить ещё одного { $agent } в «{ $fold }»? Он получит свою копию проекта и новую панель и сразу начнёт работу. Над чем он работает, решает ведущий.
fold-add-agent-button = Добавить { $agent }
fold-done-member = Добавлен { $member }.
fold-done-removed = { $member } удалён из фолда. Начатая им работа вернулась остальным.
fold-done-renamed = Новое имя: { $member }.
fold-done-started = Агент { $member } снова запущен.
fold-done-opened = Для { $member } открыта панель и запущен агент.
fold-done-nudged = { $member } поторопили.
fold-done-stopped = { $member } попросили остановиться.
fold-done-message = Отправлено { $member }.
fold-message-not-running = Агент { $member } не запущен: сначала запустите его, затем отправьте сообщение.
fold-message-placeholder = Скажите что-нибудь { $member }: подсказку, поправку, вопрос…
fold-message-hint = Сообщение идёт прямо агенту, а не в список задач.

## Activity: one sentence per kind of event; $who is empty for your own.

fold-view-activity = Активность
fold-view-no-activity = Пока ничего не произошло.
fold-event-create = Фолд запущен.
fold-event-plan-write = План написан.
fold-event-plan-approve = План утверждён.
fold-event-task-create =
    { $you ->
        [yes] Задача { $seq } добавлена.
       *[other] Задача { $seq } предложена.
    }
fold-event-task-approve = Задача { $seq } утверждена.
fold-event-task-assign = Задача { $seq } поручена { $member }.
fold-event-task-claim = Задача { $seq } взята в работу.
fold-event-task-progress = Сообщено о ходе задачи { $seq }.
fold-event-task-block = Задан вопрос по задаче { $seq }.
fold-event-task-answer = Дан ответ на вопрос по задаче { $seq }.
fold-event-task-done = Задача { $seq } сдана.
fold-event-task-release = Задача { $seq } возвращена.
fold-event-task-drop = Задача { $seq } отброшена.
fold-event-task-complete = Задача { $seq } отмечена выполненной.
fold-event-merge = Задача { $seq } слита.
fold-event-merge-changes = По задаче { $seq } запрошены изменения.
fold-event-merge-conflict = При слиянии задачи { $seq } возник конфликт.
fold-event-member-add = { $member } добавлен в фолд.
fold-event-member-rename = { $member } переименован.
fold-event-member-message = { $member } отправлено сообщение.
fold-event-member-remove = { $member } удалён из фолда.
fold-event-bring-in = Работа фолда перенесена.
fold-event-bring-in-conflict = При переносе работы возник конфликт.
fold-event-archive = Фолд завершён.
fold-event-other = Фолд обновлён.
