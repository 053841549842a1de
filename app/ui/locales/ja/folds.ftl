# Folds: several agents working on one goal in one repository.

cmd-fold-new = フォールド: 新しいフォールド…
cmd-fold-panel = フォールド: フォールドを表示または非表示
cmd-fold-list = フォールド: すべてのフォールドを表示

## The fold panel and the fold notices

fold-panel-title = フォールド
fold-panel-new = 新しいフォールド
fold-panel-close = フォールドを閉じる
fold-panel-empty = フォールドはまだありません。「新しいフォールド」から始めましょう。
fold-state-draft = 計画が未承認
fold-state-active = 進行中
fold-state-done = 完了
fold-state-archived = 終了
fold-view-progress = { $total } 件中 { $merged } 件のタスクをマージ済み
fold-list-waiting = { $count } 件の対応待ち
fold-list-open = { $fold } を開く
fold-list-open-button = 開く
fold-list-ended = 終了 ({ $count })
fold-notices = フォールドのお知らせ
fold-notice-plan = フォールド「{ $fold }」: 計画の承認をお待ちしています。
fold-notice-question = フォールド「{ $fold }」: { $member } がタスク { $seq } について質問しています。
fold-notice-review = フォールド「{ $fold }」: タスク { $seq } はマージできます。
fold-notice-finish = フォールド「{ $fold }」が完了しました: 成果をあなたのフォルダーに取り込んでください。
fold-notice-review-button = レビュー
fold-notice-dismiss = 閉じる

## The fold view: header, plan and callout

fold-new-loading = リポジトリを探しています…
fold-view-close = フォールドを閉じる
fold-view-dock = ペインの横にドッキング
fold-view-page = ページとして表示
fold-view-resize = フォールドビューのサイズを変更
fold-view-all = すべてのフォールド
fold-view-all-hint = 終了したものも含め、すべてのフォールドを表示
fold-view-progress-label = マージ済みのタスク
fold-view-tasks = タスク
fold-autopilot-ask = 確認
fold-autopilot-hands-off = おまかせ
fold-autopilot-full = フル
fold-autopilot-ask-what = 承認が必要な操作の前に、エージェントが毎回確認します。
fold-autopilot-hands-off-what = エージェントは確認なしで、自分のワークツリー内のファイルを編集し、通常のコマンドを実行します。
fold-autopilot-full-what = エージェントは確認なしであらゆるコマンドを実行します。ワークツリーの外に及ぶものも含みます。
fold-autopilot-chip = オートパイロット: { $level }
fold-autopilot-chip-installs = インストール可
fold-panel-started-from = { $branch } から開始
fold-panel-plan = 計画
fold-panel-no-plan = 計画はまだありません。リーダーが起動時に書きます。
fold-callout-title = すべてのタスクがマージされました
fold-callout-body = まとめた成果はフォールドの統合ブランチにあります。あなたのフォルダーの { $base } に取り込むか、先に試してみてください。
fold-callout-in-title = 成果はあなたのフォルダーにあります
fold-callout-in-body = { $base } にマージされました。あなたのフォルダーで試してみてください。
fold-action-try = 試す
fold-action-try-first = 先に試す
fold-action-approve-plan = 計画を承認
fold-action-bring-in = { $base } に取り込む
fold-action-end = フォールドを終了
fold-end-title = このフォールドを終了しますか？
fold-end-body = エージェントはこのフォールドから作業を受け取らなくなり、フォールドは終了済みに移ります。
fold-end-unmerged = { $count } 件のタスクがまだマージされていません。その作業は担当エージェントのブランチに残ります。
fold-end-close-panes = フォールドのペインを閉じる
fold-confirm-bring-title = フォールドの成果を { $base } に取り込みますか？
fold-confirm-bring-body = Quorvane はフォールドの統合ブランチを、あなたのフォルダーの { $base } にマージします。ビルドや実行は行いません。
fold-stats-merged = マージ済み
fold-stats-working = 作業中のエージェント

## The board and the tasks

fold-column-waiting = あなたの対応待ち
fold-column-todo = 未着手
fold-column-progress = 進行中
fold-column-done = 完了
fold-status-draft = 下書き
fold-status-open = 未割り当て
fold-status-working = 作業中
fold-status-blocked = 質問あり
fold-status-review = マージ可能
fold-status-merged = マージ済み
fold-status-dropped = 取り下げ
fold-panel-add-task = タスクを追加
fold-panel-add-task-button = 追加
fold-panel-no-tasks = タスクはまだありません。
fold-task-title = タイトル
fold-task-body = やるべきこと (任意)
fold-task-for-label = 担当
fold-task-anyone = 誰でも
fold-task-owner = { $member } が担当
fold-task-for = { $member } 向け
fold-task-brief = 概要
fold-task-question = 質問
fold-task-summary = 提出内容
fold-task-history = 履歴
fold-task-history-earlier = 以前のメモ { $count } 件
fold-task-read = 全文を読む
fold-reader-back = ボードに戻る
fold-show-more = もっと見る
fold-show-less = 折りたたむ
fold-note-progress = 進捗を報告:
fold-note-question = 質問:
fold-note-answer = 回答:
fold-note-changes = 変更を依頼:
fold-note-summary = まとめ:
fold-you = あなた
fold-send = 送信
fold-cancel = キャンセル
fold-write-answer = 回答を書く
fold-write-changes = 何を変更しますか？
fold-action-approve = 承認
fold-action-answer = 回答
fold-action-merge = マージ
fold-action-changes = 変更を依頼
fold-action-drop = 取り下げ
fold-action-complete = 完了にする
fold-action-complete-hint = 作業がすでにフォールドに入っているとき、タスクを完了として閉じます
fold-confirm-complete-title = タスク { $seq } を完了にしますか？
fold-confirm-complete-body = 個別のマージを行わず、マージ済みとして閉じます。ほかのタスクがすでにその作業を取り込んでいる場合に使います。
fold-confirm-drop-title = タスク { $seq } を取り下げますか？
fold-confirm-drop-body = 誰もこのタスクに取り組まなくなります。エージェントのブランチにある作業はそのまま残ります。
fold-confirm-drop = タスクを取り下げ
fold-done-approved = 計画を承認しました。エージェントはタスクを引き受けられます。
fold-done-approved-task = タスク { $seq } を承認しました。
fold-done-task-added = タスクを追加しました。
fold-done-answered = タスク { $seq } に回答しました。
fold-done-changes = メモを添えてタスク { $seq } を差し戻しました。
fold-done-completed = タスク { $seq } を完了にしました。
fold-done-dropped = タスク { $seq } を取り下げました。
fold-done-merged = タスク { $seq } をマージしました。
fold-done-conflict = タスク { $seq } は { $files } で競合しています。何もマージされていません。担当者に統合ブランチをマージして再提出するよう依頼してください。
fold-done-conflict-sent = タスク { $seq } は { $files } で競合しています。何もマージされていません。解決して再提出するよう { $member } に差し戻しました。
fold-done-brought-in = フォールドの成果が、あなたのフォルダーの { $base } に入りました。
fold-done-bring-conflict = 取り込めませんでした: { $files } はあなたのブランチでも変更されています。何も変更していません。
fold-done-ended = フォールドを終了しました。ブランチとワークツリーは保持されます。
fold-done-ended-closed = フォールドを終了し、ペインを閉じました。ブランチとワークツリーは保持されます。

