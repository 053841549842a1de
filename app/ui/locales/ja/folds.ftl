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

## New fold dialog

fold-new-title = 新しいフォールド
fold-new-intro = 複数のエージェント CLI が、それぞれ自分の Git ワークツリーで 1 つの目標に取り組みます。計画とすべてのマージはあなたが承認します。
fold-new-goal = 目標
fold-new-goal-placeholder = エージェントに何を達成してほしいですか？
fold-new-name = 名前
fold-new-name-placeholder = 任意 — 空欄の場合は目標から付けます
fold-new-repo = リポジトリ
fold-new-no-folder = 作業したいリポジトリでペインを開いてから、もう一度お試しください。
fold-new-not-repo = { $folder } は Git リポジトリ内にありません。
fold-new-no-commits = { $folder } はまだコミットのない Git リポジトリなので、開始点となるブランチがありません。
fold-new-setup-hint = Quorvane が設定して最初のコミットを作成できます。
fold-new-include-files = このフォルダーにすでにあるファイルを最初のコミットに含める (.gitignore に記載されたファイルは除きます)
fold-new-init-button = リポジトリを初期化
fold-new-first-commit-button = 最初のコミットを作成
fold-new-preparing = 設定中…
fold-new-base = 開始ブランチ
fold-new-agents = エージェント
fold-new-agent-missing = 未インストール
fold-new-agent-another = { $agent } をもう 1 つ追加
fold-new-agent-setup = { $agent } はまだフォールド用に設定されていないため、フォールドのツールを使えません。
fold-new-agent-wakes = { $agent } は、ウェイクアップ用のフックを設定するまで自動では起こせません。
fold-new-agent-no-wake = { $agent } はアイドル状態を Quorvane に伝えられません。起こすにはフォールドパネルの「促す」を使ってください。
fold-new-agent-setup-button = 設定
fold-new-memory-missing = Quorvane のメモリーツールがインストールされていないため、エージェントはフォールドのツールを使えません。インストールするには Quorvane を再起動してください。
fold-new-memory-outdated = Quorvane のメモリーツールがこのバージョンの Quorvane より古くなっています。更新するには Quorvane を再起動してください。
fold-new-lead = リーダー (計画を書き、タスクの下書きを作成)
fold-new-no-lead = リーダーなし: タスクは自分で書く
fold-new-panes-note = 各エージェントは、それぞれのタブの新しいペインで開きます。ほかの場所ですでに実行中のエージェントには影響しません。
fold-new-create = フォールドを作成
fold-new-creating = 作成中…
fold-form-need-goal = 目標を書いてください。
fold-form-need-member = エージェントを 1 つ以上選んでください。
fold-form-need-repo = 先に Git リポジトリでペインを開いてください。
fold-form-need-setup = 先にリポジトリを設定してください。
fold-form-need-memory = 先に Quorvane のメモリーツールを更新してください。
fold-form-confirm-full = 「フル」で何が許可されるかを理解したことを確認してください。

## Autopilot

fold-autopilot-legend = オートパイロット
fold-autopilot-help = 選び方を教えて
fold-autopilot-intro = エージェントがあなたに確認せずにどこまで行えるかを決めます。計画とすべてのマージは引き続きあなたが承認します。
fold-autopilot-ask-for = フォールドのお試しや、1 つ 1 つのコマンドが重要なプロジェクトに。
fold-autopilot-hands-off-for = ほとんどの作業に: エージェントはプロジェクトのコピーの中で自律的に進めます。
fold-autopilot-full-for = 使い捨てのプロジェクトや、作り直せるマシンに。
fold-autopilot-installs = パッケージのインストールを許可
fold-autopilot-installs-hint = エージェントがプロジェクトのパッケージマネージャーで依存関係をインストールすることも許可します。
fold-autopilot-full-warning = 「フル」では、エージェントはこのコンピューター上のあらゆるコマンドを確認なしで実行できます。ファイルを削除するものやネットワークにアクセスするものも、ワークツリーの内外を問わず含まれます。
fold-autopilot-full-confirm = エージェントが確認なしであらゆるコマンドを実行できることを理解しました。
fold-autopilot-others = { $agents } はこれまでどおり確認します。オートパイロットは Claude Code と Codex で動作します。
fold-autopilot-trust = 一度だけの手順: Claude Code は新しいフォルダーごとに信頼するかどうかを尋ねます。Quorvane のフォールド用フォルダー ({ $folder }) を一度信頼すれば、以降のフォールドはこの質問なしで始まります。
fold-autopilot-trust-open = そこで Claude Code を開く
fold-autopilot-trust-recheck = もう一度確認
fold-autopilot-trust-aside = 新しいタブで “Yes, I trust this folder” を選び、/exit と入力してください。
fold-autopilot-trust-back = 「新しいフォールド」に戻る

