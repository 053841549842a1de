/*
 * Holds the Russian messages as a block of "id = text" lines that i18n.cpp searches directly, with
 * no parsing ahead and no cache. It is chosen when the language part of the deciding locale
 * variable is "ru", as in ru_RU.UTF-8. Callers pass ids and named values, so wording and word
 * order can change here without touching them, while a changed id makes lookup() miss and the
 * English text appear.
 */
#include "memory/cli/catalogs/catalogs.h"

namespace quorvane::i18n::texts {

// The catalogue has no plural forms: a count is put in as plain digits. A label before the number
// therefore suits any value, as in cli-status-workspace, where 1 and 5 read equally well. The #
// lines get no special handling in lookup(): they either lack " = " or, like the second one, have
// a left side that equals no message id.
const std::string_view ru = R"ftl(# quorvane-memory: messages of the command line, Russian (ru).
# One message a line, written as: id = text. Placeholders look like { $name } and stay
# exactly as they are in every translation; the ids and their order are those of en.

cli-tagline = Общая память для ИИ-агентов во всех панелях терминала.
cli-registered = Зарегистрировано в { $agent }.
cli-updated = Регистрация в { $agent } обновлена.
cli-unchanged = { $agent } уже настроен.
cli-not-present = { $agent } не найден; пропущено.
cli-removed = Удалено из { $agent }.
cli-restart-hint = Перезапустите открытые сессии агентов, чтобы они загрузили сервер памяти.

cli-status-db = База данных: { $path }
cli-status-binary = Программа: { $path }
cli-status-on = { $agent }: зарегистрирован
cli-status-off = { $agent }: не зарегистрирован
cli-status-workspace = Записей: { $count } в { $workspace }

cli-no-entries = Записей в памяти пока нет.
cli-saved = Сохранено: { $id }.
cli-forgotten = Забыто: { $id }. Отменить: quorvane-memory restore { $id }
cli-restored = Восстановлено: { $id }.

cli-error = Ошибка ({ $code }): { $message }
cli-unknown-command = Неизвестная команда: { $command }

fold-created = Фолд { $slug } создан в { $folder }.
fold-start-member = Запустите { $member }: { $command }
fold-first-message = Затем отправьте ему первое сообщение: { $message }
fold-none = Фолдов пока нет.
fold-status-head = Фолд { $slug } ({ $status }): { $goal }
fold-members = Участники (* ведущий):
fold-tasks = Задачи:
fold-no-tasks = Задач пока нет.

fold-task-added = Задача { $seq } добавлена: { $title }
fold-plan-approved = План утверждён. Задач готово к работе: { $count }.
fold-task-approved = Задачу { $seq } можно брать.
fold-answered = Ответ на задачу { $seq } дан; исполнитель может продолжать.
fold-changes-sent = Задача { $seq } возвращена { $owner }.
fold-merged = Задача { $seq } слита в { $branch } ({ $commit }).
fold-conflict = Задача { $seq } конфликтует с { $branch } в: { $files }. Ничего не слито; попросите исполнителя влить { $branch } в свою ветку и сдать задачу снова.
fold-dropped = Задача { $seq } отброшена. Она остаётся в истории фолда.
fold-ended = Фолд { $slug } завершён. Его ветки и рабочие копии остаются в { $folder }.

cli-hooks-added = { $agent } будет сообщать Quorvane о конце хода (хуки пробуждения добавлены).
cli-hooks-skipped = { $agent } уже запускает { $program } в конце хода; пробуждение для него отключено.
cli-hooks-removed = Хуки пробуждения удалены из { $agent }.
)ftl";

} // namespace quorvane::i18n::texts
