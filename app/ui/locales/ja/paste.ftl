# The composer’s paste guard.

paste-guard-join = 1 行にまとめる
paste-guard-wrapped = AI エージェントが長いコマンドを表示するときのように、1 つのコマンドが複数行に折り返されているようです。まとめると 1 つのコマンドとして実行できます。
paste-joined-note = 1 行にまとめました · 行数: { $count }
paste-joined-keep = 複数行のままにする
paste-joined-dismiss = 閉じる
paste-risk-rm-root = ルートまたはホームフォルダーを起点にファイルを削除します。
paste-risk-pipe-to-shell = インターネットからダウンロードしたスクリプトを実行します。
paste-risk-sudo = 管理者権限 (sudo) で実行します。
paste-risk-disk-write = ディスクに直接書き込むか、ディスクをフォーマットします。
paste-risk-chmod-root = システム上のすべてのファイルのアクセス権を変更します。
paste-risk-fork-bomb = コンピューターが応答しなくなるまでプロセスを起動し続けます。
paste-risk-hidden-chars = 実際に実行される内容を隠せる不可視文字が含まれています。
