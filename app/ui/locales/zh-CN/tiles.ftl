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
