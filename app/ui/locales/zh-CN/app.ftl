# The shell: title bar, welcome, help, status bar, terminal, tabs and panes, settings,
# commands and palette, keyboard shortcuts, close confirmation, sidebar and the app menu.

-brand-name = Quorvane

## Title bar and language

logo-alt = { -brand-name } 标志
app-tagline = 你的终端，一块一块拼出来。
theme-mode-label = 浅色或深色
theme-system = 跟随系统
theme-light = 浅色
theme-dark = 深色
language-label = 语言
language-system = 系统默认
activity-open = 活动
help-open = 帮助
settings-open = 设置

## Welcome

welcome-eyebrow = 你的终端
welcome-title = 欢迎使用 { -brand-name }
welcome-body = 尚未打开终端。启动一个吧：你的登录 shell、标签页和分屏都已就绪。
tile-theme-title = 外观
tile-theme-body = 浅色、深色或跟随系统。可在标题栏中切换。
tile-language-title = 语言
tile-language-body = { $count } 种语言，包括从右向左书写的阿拉伯语。
tile-activity-title = 活动日志
tile-activity-body = 每项操作都记录在哈希链中，你可以随时校验。

## Help

help-close = 关闭帮助
help-english-only = 本文目前仅提供英文版。

## Status bar and crash screen

status-core-native = 核心已连接
status-core-preview = 浏览器预览
status-schema = 架构 v{ $version }
status-version = 版本 { $version }
app-crash-title = 出错了
app-crash-body = Quorvane 在绘制窗口时遇到错误。你的 shell 仍在运行；重新加载即可恢复它们。复制详细信息有助于我们修复此问题。
app-crash-copy = 复制详细信息
app-crash-reload = 重新加载窗口

## Terminal

terminal-new = 新建终端
terminal-label = 终端
terminal-preview-banner = 浏览器预览：模拟的 shell。可以试试 echo、true、false 或 exit；真正的 shell 在桌面应用中运行。
terminal-failed = shell 无法启动：{ $reason }
terminal-ended = shell 已结束。
terminal-exited = shell 已退出，退出码 { $code }。
terminal-restart = 重新启动
terminal-close = 关闭窗格
restored-divider = 恢复自 { $time }
restored-hint = 此窗格显示的是上次会话的输出。按 Enter 或启动它即可再次运行其程序。
restored-start = 启动
find-label = 在终端中查找
find-placeholder = 查找
find-match-case = 区分大小写
find-whole-word = 全字匹配
find-regex = 正则表达式
find-previous = 上一个匹配项
find-next = 下一个匹配项
find-close = 关闭查找
find-results = 第 { $current } 个，共 { $total } 个
find-none = 无结果
find-invalid = 无效的正则表达式

## Composer

composer-label = 命令输入
composer-placeholder = 输入命令 · Enter 运行 · Shift+Enter 换行 · Tab 补全
composer-running = 运行中 · 按键将发送给程序
completion-kind-command = 命令
completion-kind-subcommand = 子命令
completion-kind-option = 选项
completion-kind-value = 值
completion-kind-file = 文件
completion-kind-folder = 文件夹
completion-kind-history = 来自历史
paste-guard-title = 检查此次粘贴 · 行数：{ $count }
paste-guard-paste = 粘贴
paste-guard-cancel = 取消
attach-list-label = { $count } 个附件
attach-open = 在查看器中打开“{ $name }”
attach-remove = 移除“{ $name }”

## Document viewer

viewer-title = 文档查看器
viewer-empty = 未打开任何文档。点击终端中的文件路径、将文件拖放到此处，或打开一个文件。
viewer-open-file = 打开文件…
viewer-hide = 隐藏查看器
viewer-error = 无法读取该文档：{ $reason }
viewer-loading = 正在加载…
viewer-unsupported = 此处无法显示这种类型的文件。
viewer-too-large = 文件过大，无法显示。
viewer-mode = Markdown 视图
viewer-mode-preview = 预览
viewer-mode-raw = 源文本
viewer-format = 文本格式
viewer-format-wrap = 自动换行
viewer-format-line-numbers = 行号
viewer-format-readable = 易读宽度
viewer-format-size = 文字大小
viewer-format-smaller = 缩小文字
viewer-format-larger = 放大文字
viewer-format-reset = { $size } px，恢复默认
viewer-tabs = 已打开的文档
viewer-tab-close = 关闭 { $name }
viewer-resize = 调整查看器大小
viewer-remote-image = 未加载远程图片
viewer-image-missing = 找不到图片

