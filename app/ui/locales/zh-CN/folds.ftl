# Folds: several agents working on one goal in one repository.

cmd-fold-new = 协作组：新建协作组…
cmd-fold-panel = 协作组：显示或隐藏协作组
cmd-fold-list = 协作组：显示所有协作组
