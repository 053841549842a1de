# Folds: several agents working on one goal in one repository.

cmd-fold-new = Fold: Nuevo fold…
cmd-fold-panel = Fold: Mostrar u ocultar folds
cmd-fold-list = Fold: Mostrar todos los folds