## Members

fold-panel-members = メンバー
fold-panel-lead = リーダー
fold-panel-add-member = エージェントを追加
fold-panel-add-member-pick = 選択…
fold-member-idle = プロンプトで待機中
fold-member-busy = 作業中
fold-member-unknown = 報告なし
fold-pane-closed = ペインは閉じています
fold-pane-stopped = 停止中
fold-member-on-task = タスク { $seq } を担当
fold-member-rename = { $member } の名前を変更
fold-member-rename-label = { $member } の新しい名前
fold-member-rename-save = 保存
fold-member-actions = { $member } の操作
fold-action-open-agent = 開く
fold-action-start-agent = 起動
fold-action-nudge = 促す
fold-action-stop-agent = エージェントを停止
fold-action-remove = 外す
fold-action-message-of = { $member } にメッセージ
fold-action-show-pane-of = { $member } のペインを表示
fold-confirm-remove-title = { $member } をフォールドから外しますか？
fold-confirm-remove-body = 着手した作業は未割り当てのタスクに戻り、このメンバー向けのタスクは誰でも担当できるようになります。ペインは閉じます。プロジェクトのコピーと履歴は保持されます。
fold-add-agent-confirm = 「{ $fold }」に { $agent } をもう 1 つ追加しますか？専用のプロジェクトのコピーと新しいペインが用意され、すぐに起動します。何に取り組むかはリーダーが決めます。
fold-add-agent-button = { $agent } を追加
fold-done-member = { $member } を追加しました。
fold-done-removed = { $member } をフォールドから外しました。着手済みの作業はほかのメンバーに戻りました。
fold-done-renamed = { $member } に名前を変更しました。
fold-done-started = { $member } のエージェントを再起動しました。
fold-done-opened = { $member } のペインを開き、エージェントを起動しました。
fold-done-nudged = { $member } に促しました。
fold-done-stopped = { $member } に停止を依頼しました。
fold-done-message = { $member } に送信しました。
fold-message-not-running = { $member } のエージェントは実行されていません。先に起動してから、メッセージを送ってください。
fold-message-placeholder = { $member } に伝えたいこと: ヒント、訂正、質問など…
fold-message-hint = タスクリストではなく、エージェントに直接届きます。

## Activity: one sentence per kind of event; $who is empty for your own.

fold-view-activity = アクティビティ
fold-view-no-activity = まだ何も起きていません。
fold-event-create = フォールドを開始しました。
fold-event-plan-write = 計画を書きました。
fold-event-plan-approve = 計画を承認しました。
fold-event-task-create =
    { $you ->
        [yes] タスク { $seq } を追加しました。
       *[other] タスク { $seq } の下書きを作成しました。
    }
fold-event-task-approve = タスク { $seq } を承認しました。
fold-event-task-assign = タスク { $seq } を { $member } に割り当てました。
fold-event-task-claim = タスク { $seq } を引き受けました。
fold-event-task-progress = タスク { $seq } の進捗を報告しました。
fold-event-task-block = タスク { $seq } について質問しました。
fold-event-task-answer = タスク { $seq } の質問に回答しました。
fold-event-task-done = タスク { $seq } を提出しました。
fold-event-task-release = タスク { $seq } を手放しました。
fold-event-task-drop = タスク { $seq } を取り下げました。
fold-event-task-complete = タスク { $seq } を完了にしました。
fold-event-merge = タスク { $seq } をマージしました。
fold-event-merge-changes = タスク { $seq } の変更を依頼しました。
fold-event-merge-conflict = タスク { $seq } のマージで競合が発生しました。
fold-event-member-add = { $member } をフォールドに追加しました。
fold-event-member-rename = { $member } の名前を変更しました。
fold-event-member-message = { $member } にメッセージを送りました。
fold-event-member-remove = { $member } をフォールドから外しました。
fold-event-bring-in = フォールドの成果を取り込みました。
fold-event-bring-in-conflict = 成果の取り込みで競合が発生しました。
fold-event-archive = フォールドを終了しました。
fold-event-other = フォールドを更新しました。
