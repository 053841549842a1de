# Tiles: extensions, their consent and their panel.

cmd-category-tiles = タイル

## Permissions a tile asks for, on the consent sheet.

tile-perm-window-curtain = Quorvane をプライバシーカーテンで覆う
tile-perm-window-protect = 画面共有、録画、スクリーンショットに Quorvane を映さない
tile-perm-unavailable = { $permission } (新しいバージョンの Quorvane が必要です)

## The curtain a tile draws over the window, and tile notices.

tiles-curtain-label = { -brand-name } は非表示になっています
tiles-curtain-default = { -brand-name } は非表示になっています。クリックするか任意のキーを押すと戻ります。
tiles-curtain-by = { $name } により非表示
tiles-notices = タイルのお知らせ
tiles-notice-dismiss = 閉じる
tiles-pending = { $count } 個のタイルがあなたの許可を待っています。
tiles-pending-review = 確認
