# Folds: several agents working on one goal in one repository.

cmd-fold-new = Fold: Novo fold…
cmd-fold-panel = Fold: Mostrar ou ocultar folds
cmd-fold-list = Fold: Mostrar todos os folds
