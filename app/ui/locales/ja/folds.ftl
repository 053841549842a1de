# Folds: several agents working on one goal in one repository.

cmd-fold-new = フォールド: 新しいフォールド…
cmd-fold-panel = フォールド: フォールドを表示または非表示
cmd-fold-list = フォールド: すべてのフォールドを表示
