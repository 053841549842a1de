# Updates and the memory-tool installation notice.

## The first-run question of how updates arrive

update-onboarding-title = Поддерживать { -brand-name } в актуальном состоянии?
update-onboarding-body = Обновления приносят исправления и заплатки безопасности. Выберите, как их получать.
update-onboarding-recommended = рекомендуется
update-onboarding-automatic-detail = Устанавливаются незаметно в фоне. Новая версия запустится, когда вы в следующий раз откроете { -brand-name }; ничто запущенное не прерывается.
update-onboarding-notify-detail = Сообщает о доступном обновлении, а когда его установить, решаете вы.
update-onboarding-off-detail = Никогда не проверяет. Проверить можно вручную из палитры команд.
update-onboarding-later = Это можно изменить в любой момент в разделе «Настройки → Обновления».
update-onboarding-continue = Продолжить

## The update item of the status bar

update-available = Доступно обновление { $version }
update-install-now = Установить
update-installed = Обновление { $version } готово и запустится, когда вы в следующий раз откроете { -brand-name }
update-ready-on-quit = Обновление { $version } установится при выходе
update-updated = Обновлено до { $version }
update-rolled-back = Версия { $version } не запустилась как следует, поэтому восстановлена предыдущая версия
update-failed = Не удалось проверить обновления
update-failed-download = Не удалось загрузить обновление
update-failed-install = Не удалось установить обновление
update-dismiss = Скрыть

## The update card

update-card-available-title = Доступен { -brand-name } { $version }
update-card-available-body = Установить сейчас? Обновление вступит в силу после перезапуска.
update-card-ready-title = { -brand-name } { $version } готов
update-card-ready-body = Перезапустите, чтобы начать им пользоваться. Перед закрытием будут показаны выполняющиеся команды.
update-card-restart = Перезапустить сейчас
update-card-later = Позже

## The memory-tools notice

memory-tools-installed-title = Инструменты памяти установлены
memory-tools-updated-title = Инструменты памяти обновлены
memory-tools-failed-title = Не удалось обновить инструменты памяти
memory-tools-done-body = Теперь агенты получают общую память и инструменты фолдов из этой версии. Перезапустите уже работающие сеансы агентов.
memory-tools-failed-body = Пока это не исправлено, агенты могут остаться без общей памяти и фолдов: { $reason }. Чтобы установить их вручную, скопируйте bin/quorvane-memory из папки установки в ~/.local/bin.
memory-tools-ok = ОК
