# The settings sheet: its pages, one label and description per setting, the labels of the
# settings' choices, and the profiles editor.

## Sheet

settings-title = 設定
settings-search = 設定を検索
settings-modified-only = 変更済みのみ
settings-reset = 既定に戻す
settings-no-results = 検索に一致する設定はありません。
settings-issues = 設定ファイルの一部の項目は無視されました。
settings-file-unread-at = 設定ファイルを読み込めませんでした（{ $line } 行目、{ $column } 列目）。最後に有効だった値を使用しています。
settings-file-unread = 設定ファイルを読み込めませんでした。最後に有効だった値を使用しています。
settings-file-open = 設定を開く
settings-file-dismiss = 閉じる
settings-close = 設定を閉じる
settings-invalid = 保存されていません: { $reason }
settings-modified = 変更済み
settings-category-appearance = 外観
settings-category-terminal = ターミナル
settings-category-profiles = プロファイル
settings-category-keyboard = キーボード
settings-category-updates = アップデート
settings-category-tiles = タイル
settings-category-lock = 画面ロック

## Appearance

setting-appearance-theme-mode-label = ライトまたはダーク
setting-appearance-theme-mode-description = ライト、ダーク、またはオペレーティングシステムに合わせます。すべてのテーマに適用されます。
setting-appearance-theme-label = テーマ
setting-appearance-theme-description = { -brand-name } の配色です。どのテーマにもライトとダークの外観があり、「ライトまたはダーク」の設定でどちらを表示するかが決まります。
setting-locale-label = 言語
setting-locale-description = メニューとメッセージの言語です。「システムの既定」はオペレーティングシステムに合わせます。
setting-appearance-tile-overlays-label = タイルのオーバーレイを表示
setting-appearance-tile-overlays-description = デスクトップペットのような小さなアニメーションを、タイルがペインの上に描けるようにします。タイルが入力を奪うことはなく、ターミナルの内容を見ることもできません。
setting-appearance-tile-sounds-label = タイルのサウンドを再生
setting-appearance-tile-sounds-description = デスクトップペットの鳴き声のような短いサウンドを、タイルが再生できるようにします。オフにするとすべてのタイルが消音されます。

## Terminal

