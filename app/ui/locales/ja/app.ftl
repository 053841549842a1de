# The shell: title bar, welcome, help, status bar, terminal, tabs and panes, settings,
# commands and palette, keyboard shortcuts, close confirmation, sidebar and the app menu.

-brand-name = Quorvane

## Title bar and language

logo-alt = { -brand-name } のロゴ
app-tagline = あなたのターミナルを、ひとつずつ。
theme-mode-label = ライトまたはダーク
theme-system = システム
theme-light = ライト
theme-dark = ダーク
language-label = 言語
language-system = システムの既定
activity-open = アクティビティ
help-open = ヘルプ
settings-open = 設定

## Welcome

welcome-eyebrow = あなたのターミナル
welcome-title = { -brand-name } へようこそ
welcome-body = ターミナルは開いていません。ひとつ起動しましょう。ログインシェル、タブ、分割ペインの準備はできています。
tile-theme-title = 外観
tile-theme-body = ライト、ダーク、またはシステムに合わせる。タイトルバーから切り替えられます。
tile-language-title = 言語
tile-language-body = 右から左に書くアラビア語を含む { $count } 言語。
tile-activity-title = アクティビティログ
tile-activity-body = すべての操作はハッシュチェーンに記録され、いつでも検証できます。

## Help

help-close = ヘルプを閉じる
help-english-only = この記事は現在英語でのみ提供されています。

## Status bar and crash screen

status-core-native = コアに接続済み
status-core-preview = ブラウザープレビュー
status-schema = スキーマ v{ $version }
status-version = バージョン { $version }
app-crash-title = 問題が発生しました
app-crash-body = Quorvane でウィンドウの描画中にエラーが発生しました。シェルは実行を続けており、再読み込みすると元に戻ります。詳細をコピーしていただけると修正に役立ちます。
app-crash-copy = 詳細をコピー
app-crash-reload = ウィンドウを再読み込み

## Terminal

terminal-new = 新しいターミナル
terminal-label = ターミナル
terminal-preview-banner = ブラウザープレビュー: シミュレートされたシェルです。echo、true、false、exit を試してみてください。本物のシェルはデスクトップアプリで動きます。
terminal-failed = シェルを起動できませんでした: { $reason }
terminal-ended = シェルは終了しました。
terminal-exited = シェルは終了コード { $code } で終了しました。
terminal-restart = 再起動
terminal-close = ペインを閉じる
restored-divider = { $time } から復元
restored-hint = このペインには前回のセッションの出力が表示されています。Enter を押すか起動すると、プログラムをもう一度実行します。
restored-start = 起動
find-label = ターミナル内を検索
find-placeholder = 検索
find-match-case = 大文字と小文字を区別
find-whole-word = 単語単位
find-regex = 正規表現
find-previous = 前の一致
find-next = 次の一致
find-close = 検索を閉じる
find-results = { $current } / { $total }
find-none = 結果なし
find-invalid = 正規表現が無効です

## Composer

composer-label = コマンド入力
composer-placeholder = コマンドを入力 · Enter で実行 · Shift+Enter で改行 · Tab で補完
composer-running = 実行中 · キー入力はプログラムに送られます
completion-kind-command = コマンド
completion-kind-subcommand = サブコマンド
completion-kind-option = オプション
completion-kind-value = 値
completion-kind-file = ファイル
completion-kind-folder = フォルダー
completion-kind-history = 履歴から
paste-guard-title = 貼り付ける内容を確認 · 行数: { $count }
paste-guard-paste = 貼り付け
paste-guard-cancel = キャンセル
attach-list-label = 添付ファイル { $count } 個
attach-open = 「{ $name }」をビューアーで開く
attach-remove = 「{ $name }」を削除

## Document viewer

viewer-title = ドキュメントビューアー
viewer-empty = ドキュメントは開いていません。ターミナル内のファイルパスをクリックするか、ここにファイルをドロップするか、ファイルを開いてください。
viewer-open-file = ファイルを開く…
viewer-hide = ビューアーを隠す
viewer-error = ドキュメントを読み込めませんでした: { $reason }
viewer-loading = 読み込み中…
viewer-unsupported = この種類のファイルはここに表示できません。
viewer-too-large = このファイルは大きすぎて表示できません。
viewer-mode = Markdown の表示
viewer-mode-preview = プレビュー
viewer-mode-raw = ソース
viewer-format = テキストの書式
viewer-format-wrap = 行を折り返す
viewer-format-line-numbers = 行番号
viewer-format-readable = 読みやすい幅
viewer-format-size = 文字サイズ
viewer-format-smaller = 文字を小さく
viewer-format-larger = 文字を大きく
viewer-format-reset = { $size } px、既定に戻す
viewer-tabs = 開いているドキュメント
viewer-tab-close = { $name } を閉じる
viewer-resize = ビューアーのサイズを変更
viewer-remote-image = リモート画像は読み込まれていません
viewer-image-missing = 画像が見つかりません

