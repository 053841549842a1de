# Folds: several agents working on one goal in one repository.

cmd-fold-new = Fold: New fold…
cmd-fold-panel = Fold: Show or hide folds
cmd-fold-list = Fold: Show all folds
