# Updates and the memory-tool installation notice.

## The first-run question of how updates arrive

update-onboarding-title = 要让 { -brand-name } 保持最新吗？
update-onboarding-body = 更新会带来问题修复和安全补丁。请选择更新方式。
update-onboarding-recommended = 推荐
update-onboarding-automatic-detail = 在后台静默安装。新版本会在你下次打开 { -brand-name } 时启动；正在运行的内容不会被打断。
update-onboarding-notify-detail = 有可用更新时通知你，由你决定何时安装。
update-onboarding-off-detail = 从不检查。你仍可以在命令面板中手动检查。
update-onboarding-later = 你可以随时在“设置 → 更新”中更改。
update-onboarding-continue = 继续

## The update item of the status bar

update-available = 有可用更新 { $version }
update-install-now = 安装
update-installed = 更新 { $version } 已就绪，将在你下次打开 { -brand-name } 时启动
update-ready-on-quit = 更新 { $version } 将在退出时安装
update-updated = 已更新到 { $version }
update-rolled-back = 版本 { $version } 未能正常启动，已恢复到上一个版本
update-failed = 无法检查更新
update-failed-download = 无法下载更新
update-failed-install = 无法安装更新
update-dismiss = 忽略

## The update card

update-card-available-title = { -brand-name } { $version } 现已推出
update-card-available-body = 现在安装吗？它将在重启后生效。
update-card-ready-title = { -brand-name } { $version } 已就绪
update-card-ready-body = 重启即可开始使用。关闭任何内容之前，会先列出正在运行的命令。
update-card-restart = 立即重启
update-card-later = 稍后

## The memory-tools notice

memory-tools-installed-title = 记忆工具已安装
memory-tools-updated-title = 记忆工具已更新
memory-tools-failed-title = 无法更新记忆工具
memory-tools-done-body = 从此版本起，智能体将获得共享记忆和协作组工具。请重启所有已在运行的智能体会话。
memory-tools-failed-body = 在问题修复之前，智能体可能无法使用共享记忆和协作组：{ $reason }。如需手动安装，请将安装文件夹中的 bin/quorvane-memory 复制到 ~/.local/bin。
memory-tools-ok = 好
