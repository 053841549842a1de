/*
 * Supplies the French wording of the command line's messages as one constant text. The view points
 * into a string literal, which lives as long as the program, so code may keep the view or slices
 * of it without copying. Its length covers the whole text up to the line break after the last
 * message, so that message ends like the others.
 */
#include "memory/cli/catalogs/catalogs.h"

namespace quorvane::i18n::texts {

// French spacing puts a space before a colon or semicolon, so labels read "{ $path }" after
// "Programme : " and the agent's state after " : "; keep that space when adding lines. Apostrophes
// as in "d'agents" and "l'instant" need no escape inside the raw string. The user is addressed
// formally, as in "Redémarrez", "Envoyez" and "demandez". Tâche is feminine, hence "ajoutée",
// "fusionnée" and "abandonnée", while fold takes "créé" and "terminé".
const std::string_view fr = R"ftl(# quorvane-memory: messages of the command line, French (fr).
# One message a line, written as: id = text. Placeholders look like { $name } and stay
# exactly as they are in every translation; the ids and their order are those of en.

cli-tagline = Mémoire partagée pour agents IA entre les volets du terminal.
cli-registered = Enregistré auprès de { $agent }.
cli-updated = Enregistrement mis à jour pour { $agent }.
cli-unchanged = { $agent } est déjà configuré.
cli-not-present = { $agent } introuvable ; ignoré.
cli-removed = Retiré de { $agent }.
cli-restart-hint = Redémarrez les sessions d'agents ouvertes pour qu'elles chargent le serveur de mémoire.

cli-status-db = Base de données : { $path }
cli-status-binary = Programme : { $path }
cli-status-on = { $agent } : enregistré
cli-status-off = { $agent } : non enregistré
cli-status-workspace = { $count } entrées dans { $workspace }

cli-no-entries = Aucune entrée de mémoire pour l'instant.
cli-saved = { $id } enregistré.
cli-forgotten = { $id } oublié. Pour annuler : quorvane-memory restore { $id }
cli-restored = { $id } restauré.

cli-error = Erreur ({ $code }) : { $message }
cli-unknown-command = Commande inconnue : { $command }

fold-created = Fold { $slug } créé dans { $folder }.
fold-start-member = Démarrer { $member } : { $command }
fold-first-message = Envoyez-lui ensuite ce premier message : { $message }
fold-none = Aucun fold pour l'instant.
fold-status-head = Fold { $slug } ({ $status }) : { $goal }
fold-members = Membres (* dirige) :
fold-tasks = Tâches :
fold-no-tasks = Aucune tâche pour l'instant.

fold-task-added = Tâche { $seq } ajoutée : { $title }
fold-plan-approved = Plan approuvé. Tâches prêtes à être prises : { $count }.
fold-task-approved = La tâche { $seq } peut être prise.
fold-answered = Tâche { $seq } répondue ; son responsable peut continuer.
fold-changes-sent = Tâche { $seq } renvoyée à { $owner }.
fold-merged = Tâche { $seq } fusionnée dans { $branch } ({ $commit }).
fold-conflict = La tâche { $seq } est en conflit avec { $branch } dans : { $files }. Rien n'a été fusionné ; demandez à son responsable de fusionner { $branch } dans sa branche et de la rendre à nouveau.
fold-dropped = Tâche { $seq } abandonnée. Elle reste dans l'historique du fold.
fold-ended = Fold { $slug } terminé. Ses branches et worktrees sont conservés dans { $folder }.

cli-hooks-added = { $agent } préviendra Quorvane à la fin de chaque tour (hooks de réveil ajoutés).
cli-hooks-skipped = { $agent } exécute déjà { $program } à la fin d'un tour ; le réveil reste désactivé pour lui.
cli-hooks-removed = Hooks de réveil retirés de { $agent }.
)ftl";

} // namespace quorvane::i18n::texts
