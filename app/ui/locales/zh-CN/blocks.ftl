# Command blocks drawn over each terminal pane: their status, bar and actions, the banner shown
# when a shell sends no shell-integration marks, and the searchable history panel.

## Block bar

block-status-running = 运行中
block-status-ok = 成功
block-status-failed = 失败，退出码 { $code }
block-status-interrupted = 已中断
block-status-interactive = 交互式程序
block-select = 选择 { $command } 的命令块
block-branch = Git 分支 { $branch }
block-copy-output = 复制输出
block-copy-command = 复制命令
block-rerun = 再次运行
block-rerun-refused = 无法再次运行
block-bookmark = 添加书签
block-unbookmark = 移除书签
block-rename = 重命名
block-rename-field = 此命令块的名称
block-toolbar-label = 命令块 { $command }
block-label-title = { $label }：{ $command }
block-command-unknown = 未知命令
block-output-omitted = [… 有 { $size } { $unit } 的输出未保留 …]

## Banner

blocks-unavailable = 此 shell 未发送 shell 集成标记，因此其命令不会显示为命令块。
blocks-learn-more = 了解详情
blocks-dismiss = 忽略

## History panel

history-title = 命令历史
history-search = 搜索命令历史
history-count = { $count } 条命令
history-empty = 没有匹配的命令。
history-tag-here = 此文件夹
history-tag-shell = shell 历史
history-hint = Enter 或 Tab 插入，{ $run } 运行，Escape 关闭。
