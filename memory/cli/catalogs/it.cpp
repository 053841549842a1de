/*
 * Supplies the Italian wording of the command line's messages as one constant text. The value is a
 * string_view built from a literal, so it owns no memory and cannot be changed while the program
 * runs. A new message belongs at the same place as in the English catalogue, under the same id,
 * with the same placeholder names.
 */
#include "memory/cli/catalogs/catalogs.h"

namespace quorvane::i18n::texts {

// Attività is the same word in singular and plural, so it serves both as the heading in fold-tasks
// and for a single task in fold-task-added. It is feminine, hence "aggiunta", "unita" and
// "scartata", while fold takes "creato" and "terminato". In fold-plan-approved the number stands
// after a colon, so the sentence needs no other form for one or many: a count of 1 ends in "da
// prendere: 1." The user is addressed informally, as in "Riavvia" and "chiedi".
const std::string_view it = R"ftl(# quorvane-memory: messages of the command line, Italian (it).
# One message a line, written as: id = text. Placeholders look like { $name } and stay
# exactly as they are in every translation; the ids and their order are those of en.

cli-tagline = Memoria condivisa per agenti IA tra i riquadri del terminale.
cli-registered = Registrato con { $agent }.
cli-updated = Registrazione aggiornata per { $agent }.
cli-unchanged = { $agent } è già configurato.
cli-not-present = { $agent } non trovato; saltato.
cli-removed = Rimosso da { $agent }.
cli-restart-hint = Riavvia le sessioni degli agenti in corso perché carichino il server di memoria.

cli-status-db = Database: { $path }
cli-status-binary = Programma: { $path }
cli-status-on = { $agent }: registrato
cli-status-off = { $agent }: non registrato
cli-status-workspace = { $count } voci in { $workspace }

cli-no-entries = Ancora nessuna voce di memoria.
cli-saved = Salvato { $id }.
cli-forgotten = Dimenticato { $id }. Per annullare: quorvane-memory restore { $id }
cli-restored = Ripristinato { $id }.

cli-error = Errore ({ $code }): { $message }
cli-unknown-command = Comando sconosciuto: { $command }

fold-created = Fold { $slug } creato in { $folder }.
fold-start-member = Avvia { $member }: { $command }
fold-first-message = Poi inviagli questo primo messaggio: { $message }
fold-none = Ancora nessun fold.
fold-status-head = Fold { $slug } ({ $status }): { $goal }
fold-members = Membri (* guida):
fold-tasks = Attività:
fold-no-tasks = Ancora nessuna attività.

fold-task-added = Attività { $seq } aggiunta: { $title }
fold-plan-approved = Piano approvato. Attività pronte da prendere: { $count }.
fold-task-approved = L'attività { $seq } può essere presa.
fold-answered = Risposto all'attività { $seq }; il suo titolare può proseguire.
fold-changes-sent = Attività { $seq } rimandata a { $owner }.
fold-merged = Attività { $seq } unita in { $branch } ({ $commit }).
fold-conflict = L'attività { $seq } è in conflitto con { $branch } in: { $files }. Non è stato unito nulla; chiedi al suo titolare di unire { $branch } nel proprio branch e di consegnarla di nuovo.
fold-dropped = Attività { $seq } scartata. Resta nella cronologia del fold.
fold-ended = Fold { $slug } terminato. I suoi branch e worktree restano in { $folder }.

cli-hooks-added = { $agent } avviserà Quorvane quando finisce un turno (hook di risveglio aggiunti).
cli-hooks-skipped = { $agent } esegue già { $program } alla fine di un turno; il risveglio resta disattivato.
cli-hooks-removed = Hook di risveglio rimossi da { $agent }.
)ftl";

} // namespace quorvane::i18n::texts
