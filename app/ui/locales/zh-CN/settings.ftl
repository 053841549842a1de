# The settings sheet: its pages, one label and description per setting, the labels of the
# settings' choices, and the profiles editor.

## Sheet

settings-title = 设置
settings-search = 搜索设置
settings-modified-only = 仅显示已修改
settings-reset = 恢复默认
settings-no-results = 没有与搜索匹配的设置。
settings-issues = 设置文件中的部分条目已被忽略。
settings-file-unread-at = 无法读取设置文件（第 { $line } 行，第 { $column } 列）。正在使用上次有效的值。
settings-file-unread = 无法读取设置文件。正在使用上次有效的值。
settings-file-open = 打开设置
settings-file-dismiss = 关闭
settings-close = 关闭设置
settings-invalid = 未保存：{ $reason }
settings-modified = 已修改
settings-category-appearance = 外观
settings-category-terminal = 终端
settings-category-profiles = 配置文件
settings-category-keyboard = 键盘
settings-category-updates = 更新
settings-category-tiles = 磁贴
settings-category-lock = 屏幕锁定

## Appearance

setting-appearance-theme-mode-label = 浅色或深色
setting-appearance-theme-mode-description = 浅色、深色或跟随操作系统。适用于所有主题。
setting-appearance-theme-label = 主题
setting-appearance-theme-description = { -brand-name } 的配色。每个主题都有浅色和深色两种外观；“浅色或深色”设置决定你看到哪一种。
setting-locale-label = 语言
setting-locale-description = 菜单和消息所用的语言。“系统默认”跟随操作系统。
setting-appearance-tile-overlays-label = 显示磁贴叠加层
setting-appearance-tile-overlays-description = 允许磁贴在窗格上方绘制小动画，例如桌面宠物。它们绝不会截取你的输入，也无法看到终端中的内容。
setting-appearance-tile-sounds-label = 播放磁贴声音
setting-appearance-tile-sounds-description = 允许磁贴播放简短的声音，例如桌面宠物的叫声。关闭此项可将所有磁贴静音。

## Terminal

