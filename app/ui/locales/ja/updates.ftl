# Updates and the memory-tool installation notice.

## The first-run question of how updates arrive

update-onboarding-title = { -brand-name } を最新の状態に保ちますか？
update-onboarding-body = アップデートには修正とセキュリティパッチが含まれます。受け取り方を選んでください。
update-onboarding-recommended = おすすめ
update-onboarding-automatic-detail = バックグラウンドで静かにインストールします。新しいバージョンは次に { -brand-name } を開いたときに起動し、実行中の作業は中断されません。
update-onboarding-notify-detail = アップデートがあるとお知らせし、インストールのタイミングはあなたが選びます。
update-onboarding-off-detail = 確認しません。コマンドパレットから手動で確認することはできます。
update-onboarding-later = これは「設定 → アップデート」でいつでも変更できます。
update-onboarding-continue = 続ける

## The update item of the status bar

update-available = アップデート { $version } があります
update-install-now = インストール
update-installed = アップデート { $version } の準備ができました。次に { -brand-name } を開いたときに起動します
update-ready-on-quit = アップデート { $version } は終了時にインストールされます
update-updated = { $version } にアップデートしました
update-rolled-back = バージョン { $version } が正しく起動しなかったため、以前のバージョンに戻しました
update-failed = アップデートを確認できませんでした
update-failed-download = アップデートをダウンロードできませんでした
update-failed-install = アップデートをインストールできませんでした
update-dismiss = 閉じる

## The update card

update-card-available-title = { -brand-name } { $version } を利用できます
update-card-available-body = 今すぐインストールしますか？再起動後に有効になります。
update-card-ready-title = { -brand-name } { $version } の準備ができました
update-card-ready-body = 再起動すると使い始められます。何かを閉じる前に、実行中のコマンドが一覧表示されます。
update-card-restart = 今すぐ再起動
update-card-later = あとで

## The memory-tools notice

memory-tools-installed-title = メモリーツールをインストールしました
memory-tools-updated-title = メモリーツールを更新しました
memory-tools-failed-title = メモリーツールを更新できませんでした
memory-tools-done-body = このバージョンから、エージェントは共有メモリーとフォールドのツールを使えます。すでに実行中のエージェントセッションは再起動してください。
memory-tools-failed-body = 修正されるまで、エージェントは共有メモリーとフォールドを使えない可能性があります: { $reason }。手動でインストールするには、インストールフォルダーの bin/quorvane-memory を ~/.local/bin にコピーしてください。
memory-tools-ok = OK
