# Folds: several agents working on one goal in one repository.

cmd-fold-new = Fold: Nuovo fold…
cmd-fold-panel = Fold: Mostra o nascondi i fold
cmd-fold-list = Fold: Mostra tutti i fold