setting-terminal-font-family-label = フォントファミリー
setting-terminal-font-family-description = "Fira Code", monospace のような CSS フォントリストです。空欄にすると既定のフォント (VS Code と同じフォント) を使います。
setting-terminal-font-family-placeholder = 既定: { $font } (VS Code と同じ)
setting-terminal-font-size-label = フォントサイズ
setting-terminal-font-size-description = ターミナルの文字サイズ (ピクセル、8–32)。
setting-terminal-line-height-label = 行の高さ
setting-terminal-line-height-description = 行と行の間隔。フォントサイズの倍数で指定します (1–2)。
setting-terminal-cursor-style-label = カーソルの形
setting-terminal-cursor-style-description = テキストカーソルの描き方です。
setting-terminal-cursor-style-bar = バー
setting-terminal-cursor-style-block = ブロック
setting-terminal-cursor-style-underline = 下線
setting-terminal-cursor-blink-label = カーソルの点滅
setting-terminal-cursor-blink-description = カーソルを点滅させます。システムで視差効果を減らす設定になっているときはオフになります。
setting-terminal-scrollback-label = スクロールバックの行数
setting-terminal-scrollback-description = 各ペインが保持する行数 (1,000–100,000)。
setting-terminal-restore-sessions-label = セッションを復元
setting-terminal-restore-sessions-description = { -brand-name } の起動時に、タブ、分割、最近の出力を開き直します。シェルは新たに起動します。
setting-terminal-shell-integration-label = シェル統合
setting-terminal-shell-integration-description = 各プロンプトとコマンドの開始位置を { -brand-name } が把握できるようにし、コマンドをブロックとして表示します。新しいターミナルに適用されます。
setting-blocks-max-output-megabytes-label = ブロックあたりの最大出力 (MB)
setting-blocks-max-output-megabytes-description = 各コマンドの出力を保存する量です。これを超えると、最初と最新の半分ずつが保持されます。
setting-blocks-highlight-commands-label = コマンドを強調表示
setting-blocks-highlight-commands-description = 各プロンプトとコマンドに薄い帯を付け、入力した内容を出力から目立たせます。
setting-composer-enabled-label = コンポーザー
setting-composer-enabled-description = ターミナルの下にある { -brand-name } のエディターでコマンドを書きます。Ctrl+Shift+Space で、そのペインだけオフにできます。
setting-composer-paste-guard-label = 挿入前に貼り付けを確認
setting-composer-paste-guard-description = 複数行や危険なコマンドを含む貼り付けを、コンポーザーに入る前にプレビューします。
setting-composer-hide-while-running-label = コマンドの実行中はコンポーザーを隠す
setting-composer-hide-while-running-description = コマンドの実行中はプログラムのために場所を空けます。AI エージェントやフルスクリーンのプログラムはすぐにその領域を使えます。コンポーザーは次のプロンプトで戻ります。
setting-composer-suggestions-label = 履歴から候補を表示
setting-composer-suggestions-description = 入力中に、一致する以前のコマンドの残りをグレーで表示します。→ ですべて、⌥→ (Ctrl+→) で 1 単語を確定し、Esc で隠します。
setting-composer-tab-accepts-suggestion-label = Tab で候補を確定
setting-composer-tab-accepts-suggestion-description = グレーの候補が表示されているとき、Tab で確定します。Ctrl+Space では引き続き補完リストが開きます。オフにすると Tab は補完専用になります。
setting-composer-shell-history-label = シェルの履歴を使う
setting-composer-shell-history-description = シェル自身の履歴ファイル (zsh、bash、fish) からもコマンドを提案します。読み込みはこのコンピューター上でのみ行われ、保存も送信もされません。履歴ファイルには、コマンドラインで入力したパスワードやトークンが含まれている場合があります。
setting-terminal-confirm-close-label = 閉じる前に確認
setting-terminal-confirm-close-description = コマンドの実行中にペインやタブを閉じようとしたときに確認します。
setting-terminal-fold-wakeups-label = フォールドのエージェントを起こす
setting-terminal-fold-wakeups-description = フォールド内のエージェントがターンを終え、新しい作業が待っているとき、そのペインに確認を促す短い行を入力します。あなたが入力中のペインには入力しません。
setting-app-confirm-quit-label = 終了前に確認
setting-app-confirm-quit-description = { -brand-name } を終了する前に確認します ({ $keys }、ウインドウを閉じる、Alt+F4)。確認中にもう一度終了のショートカットを押すとすぐに終了します。
setting-app-confirm-quit-description-unbound = { -brand-name } を終了する前に確認します (ウインドウを閉じる、Alt+F4)。確認中にもう一度終了のショートカットを押すとすぐに終了します。
setting-app-confirm-quit-always = 常に確認
setting-app-confirm-quit-running = コマンドの実行中のみ
setting-app-confirm-quit-never = 確認しない

## Profiles and keyboard

setting-terminal-default-profile-label = 既定のプロファイル
setting-terminal-default-profile-description = 新しいタブで使われるプロファイルです。
setting-terminal-profiles-label = プロファイル
setting-terminal-profiles-description = 名前を付けたターミナルの起動方法です。
setting-keyboard-bindings-label = キーボードショートカット
setting-keyboard-bindings-description = コマンドに割り当てた独自のショートカットです。「キーボード」ページで変更できます。
profiles-empty = プロファイルはまだありません。プロファイルがない場合、新しいタブではシステムの既定のシェルが起動します。
profile-add = プロファイルを追加
profile-edit = 編集
profile-remove = 削除
profile-save = プロファイルを保存
profile-cancel = キャンセル
profile-name = 名前
profile-shell = シェル
profile-args = 引数 (1 行に 1 つ)
profile-cwd = 開始フォルダー
profile-env = 環境変数 (1 行に 1 つの NAME=value)
profile-error-name = 名前を入力してください。
profile-error-shell = シェルを入力してください。
profile-error-env = { $line } 行目が NAME=value の形式ではありません。

## Updates

setting-updates-mode-label = アップデート
setting-updates-mode-description = { -brand-name } を最新に保つ方法です。「自動」ではアップデートを静かにインストールし、新しいバージョンは次に { -brand-name } を開いたときに起動します。実行中のターミナルが再起動されることはありません。
setting-updates-mode-automatic = 自動
setting-updates-mode-notify = 通知する
setting-updates-mode-off = オフ
setting-updates-channel-label = アップデートチャンネル
setting-updates-channel-description = 「安定版」ではテスト済みのリリースを受け取ります。「ベータ版」では新機能を早く試せますが、粗削りな部分があるかもしれません。
setting-updates-channel-stable = 安定版
setting-updates-channel-beta = ベータ版