## Tabs and panes

tabs-label = 终端标签页
tab-new = 新建标签页
tab-close = 关闭标签页
tab-new-with = 使用配置文件新建标签页
tab-rename-label = 标签页“{ $name }”的新名称
tab-rename-hint = 双击即可重命名
pane-split-right = 向右拆分
pane-split-down = 向下拆分
pane-zoom = 最大化窗格
pane-unzoom = 还原窗格
pane-resize = 调整窗格大小
pane-divider-hint = 拖动以调整大小。双击可让这些窗格大小均等。
pane-close = 关闭窗格
stack-label = 此窗格中的标签页
stack-new = 在此窗格中新建标签页
stack-close = 关闭“{ $name }”
attach-files = 附加文件
profile-default-system = 系统默认 shell
pane-placeholder = 终端将在这里启动。
block-duration-ms = { $ms } 毫秒
block-duration-s = { $s } 秒
block-duration-m = { $m } 分 { $s } 秒
block-duration-h = { $h } 小时 { $m } 分

## Settings

setting-appearance-theme-mosaic = 马赛克
setting-appearance-theme-paper = 纸张
setting-appearance-theme-deep-sea = 深海
setting-appearance-theme-ember = 余烬
setting-appearance-theme-orchid = 兰花

## Commands, palette, keyboard shortcuts and close confirmation

cmd-category-tabs = 标签页
cmd-category-panes = 窗格
cmd-category-terminal = 终端
cmd-category-app = 应用
cmd-tab-new = 新建标签页
cmd-tab-close = 关闭标签页
cmd-tab-reopen = 重新打开已关闭的标签页
cmd-tab-next = 下一个标签页
cmd-tab-prev = 上一个标签页
cmd-tab-move-left = 将标签页左移
cmd-tab-move-right = 将标签页右移
cmd-tab-rename = 重命名标签页
cmd-tab-goto = 转到标签页 { $n }
cmd-pane-split-right = 向右拆分窗格
cmd-pane-split-down = 向下拆分窗格
cmd-pane-close = 关闭窗格
cmd-pane-next = 下一个窗格
cmd-pane-prev = 上一个窗格
cmd-pane-focus-left = 聚焦左侧窗格
cmd-pane-focus-right = 聚焦右侧窗格
cmd-pane-focus-up = 聚焦上方窗格
cmd-pane-focus-down = 聚焦下方窗格
cmd-pane-resize-left = 将窗格边缘左移
cmd-pane-resize-right = 将窗格边缘右移
cmd-pane-resize-up = 将窗格边缘上移
cmd-pane-resize-down = 将窗格边缘下移
cmd-pane-swap-left = 与左侧窗格交换
cmd-pane-swap-right = 与右侧窗格交换
cmd-pane-swap-up = 与上方窗格交换
cmd-pane-swap-down = 与下方窗格交换
cmd-pane-zoom = 最大化或还原窗格
cmd-pane-even = 均分窗格
cmd-find-open = 在窗格中查找
cmd-block-prev = 上一个命令块
cmd-block-next = 下一个命令块
cmd-palette-open = 命令面板
cmd-settings-open = 设置
cmd-keyboard-open = 键盘快捷键
cmd-theme-choose = 选择主题…
cmd-theme-next = 下一个主题
cmd-app-quit = 退出 Quorvane
cmd-titlebar-toggle = 显示或隐藏标题栏
cmd-activity-toggle = 显示或隐藏活动
cmd-help-open = 帮助
cmd-pane-rename = 重命名窗格
cmd-pane-stack-new = 在窗格中新建标签页
cmd-pane-stack-next = 窗格中的下一个标签页
cmd-pane-stack-prev = 窗格中的上一个标签页
cmd-pane-unstack = 移到单独的窗格
cmd-pane-attach = 附加文件…
cmd-attachments-open-folder = 打开附件文件夹
cmd-viewer-toggle = 显示或隐藏文档查看器
cmd-viewer-open-file = 在查看器中打开文件
cmd-viewer-toggle-mode = 切换预览 / 源文本
cmd-viewer-toggle-wrap = 查看器中自动换行
cmd-sidebar-toggle = 显示或隐藏侧边栏
cmd-sidebar-focus = 聚焦侧边栏
cmd-app-check-updates = 检查更新
palette-title = 命令面板
palette-placeholder = 输入命令
palette-no-results = 没有匹配的命令
palette-edit-shortcuts = 编辑快捷键
keys-search = 搜索快捷键
keys-reset-all = 全部重置
keys-confirm-title = 分配快捷键
keys-conflict = { $chord } 已被“{ $command }”使用。在此分配会将其从那里移除。
keys-shell-warning = { $chord } 通常发送给 shell 或正在运行的程序。在此分配后，它们将不再收到该按键。
keys-assign-anyway = 仍然分配
keys-cancel = 取消
keys-remove = 从“{ $command }”中移除 { $chord }
keys-none = 无快捷键
keys-add-for = 为“{ $command }”添加快捷键
keys-recording = 请按键…（Esc 取消）
keys-add = 添加
keys-reset = 重置
close-tab-title = 要关闭此标签页吗？
close-pane-title = 要关闭此窗格吗？
close-running = 以下 { $count } 个命令仍在运行，将被停止：
close-unknown-command = 正在运行的程序
close-more = …另外 { $count } 个
close-cancel = 取消
close-tab-confirm = 关闭标签页
close-pane-confirm = 关闭窗格
quit-title = 要退出 Quorvane 吗？
quit-running = 以下 { $count } 个命令仍在运行，将被停止：
quit-idle = 当前没有正在运行的内容。
quit-only-running = 除非有内容正在运行，否则不再询问
quit-cancel = 取消
quit-confirm = 退出
blocks-held = { $count } 条命令正在等待磁盘空间
blocks-held-written = 等待磁盘空间的命令已记录。
quit-held = 仍有 { $count } 条命令在等待磁盘空间以便记录；现在退出会丢失这些记录。

