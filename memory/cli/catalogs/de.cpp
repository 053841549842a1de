/*
 * Supplies the German wording of the command line's messages as a single constant text. The lines
 * are grouped as in the English catalogue: registration, status, entries, errors, folds, tasks and
 * wake-up hooks. Nothing is computed or checked here, so a misspelt id or placeholder still
 * compiles; compare each edited line with the same id in the English text.
 */
#include "memory/cli/catalogs/catalogs.h"

namespace quorvane::i18n::texts {

// German often puts the participle last, so the placeholder moves to the front: with the id 7,
// cli-saved reads "7 gespeichert." where English has "Saved 7." That is fine because placeholders
// carry names and do not depend on position. Requests to the user take the informal form, as in
// "Starte" and "Sende", and new messages should match it. Umlauts are stored as typed in a plain
// char literal, so the file's encoding and the one the compiler assumes must agree.
const std::string_view de = R"ftl(# quorvane-memory: messages of the command line, German (de).
# One message a line, written as: id = text. Placeholders look like { $name } and stay
# exactly as they are in every translation; the ids and their order are those of en.

cli-tagline = Gemeinsamer Speicher für KI-Agenten über Terminal-Bereiche hinweg.
cli-registered = Bei { $agent } registriert.
cli-updated = Registrierung für { $agent } aktualisiert.
cli-unchanged = { $agent } ist bereits eingerichtet.
cli-not-present = { $agent } wurde nicht gefunden; übersprungen.
cli-removed = Aus { $agent } entfernt.
cli-restart-hint = Starte laufende Agent-Sitzungen neu, damit sie den Speicher-Server laden.

cli-status-db = Datenbank: { $path }
cli-status-binary = Programm: { $path }
cli-status-on = { $agent }: registriert
cli-status-off = { $agent }: nicht registriert
cli-status-workspace = { $count } Einträge in { $workspace }

cli-no-entries = Noch keine Speichereinträge.
cli-saved = { $id } gespeichert.
cli-forgotten = { $id } vergessen. Rückgängig mit: quorvane-memory restore { $id }
cli-restored = { $id } wiederhergestellt.

cli-error = Fehler ({ $code }): { $message }
cli-unknown-command = Unbekannter Befehl: { $command }

fold-created = Fold { $slug } in { $folder } angelegt.
fold-start-member = { $member } starten: { $command }
fold-first-message = Sende ihm dann diese erste Nachricht: { $message }
fold-none = Noch keine Folds.
fold-status-head = Fold { $slug } ({ $status }): { $goal }
fold-members = Mitglieder (* leitet):
fold-tasks = Aufgaben:
fold-no-tasks = Noch keine Aufgaben.

fold-task-added = Aufgabe { $seq } hinzugefügt: { $title }
fold-plan-approved = Plan freigegeben. Aufgaben bereit zur Übernahme: { $count }.
fold-task-approved = Aufgabe { $seq } kann übernommen werden.
fold-answered = Aufgabe { $seq } beantwortet; ihr Besitzer kann weitermachen.
fold-changes-sent = Aufgabe { $seq } an { $owner } zurückgeschickt.
fold-merged = Aufgabe { $seq } in { $branch } zusammengeführt ({ $commit }).
fold-conflict = Aufgabe { $seq } kollidiert mit { $branch } in: { $files }. Nichts wurde zusammengeführt; bitte ihren Besitzer, { $branch } in seinen Branch zu mergen und sie erneut abzugeben.
fold-dropped = Aufgabe { $seq } verworfen. Sie bleibt im Verlauf des Folds.
fold-ended = Fold { $slug } beendet. Seine Branches und Worktrees bleiben in { $folder }.

cli-hooks-added = { $agent } meldet Quorvane, wenn ein Zug endet (Weck-Hooks hinzugefügt).
cli-hooks-skipped = { $agent } führt am Ende eines Zugs bereits { $program } aus; Wecken bleibt dafür aus.
cli-hooks-removed = Weck-Hooks aus { $agent } entfernt.
)ftl";

} // namespace quorvane::i18n::texts
