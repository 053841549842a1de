# Command blocks drawn over each terminal pane: their status, bar and actions, the banner shown
# when a shell sends no shell-integration marks, and the searchable history panel.

## Block bar

block-status-running = 実行中
block-status-ok = 成功
block-status-failed = 失敗 (終了コード { $code })
block-status-interrupted = 中断
block-status-interactive = 対話型プログラム
block-select = { $command } のブロックを選択
block-branch = Git ブランチ { $branch }
block-copy-output = 出力をコピー
block-copy-command = コマンドをコピー
block-rerun = もう一度実行
block-rerun-refused = 再実行できませんでした
block-bookmark = ブックマーク
block-unbookmark = ブックマークを解除
block-rename = 名前を変更
block-rename-field = このブロックの名前
block-toolbar-label = ブロック { $command }
block-label-title = { $label }: { $command }
block-command-unknown = 不明なコマンド
block-output-omitted = [… { $size } { $unit } の出力は保持されていません …]

## Banner

blocks-unavailable = このシェルはシェル統合のマークを送信しないため、コマンドはブロックとして表示されません。
blocks-learn-more = 詳細
blocks-dismiss = 閉じる

## History panel

history-title = コマンド履歴
history-search = コマンド履歴を検索
history-count = { $count } 個のコマンド
history-empty = 一致するコマンドはありません。
history-tag-here = このフォルダー
history-tag-shell = シェル履歴
history-hint = Enter または Tab で挿入、{ $run } で実行、Escape で閉じます。