## Trying a fold's result

fold-try-title = { $name } を試す
fold-try-where-fold = フォールドのまとめた成果から。成果を取り込むまで、あなたのフォルダーは変わりません。
fold-try-where-folder = 成果が入った、あなたのフォルダーから。
fold-try-how = 「起動」で新しいタブが開き、下のコマンドが入力されます。そのあと:
fold-try-how-tile = Quorvane がタイルをビルドし、Quorvane の中にそのまま表示します。タブは不要です。そのあと:
fold-try-command = タブで実行されるコマンド:
fold-try-start = 起動
fold-try-open = タブを開く
fold-try-show = ビルドして表示
fold-try-install = ビルドしてインストール
fold-try-building = { $tile } をビルド中…
fold-try-tile-1 = Quorvane はフォールドの成果から { $tile } をビルドし、このセッションの間だけ追加します。
fold-try-tile-2 = 設定の「タイル」が開きます。要求内容を確認し、そこでオンにしてください。
fold-try-tile-3 = 気に入りましたか？成果を { $base } に取り込み、あなたのフォルダーからインストールしてください。
fold-try-tilein-1 = Quorvane はあなたのフォルダーで { $tile } をビルドします。
fold-try-tilein-2 = タイルフォルダーにコピーされ、読み込まれます。
fold-try-tilein-3 = 設定の「タイル」が開きます。要求内容を確認し、そこでオンにしてください。
fold-try-node-1 = 依存関係がインストールされ、プロジェクトが起動するまでお待ちください。
fold-try-node-2 = プログラムが表示するアドレス (通常はローカルのアドレス) を開いてください。
fold-try-node-3 = 止めるにはタブで Ctrl-C を押します。
fold-try-rust-1 = Cargo がプロジェクトをビルドするまでお待ちください。最初のビルドには時間がかかります。
fold-try-rust-2 = プログラムはタブで動きます。アドレスが表示されたら開いてください。
fold-try-rust-3 = 止めるにはタブで Ctrl-C を押します。
fold-try-static-1 = { $dir } で小さな Web サーバーが起動します。このコンピューターからのみアクセスできます。
fold-try-static-2 = ブラウザーで http://127.0.0.1:8000 を開いてください。
fold-try-static-3 = サーバーを止めるにはタブで Ctrl-C を押します。
fold-try-unknown-1 = タブが { $dir } で開き、ファイルの一覧を表示します。
fold-try-unknown-2 = そこで README や起動スクリプトを探してください。
fold-try-unknown-3 = または、フォールドのエージェントに起動方法を尋ねてください。
fold-done-try = 新しいタブで { $command } を起動しました。
fold-done-try-none = フォルダーでタブを開き、ファイルの一覧を表示しました。Quorvane にはこのプロジェクトの起動方法がわかりませんでした。
fold-done-build-failed = { $tile } をビルドできませんでした。原因を確認できるよう、新しいタブでビルドを実行します。
fold-done-trial = このセッションで { $tile } を試しています。インストールするには成果を { $base } に取り込んでください。
fold-done-installed = { $tile } をインストールしました。
