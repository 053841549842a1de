# Tiles: extensions, their consent and their panel.

cmd-category-tiles = 磁贴

## Permissions a tile asks for, on the consent sheet.

tile-perm-window-curtain = 用隐私帘幕遮住 Quorvane
tile-perm-window-protect = 让 Quorvane 不出现在屏幕共享、录屏和截图中
tile-perm-unavailable = { $permission }（需要更新版本的 Quorvane）

## The curtain a tile draws over the window, and tile notices.

tiles-curtain-label = { -brand-name } 已隐藏
tiles-curtain-default = { -brand-name } 已隐藏。点击或按任意键返回。
tiles-curtain-by = 由 { $name } 隐藏
tiles-notices = 磁贴通知
tiles-notice-dismiss = 忽略
tiles-pending = 有 { $count } 个磁贴正在等待你的确认。
tiles-pending-review = 查看

## The tiles panel in Settings.

tiles-intro = 磁贴为 { -brand-name } 添加功能。内置磁贴随应用提供；你自己的磁贴放在磁贴文件夹中。
tiles-open-folder = 打开磁贴文件夹
tiles-reload = 重新加载磁贴
tiles-empty = 未找到磁贴。
tiles-source-bundled = 内置
tiles-source-local = 本地
tiles-source-trial = 试用中
tiles-trial-note = 从协作组试用：未安装，{ -brand-name } 重启后即消失。
tiles-stop-trying = 停止试用
tiles-status-ready = 已开启
tiles-status-running = 已开启，正在运行
tiles-status-off = 已关闭
tiles-status-consent = 正在等待你的确认才能运行
tiles-status-removed = 已移除 — 恢复后才能再次使用
tiles-status-error = 无法加载：{ $reason }
tiles-enabled = 开启或关闭 { $name }
tiles-review = 查看并允许…
tiles-remove = 移除
tiles-restore = 恢复
tiles-permissions = 权限
tiles-no-permissions = 此磁贴不请求任何权限。
tiles-log = 日志（{ $count }）
tiles-setting-number = 请输入 0 或更大的数字。

## The consent sheet.

tiles-consent-title = 允许 { $name } 吗？
tiles-consent-intro = { $name }（{ $id }，版本 { $version }）是来自你的磁贴文件夹的磁贴。仅在你信任其来源时才允许它。
tiles-consent-adds = 它会添加
tiles-consent-command = 一个命令：{ $title }
tiles-consent-setting = 一项设置：{ $description }
tiles-consent-listens = 它会收到以下通知：{ $event }
tiles-consent-asks = 它请求
tiles-consent-nothing = 它不添加任何内容，也不请求任何权限。
tiles-consent-allow = 允许
tiles-consent-cancel = 暂不

## What a tile is told about, on the consent sheet.

tile-event-app-ready = { -brand-name } 启动
tile-event-window-focused = { -brand-name } 切换到前台
tile-event-window-blurred = 你切换到其他应用
tile-event-user-idle = 你离开键盘
tile-event-user-active = 你回来了
tile-event-setting-changed = 它自己的设置发生更改
tile-event-curtain-dismissed = 它的隐私帘幕被关闭
tile-event-overlay-pointer = 你在它的图片上的点击和拖动
tile-event-overlay-layout = 你的窗格大小和位置的变化
tile-event-overlay-hidden = 你隐藏了它的图片