## Tabs and panes

tabs-label = ターミナルのタブ
tab-new = 新しいタブ
tab-close = タブを閉じる
tab-new-with = プロファイルを指定して新しいタブ
tab-rename-label = タブ「{ $name }」の新しい名前
tab-rename-hint = ダブルクリックで名前を変更
pane-split-right = 右に分割
pane-split-down = 下に分割
pane-zoom = ペインを最大化
pane-unzoom = ペインを元に戻す
pane-resize = ペインのサイズを変更
pane-divider-hint = ドラッグでサイズを変更。ダブルクリックでこれらのペインを同じサイズにします。
pane-close = ペインを閉じる
stack-label = このペインのタブ
stack-new = このペインに新しいタブ
stack-close = 「{ $name }」を閉じる
attach-files = ファイルを添付
profile-default-system = システムの既定のシェル
pane-placeholder = ここでターミナルが起動します。
block-duration-ms = { $ms } ミリ秒
block-duration-s = { $s } 秒
block-duration-m = { $m } 分 { $s } 秒
block-duration-h = { $h } 時間 { $m } 分

## Settings

setting-appearance-theme-mosaic = モザイク
setting-appearance-theme-paper = ペーパー
setting-appearance-theme-deep-sea = ディープシー
setting-appearance-theme-ember = エンバー
setting-appearance-theme-orchid = オーキッド

## Commands, palette, keyboard shortcuts and close confirmation

cmd-category-tabs = タブ
cmd-category-panes = ペイン
cmd-category-terminal = ターミナル
cmd-category-app = アプリ
cmd-tab-new = 新しいタブ
cmd-tab-close = タブを閉じる
cmd-tab-reopen = 閉じたタブを開き直す
cmd-tab-next = 次のタブ
cmd-tab-prev = 前のタブ
cmd-tab-move-left = タブを左へ移動
cmd-tab-move-right = タブを右へ移動
cmd-tab-rename = タブの名前を変更
cmd-tab-goto = タブ { $n } へ移動
cmd-pane-split-right = ペインを右に分割
cmd-pane-split-down = ペインを下に分割
cmd-pane-close = ペインを閉じる
cmd-pane-next = 次のペイン
cmd-pane-prev = 前のペイン
cmd-pane-focus-left = 左のペインにフォーカス
cmd-pane-focus-right = 右のペインにフォーカス
cmd-pane-focus-up = 上のペインにフォーカス
cmd-pane-focus-down = 下のペインにフォーカス
cmd-pane-resize-left = ペインの境界を左へ移動
cmd-pane-resize-right = ペインの境界を右へ移動
cmd-pane-resize-up = ペインの境界を上へ移動
cmd-pane-resize-down = ペインの境界を下へ移動
cmd-pane-swap-left = 左のペインと入れ替え
cmd-pane-swap-right = 右のペインと入れ替え
cmd-pane-swap-up = 上のペインと入れ替え
cmd-pane-swap-down = 下のペインと入れ替え
cmd-pane-zoom = ペインを最大化または元に戻す
cmd-pane-even = ペインを均等にする
cmd-find-open = ペイン内を検索
cmd-block-prev = 前のブロック
cmd-block-next = 次のブロック
cmd-palette-open = コマンドパレット
cmd-settings-open = 設定
cmd-keyboard-open = キーボードショートカット
cmd-theme-choose = テーマを選択…
cmd-theme-next = 次のテーマ
cmd-app-quit = Quorvane を終了
cmd-titlebar-toggle = タイトルバーを表示または非表示
cmd-activity-toggle = アクティビティを表示または非表示
cmd-help-open = ヘルプ
cmd-pane-rename = ペインの名前を変更
cmd-pane-stack-new = ペインに新しいタブ
cmd-pane-stack-next = ペイン内の次のタブ
cmd-pane-stack-prev = ペイン内の前のタブ
cmd-pane-unstack = 独立したペインに移動
cmd-pane-attach = ファイルを添付…
cmd-attachments-open-folder = 添付ファイルのフォルダーを開く
cmd-viewer-toggle = ドキュメントビューアーを表示または非表示
cmd-viewer-open-file = ファイルをビューアーで開く
cmd-viewer-toggle-mode = プレビュー / ソースを切り替え
cmd-viewer-toggle-wrap = ビューアーで行を折り返す
cmd-sidebar-toggle = サイドバーを表示または非表示
cmd-sidebar-focus = サイドバーにフォーカス
cmd-app-check-updates = アップデートを確認
palette-title = コマンドパレット
palette-placeholder = コマンドを入力
palette-no-results = 一致するコマンドはありません
palette-edit-shortcuts = ショートカットを編集
keys-search = ショートカットを検索
keys-reset-all = すべてリセット
keys-confirm-title = ショートカットを割り当て
keys-conflict = { $chord } は「{ $command }」で使われています。ここに割り当てると、そちらからは外れます。
keys-shell-warning = { $chord } は通常、シェルや実行中のプログラムに送られます。ここに割り当てると、それらには届かなくなります。
keys-assign-anyway = それでも割り当てる
keys-cancel = キャンセル
keys-remove = 「{ $command }」から { $chord } を削除
keys-none = ショートカットなし
keys-add-for = 「{ $command }」にショートカットを追加
keys-recording = キーを押してください… (Esc でキャンセル)
keys-add = 追加
keys-reset = リセット
close-tab-title = このタブを閉じますか？
close-pane-title = このペインを閉じますか？
close-running = 次の { $count } 個のコマンドはまだ実行中で、停止されます:
close-unknown-command = 実行中のプログラム
close-more = …ほか { $count } 個
close-cancel = キャンセル
close-tab-confirm = タブを閉じる
close-pane-confirm = ペインを閉じる
quit-title = Quorvane を終了しますか？
quit-running = 次の { $count } 個のコマンドはまだ実行中で、停止されます:
quit-idle = 現在実行中のものはありません。
quit-only-running = 何かが実行中でない限り、次回から確認しない
quit-cancel = キャンセル
quit-confirm = 終了
blocks-held = { $count } 個のコマンドがディスクの空きを待っています
blocks-held-written = ディスクの空きを待っていたコマンドを記録しました。
quit-held = { $count } 個のコマンドが記録のためにまだディスクの空きを待っています。今終了すると、その記録は失われます。

