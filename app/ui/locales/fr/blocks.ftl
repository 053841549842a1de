# Command blocks drawn over each terminal pane: their status, bar and actions, the banner shown
# when a shell sends no shell-integration marks, and the searchable history panel.

## Block bar

block-status-running = En cours
block-status-ok = Réussi
block-status-failed = Échec avec le code de sortie { $code }
block-status-interrupted = Interrompu
block-status-interactive = Programme interactif
block-select = Sélectionner le bloc de { $command }
block-branch = Branche Git { $branch }
block-copy-output = Copier la sortie
block-copy-command = Copier la commande
block-rerun = Relancer
block-rerun-refused = Impossible de relancer
block-bookmark = Ajouter un signet
block-unbookmark = Retirer le signet
block-rename = Renommer
block-rename-field = Nom de ce bloc
block-toolbar-label = Bloc { $command }
block-label-title = { $label } : { $command }
block-command-unknown = Commande inconnue
block-output-omitted = [… { $size } { $unit } de sortie non conservés …]

## Banner

blocks-unavailable = Ce shell n’envoie aucune marque d’intégration, ses commandes ne sont donc pas affichées en blocs.
blocks-learn-more = En savoir plus
blocks-dismiss = Ignorer

## History panel

history-title = Historique des commandes
history-search = Rechercher dans l’historique des commandes
history-count =
    { $count ->
        [one] { $count } commande
       *[other] { $count } commandes
    }
history-empty = Aucune commande ne correspond.
history-tag-here = ce dossier
history-tag-shell = historique du shell
history-hint = Entrée ou Tab insère, { $run } exécute, Échap ferme.