setting-terminal-font-family-label = 字体系列
setting-terminal-font-family-description = CSS 字体列表，例如 "Fira Code", monospace。留空则使用默认字体，即 VS Code 所用的字体。
setting-terminal-font-family-placeholder = 默认：{ $font }（与 VS Code 相同）
setting-terminal-font-size-label = 字号
setting-terminal-font-size-description = 终端中的文字大小，单位为像素（8–32）。
setting-terminal-line-height-label = 行高
setting-terminal-line-height-description = 行与行之间的间距，为字号的倍数（1–2）。
setting-terminal-cursor-style-label = 光标形状
setting-terminal-cursor-style-description = 文本光标的绘制方式。
setting-terminal-cursor-style-bar = 竖线
setting-terminal-cursor-style-block = 方块
setting-terminal-cursor-style-underline = 下划线
setting-terminal-cursor-blink-label = 光标闪烁
setting-terminal-cursor-blink-description = 让光标闪烁。当系统要求减少动态效果时会自动关闭。
setting-terminal-scrollback-label = 回滚行数
setting-terminal-scrollback-description = 每个窗格保留的行数（1,000–100,000）。
setting-terminal-restore-sessions-label = 恢复会话
setting-terminal-restore-sessions-description = { -brand-name } 启动时重新打开你的标签页、分屏和最近的输出。shell 会重新启动。
setting-terminal-shell-integration-label = Shell 集成
setting-terminal-shell-integration-description = 让 { -brand-name } 识别每个提示符和命令的起始位置，从而将命令显示为命令块。适用于新终端。
setting-blocks-max-output-megabytes-label = 每个命令块的最大输出（MB）
setting-blocks-max-output-megabytes-description = 每条命令的输出最多保存多少。超出部分只保留开头和最近的各一半。
setting-blocks-highlight-commands-label = 突出显示命令
setting-blocks-highlight-commands-description = 为每个提示符和命令加上浅色底纹，让你输入的内容在输出中更醒目。
setting-composer-enabled-label = 编写器
setting-composer-enabled-description = 在终端下方的 { -brand-name } 编辑器中编写命令。按 Ctrl+Shift+Space 可为单个窗格关闭它。
setting-composer-paste-guard-label = 插入前检查粘贴内容
setting-composer-paste-guard-description = 多行或包含危险命令的粘贴内容在进入编写器之前先预览。
setting-composer-hide-while-running-label = 命令运行时隐藏编写器
setting-composer-hide-while-running-description = 命令运行时为程序腾出空间；AI 智能体和全屏程序会立即获得这块区域。编写器会在下一个提示符出现时返回。
setting-composer-suggestions-label = 根据历史建议
setting-composer-suggestions-description = 输入时以灰色显示与之匹配的先前命令的剩余部分。→ 接受全部，⌥→（Ctrl+→）接受一个单词，Esc 隐藏。
setting-composer-tab-accepts-suggestion-label = Tab 接受建议
setting-composer-tab-accepts-suggestion-description = 显示灰色建议时，按 Tab 接受。Ctrl+Space 仍可打开补全列表。关闭此项则 Tab 仅用于补全。
setting-composer-shell-history-label = 使用我的 shell 历史
setting-composer-shell-history-description = 同时根据 shell 自身的历史文件（zsh、bash 或 fish）建议命令。该文件只在本机读取，绝不会被存储或发送到任何地方。历史文件中可能包含在命令行中输入过的密码或令牌。
setting-terminal-confirm-close-label = 关闭前确认
setting-terminal-confirm-close-description = 当窗格或标签页中仍有命令在运行时，关闭前先询问。
setting-terminal-fold-wakeups-label = 唤醒协作组智能体
setting-terminal-fold-wakeups-description = 当协作组中的智能体完成一轮工作且有新任务在等待它时，向其窗格输入一行简短提示让它查看。绝不会输入到你正在输入的窗格中。
setting-app-confirm-quit-label = 退出前确认
setting-app-confirm-quit-description = 在 { -brand-name } 退出前询问（{ $keys }、关闭窗口、Alt+F4）。询问时再次按下退出快捷键将立即退出。
setting-app-confirm-quit-description-unbound = 在 { -brand-name } 退出前询问（关闭窗口、Alt+F4）。询问时再次按下退出快捷键将立即退出。
setting-app-confirm-quit-always = 始终
setting-app-confirm-quit-running = 仅在有命令运行时
setting-app-confirm-quit-never = 从不

## Profiles and keyboard

setting-terminal-default-profile-label = 默认配置文件
setting-terminal-default-profile-description = 新标签页启动时使用的配置文件。
setting-terminal-profiles-label = 配置文件
setting-terminal-profiles-description = 已命名的终端启动方式。
setting-keyboard-bindings-label = 键盘快捷键
setting-keyboard-bindings-description = 你为命令设置的快捷键。可在“键盘”页面中更改。
profiles-empty = 尚无配置文件。没有配置文件时，新标签页将启动系统默认 shell。
profile-add = 添加配置文件
profile-edit = 编辑
profile-remove = 移除
profile-save = 保存配置文件
profile-cancel = 取消
profile-name = 名称
profile-shell = Shell
profile-args = 参数，每行一个
profile-cwd = 起始文件夹
profile-env = 环境变量，每行一个 NAME=value
profile-error-name = 请输入名称。
profile-error-shell = 请输入 shell。
profile-error-env = 第 { $line } 行不是 NAME=value 格式。

## Updates

setting-updates-mode-label = 更新
setting-updates-mode-description = { -brand-name } 保持最新的方式。“自动”会静默安装更新，新版本会在你下次打开 { -brand-name } 时启动。正在运行的终端绝不会被重启。
setting-updates-mode-automatic = 自动
setting-updates-mode-notify = 通知我
setting-updates-mode-off = 关闭
setting-updates-channel-label = 更新通道
setting-updates-channel-description = “稳定版”获取经过测试的版本。“测试版”可更早获得新功能，但可能不够完善。
setting-updates-channel-stable = 稳定版
setting-updates-channel-beta = 测试版
