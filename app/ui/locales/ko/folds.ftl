# Folds: several agents working on one goal in one repository.

cmd-fold-new = 폴드: 새 폴드…
cmd-fold-panel = 폴드: 폴드 표시 또는 숨기기
cmd-fold-list = 폴드: 모든 폴드 보기