## Sidebar

sidebar-label = セッションとエージェント
sidebar-title = セッション
sidebar-hide = サイドバーを隠す
sidebar-sessions-empty = 開いているセッションはありません。
sidebar-group-agents = エージェント { $count } 個
sidebar-group-panes = ペイン { $count } 個
sidebar-resize = サイドバーのサイズを変更
sidebar-attention-count = { $count } 件の対応待ち
sidebar-status-attention = 対応が必要です
sidebar-status-working = 作業中
sidebar-status-waiting = 待機中
sidebar-status-idle = アイドル
sidebar-status-starting = 起動中
sidebar-status-failed = 起動に失敗
sidebar-status-ended = 終了
sidebar-status-exited = 終了コード { $code } で終了
sidebar-unknown-command = 実行中のプログラム
sidebar-rename = 「{ $name }」の名前を変更
sidebar-rename-label = 「{ $name }」の新しい名前
sidebar-close = 「{ $name }」を閉じる
sidebar-fold-chip = フォールド
sidebar-open-fold = フォールド { $name } を開く
sidebar-open-fold-hint = このフォールドをペインの横に開く ({ $keys }、またはヘッダーをダブルクリック)
sidebar-open-fold-hint-unbound = このフォールドをペインの横に開く (ヘッダーをダブルクリックしても開きます)

## App menu

menu-app = Quorvane
menu-file = ファイル
menu-edit = 編集
menu-view = 表示
menu-window = ウインドウ
menu-focus-pane = ペインにフォーカス
menu-resize-pane = ペインのサイズを変更
menu-swap-pane = ペインを入れ替え
menu-go-to-tab = タブへ移動
menu-about = Quorvane について
menu-services = サービス
menu-hide = Quorvane を隠す
menu-hide-others = ほかを隠す
menu-show-all = すべてを表示
menu-quit = Quorvane を終了
menu-undo = 取り消す
menu-redo = やり直す
menu-cut = カット
menu-copy = コピー
menu-paste = ペースト
menu-select-all = すべてを選択
menu-fullscreen = フルスクリーンにする/解除する
menu-minimize = しまう
menu-zoom = 拡大/縮小
menu-bring-all-to-front = すべてを手前に移動
