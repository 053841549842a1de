# Folds: several agents working on one goal in one repository.

cmd-fold-new = Fold : Nouveau fold…
cmd-fold-panel = Fold : Afficher ou masquer les folds
cmd-fold-list = Fold : Afficher tous les folds
