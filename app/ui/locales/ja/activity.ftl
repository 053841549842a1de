# The activity drawer: the newest audit events, the check of their hash chain and the export of
# the log to a JSON Lines file.

activity-title = アクティビティ
activity-close = アクティビティを閉じる
activity-empty = まだアクティビティはありません。
activity-verify = 整合性を検証
activity-verified = チェーンは正常 · { $count } 件のイベント
activity-broken = イベント { $seq } でチェーンが壊れています
activity-verify-failed = チェーンを検証できませんでした: { $reason }
activity-preview-note = ブラウザープレビュー: イベントはメモリー内にのみ保持され、ハッシュチェーンは作成されません。

actor-user = あなた
actor-system = { -brand-name }
actor-tile = タイル
actor-agent = エージェント

activity-export = エクスポート…
activity-export-busy = エクスポート中…
activity-exported = { $count } 件のイベントを { $name } に保存しました
activity-exported-broken = { $name } に保存しましたが、イベント { $seq } でチェーンが壊れています
activity-export-failed = エクスポートに失敗しました: { $reason }
