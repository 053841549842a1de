# Reloading and restarting the app, and the restart question.

cmd-app-reload = Quorvane を再読み込み
cmd-app-restart = Quorvane を再起動
restart-title = Quorvane を再起動しますか？
restart-running = 次の { $count } 個のコマンドはまだ実行中で、停止されます:
restart-idle = 再起動後、タブ、分割、最近の出力は元に戻ります。
restart-confirm = 再起動
restart-keep-hint = 実行を続けたい場合は、代わりに「Quorvane を再読み込み」を使ってください。
