/*
 * Holds the Brazilian Portuguese wording of the command line as one string built into the program,
 * so no catalogue file is read at run time. catalogs() in i18n.cpp lists it under "pt-BR", and
 * lookup() scans it from the top for each message. normalize_locale() maps the whole language to
 * it, so LANG=pt_PT.UTF-8 gets this text too. An id absent here is answered from the English
 * catalogue.
 */
#include "memory/cli/catalogs/catalogs.h"

namespace quorvane::i18n::texts {

// lookup() takes a single line and returns what follows its first " = ", so a line break inside a
// message would cut the message short. Placeholders are matched literally, single spaces included:
// "{$agent}" would be printed unchanged. One may occur twice, as { $branch } does in
// fold-conflict, and both are filled in. The text must not contain the closing mark of the raw
// string.
const std::string_view pt_br = R"ftl(# quorvane-memory: messages of the command line, Brazilian Portuguese (pt-BR).
# One message a line, written as: id = text. Placeholders look like { $name } and stay
# exactly as they are in every translation; the ids and their order are those of en.

cli-tagline = Memória compartilhada para agentes de IA entre painéis do terminal.
cli-registered = Registrado no { $agent }.
cli-updated = Registro atualizado para { $agent }.
cli-unchanged = { $agent } já está configurado.
cli-not-present = { $agent } não foi encontrado; ignorado.
cli-removed = Removido do { $agent }.
cli-restart-hint = Reinicie as sessões de agentes abertas para que carreguem o servidor de memória.

cli-status-db = Banco de dados: { $path }
cli-status-binary = Programa: { $path }
cli-status-on = { $agent }: registrado
cli-status-off = { $agent }: não registrado
cli-status-workspace = { $count } entradas em { $workspace }

cli-no-entries = Ainda não há entradas de memória.
cli-saved = { $id } salvo.
cli-forgotten = { $id } esquecido. Para desfazer: quorvane-memory restore { $id }
cli-restored = { $id } restaurado.

cli-error = Erro ({ $code }): { $message }
cli-unknown-command = Comando desconhecido: { $command }

fold-created = Fold { $slug } criado em { $folder }.
fold-start-member = Inicie { $member }: { $command }
fold-first-message = Depois envie esta primeira mensagem: { $message }
fold-none = Ainda não há folds.
fold-status-head = Fold { $slug } ({ $status }): { $goal }
fold-members = Membros (* lidera):
fold-tasks = Tarefas:
fold-no-tasks = Ainda não há tarefas.

fold-task-added = Tarefa { $seq } adicionada: { $title }
fold-plan-approved = Plano aprovado. Tarefas prontas para assumir: { $count }.
fold-task-approved = A tarefa { $seq } pode ser assumida.
fold-answered = Tarefa { $seq } respondida; o responsável pode continuar.
fold-changes-sent = Tarefa { $seq } devolvida para { $owner }.
fold-merged = Tarefa { $seq } mesclada em { $branch } ({ $commit }).
fold-conflict = A tarefa { $seq } conflita com { $branch } em: { $files }. Nada foi mesclado; peça ao responsável que mescle { $branch } no branch dele e entregue de novo.
fold-dropped = Tarefa { $seq } descartada. Ela continua no histórico do fold.
fold-ended = Fold { $slug } encerrado. Seus branches e worktrees ficam em { $folder }.

cli-hooks-added = { $agent } avisará o Quorvane ao terminar um turno (hooks de despertar adicionados).
cli-hooks-skipped = { $agent } já executa { $program } ao terminar um turno; o despertar fica desligado para ele.
cli-hooks-removed = Hooks de despertar removidos do { $agent }.
)ftl";

} // namespace quorvane::i18n::texts
