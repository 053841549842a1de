/*
 * Supplies the Spanish wording of the command line's messages as one constant text. Its ids match
 * the English ones, so a message can be looked up under the same id in either language. The
 * commented lines at the top and the blank lines between groups are part of the string itself, not
 * of the C++ source, and reach whatever code reads the catalogue.
 */
#include "memory/cli/catalogs/catalogs.h"

namespace quorvane::i18n::texts {

// Participles agree with the noun in the sentence: tarea is feminine, hence "añadida", "fusionada"
// and "descartada", while fold and plan take "creado", "terminado" and "aprobado". A bare id has
// no noun to agree with, so cli-saved uses the masculine "Guardado". The user is addressed
// informally, as in "Reinicia" and "pide". In cli-forgotten the words quorvane-memory restore are
// a command to type and stay untranslated; with the id 7 the line ends in "quorvane-memory restore
// 7".
const std::string_view es = R"ftl(# quorvane-memory: messages of the command line, Spanish (es).
# One message a line, written as: id = text. Placeholders look like { $name } and stay
# exactly as they are in every translation; the ids and their order are those of en.

cli-tagline = Memoria compartida para agentes de IA entre paneles de terminal.
cli-registered = Registrado en { $agent }.
cli-updated = Se actualizó el registro de { $agent }.
cli-unchanged = { $agent } ya está configurado.
cli-not-present = No se encontró { $agent }; se omite.
cli-removed = Eliminado de { $agent }.
cli-restart-hint = Reinicia las sesiones de agentes abiertas para que carguen el servidor de memoria.

cli-status-db = Base de datos: { $path }
cli-status-binary = Programa: { $path }
cli-status-on = { $agent }: registrado
cli-status-off = { $agent }: no registrado
cli-status-workspace = { $count } entradas en { $workspace }

cli-no-entries = Todavía no hay entradas de memoria.
cli-saved = Guardado { $id }.
cli-forgotten = Olvidado { $id }. Para deshacerlo: quorvane-memory restore { $id }
cli-restored = Restaurado { $id }.

cli-error = Error ({ $code }): { $message }
cli-unknown-command = Comando desconocido: { $command }

fold-created = Fold { $slug } creado en { $folder }.
fold-start-member = Inicia { $member }: { $command }
fold-first-message = Después envíale este primer mensaje: { $message }
fold-none = Todavía no hay folds.
fold-status-head = Fold { $slug } ({ $status }): { $goal }
fold-members = Miembros (* dirige):
fold-tasks = Tareas:
fold-no-tasks = Todavía no hay tareas.

fold-task-added = Tarea { $seq } añadida: { $title }
fold-plan-approved = Plan aprobado. Tareas listas para tomar: { $count }.
fold-task-approved = La tarea { $seq } ya se puede tomar.
fold-answered = Tarea { $seq } respondida; su responsable puede continuar.
fold-changes-sent = Tarea { $seq } devuelta a { $owner }.
fold-merged = Tarea { $seq } fusionada en { $branch } ({ $commit }).
fold-conflict = La tarea { $seq } entra en conflicto con { $branch } en: { $files }. No se fusionó nada; pide a su responsable que fusione { $branch } en su rama y la entregue de nuevo.
fold-dropped = Tarea { $seq } descartada. Sigue en el historial del fold.
fold-ended = Fold { $slug } terminado. Sus ramas y worktrees se conservan en { $folder }.

cli-hooks-added = { $agent } avisará a Quorvane cuando termine un turno (hooks de aviso añadidos).
cli-hooks-skipped = { $agent } ya ejecuta { $program } al terminar un turno; los avisos quedan desactivados para él.
cli-hooks-removed = Se quitaron los hooks de aviso de { $agent }.
)ftl";

} // namespace quorvane::i18n::texts
