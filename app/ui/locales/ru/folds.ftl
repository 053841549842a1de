# Folds: several agents working on one goal in one repository.

cmd-fold-new = Фолд: новый фолд…
cmd-fold-panel = Фолд: показать или скрыть фолды
cmd-fold-list = Фолд: показать все фолды