## Sidebar

sidebar-label = 会话和智能体
sidebar-title = 会话
sidebar-hide = 隐藏侧边栏
sidebar-sessions-empty = 没有打开的会话。
sidebar-group-agents = { $count } 个智能体
sidebar-group-panes = { $count } 个窗格
sidebar-resize = 调整侧边栏大小
sidebar-attention-count = { $count } 个需要你处理
sidebar-status-attention = 需要你关注
sidebar-status-working = 工作中
sidebar-status-waiting = 等待中
sidebar-status-idle = 空闲
sidebar-status-starting = 正在启动
sidebar-status-failed = 启动失败
sidebar-status-ended = 已结束
sidebar-status-exited = 已退出，退出码 { $code }
sidebar-unknown-command = 正在运行的程序
sidebar-rename = 重命名“{ $name }”
sidebar-rename-label = “{ $name }”的新名称
sidebar-close = 关闭“{ $name }”
sidebar-fold-chip = 协作组
sidebar-open-fold = 打开协作组 { $name }
sidebar-open-fold-hint = 在窗格旁打开此协作组（{ $keys }，或双击标题）
sidebar-open-fold-hint-unbound = 在窗格旁打开此协作组（也可双击标题）

## App menu

menu-app = Quorvane
menu-file = 文件
menu-edit = 编辑
menu-view = 显示
menu-window = 窗口
menu-focus-pane = 聚焦窗格
menu-resize-pane = 调整窗格大小
menu-swap-pane = 交换窗格
menu-go-to-tab = 转到标签页
menu-about = 关于 Quorvane
menu-services = 服务
menu-hide = 隐藏 Quorvane
menu-hide-others = 隐藏其他
menu-show-all = 全部显示
menu-quit = 退出 Quorvane
menu-undo = 撤销
menu-redo = 重做
menu-cut = 剪切
menu-copy = 拷贝
menu-paste = 粘贴
menu-select-all = 全选
menu-fullscreen = 切换全屏幕
menu-minimize = 最小化
menu-zoom = 缩放
menu-bring-all-to-front = 前置全部窗口
