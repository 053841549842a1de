# Folds: several agents working on one goal in one repository.

cmd-fold-new = الفريق: فريق جديد…
cmd-fold-panel = الفريق: إظهار الفرق أو إخفاؤها
cmd-fold-list = الفريق: عرض كل الفرق
