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

## The tiles panel in Settings.

tiles-intro = タイルは { -brand-name } に機能を追加します。組み込みのタイルはアプリに含まれ、自分のタイルはタイルフォルダーに入れます。
tiles-open-folder = タイルフォルダーを開く
tiles-reload = タイルを再読み込み
tiles-empty = タイルが見つかりません。
tiles-source-bundled = 組み込み
tiles-source-local = ローカル
tiles-source-trial = お試し中
tiles-trial-note = フォールドからのお試し: インストールされておらず、{ -brand-name } を再起動すると消えます。
tiles-stop-trying = お試しをやめる
tiles-status-ready = オン
tiles-status-running = オン、実行中
tiles-status-off = オフ
tiles-status-consent = 実行するにはあなたの許可が必要です
tiles-status-removed = 削除済み — もう一度使うには復元してください
tiles-status-error = 読み込めませんでした: { $reason }
tiles-enabled = { $name } のオン/オフ
tiles-review = 確認して許可…
tiles-remove = 削除
tiles-restore = 復元
tiles-permissions = アクセス許可
tiles-no-permissions = このタイルはアクセス許可を求めません。
tiles-log = ログ ({ $count })
tiles-setting-number = 0 以上の数値を入力してください。

## The consent sheet.

tiles-consent-title = { $name } を許可しますか？
tiles-consent-intro = { $name } ({ $id }、バージョン { $version }) は、あなたのタイルフォルダーにあるタイルです。入手元を信頼できる場合にのみ許可してください。
tiles-consent-adds = 追加するもの
tiles-consent-command = コマンド: { $title }
tiles-consent-setting = 設定: { $description }
tiles-consent-listens = 通知を受け取る内容: { $event }
tiles-consent-asks = 求めるアクセス許可
tiles-consent-nothing = 何も追加せず、何も求めません。
tiles-consent-allow = 許可
tiles-consent-cancel = 今はしない

## What a tile is told about, on the consent sheet.

tile-event-app-ready = { -brand-name } の起動
tile-event-window-focused = { -brand-name } が前面に来たこと
tile-event-window-blurred = あなたがほかのアプリに切り替えたこと
tile-event-user-idle = あなたがキーボードから離れていること
tile-event-user-active = あなたが戻ってきたこと
tile-event-setting-changed = 自分の設定の変更
tile-event-curtain-dismissed = 自分のプライバシーカーテンが閉じられたこと
tile-event-overlay-pointer = 自分の画像でのクリックやドラッグ
tile-event-overlay-layout = ペインのサイズと位置の変更
tile-event-overlay-hidden = あなたが自分の画像を隠したこと
