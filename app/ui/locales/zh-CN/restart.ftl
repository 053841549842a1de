# Reloading and restarting the app, and the restart question.

cmd-app-reload = 重新加载 Quorvane
cmd-app-restart = 重启 Quorvane
restart-title = 要重启 Quorvane 吗？
restart-running = 以下 { $count } 个命令仍在运行，将被停止：
restart-idle = 重启后，你的标签页、分屏和最近的输出都会恢复。
restart-confirm = 重启
restart-keep-hint = 若要让它们继续运行，请改用“重新加载 Quorvane”。
