# Folds: several agents working on one goal in one repository.

cmd-fold-new = Fold: Neuer Fold…
cmd-fold-panel = Fold: Folds ein- oder ausblenden
cmd-fold-list = Fold: Alle Folds anzeigen
