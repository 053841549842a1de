/*
 * Supplies the Japanese wording of the command line's messages as one constant text. The
 * characters take several bytes each in UTF-8, and the view's size counts bytes, not characters.
 * Code that cuts or pads this text by size could therefore split a character.
 */
#include "memory/cli/catalogs/catalogs.h"

namespace quorvane::i18n::texts {

// Placeholders are set off from Japanese text by spaces, and colons and parentheses stay ASCII,
// while sentences end with the full-width stop. The place comes before the number in
// cli-status-workspace: 3 entries in demo read "demo に 3 件のエントリ". The counter 件 works for one or
// many, so no plural form is needed. In fold-conflict the stop follows the files placeholder
// directly, so it ends the list of files.
const std::string_view ja = R"ftl(# quorvane-memory: messages of the command line, Japanese (ja).
# One message a line, written as: id = text. Placeholders look like { $name } and stay
# exactly as they are in every translation; the ids and their order are those of en.

cli-tagline = ターミナルのペインをまたいで AI エージェントが共有するメモリ。
cli-registered = { $agent } に登録しました。
cli-updated = { $agent } の登録を更新しました。
cli-unchanged = { $agent } は設定済みです。
cli-not-present = { $agent } が見つからないため、スキップしました。
cli-removed = { $agent } から削除しました。
cli-restart-hint = 実行中のエージェントのセッションを再起動して、メモリサーバーを読み込ませてください。

cli-status-db = データベース: { $path }
cli-status-binary = プログラム: { $path }
cli-status-on = { $agent }: 登録済み
cli-status-off = { $agent }: 未登録
cli-status-workspace = { $workspace } に { $count } 件のエントリ

cli-no-entries = メモリのエントリはまだありません。
cli-saved = { $id } を保存しました。
cli-forgotten = { $id } を忘れました。元に戻すには: quorvane-memory restore { $id }
cli-restored = { $id } を復元しました。

cli-error = エラー ({ $code }): { $message }
cli-unknown-command = 不明なコマンド: { $command }

fold-created = フォールド { $slug } を { $folder } に作成しました。
fold-start-member = { $member } を起動: { $command }
fold-first-message = 続けて、最初のメッセージとしてこれを送ってください: { $message }
fold-none = フォールドはまだありません。
fold-status-head = フォールド { $slug } ({ $status }): { $goal }
fold-members = メンバー (* はリード):
fold-tasks = タスク:
fold-no-tasks = タスクはまだありません。

fold-task-added = タスク { $seq } を追加しました: { $title }
fold-plan-approved = プランを承認しました。着手できるタスク: { $count }。
fold-task-approved = タスク { $seq } に着手できます。
fold-answered = タスク { $seq } に回答しました。担当者は作業を続けられます。
fold-changes-sent = タスク { $seq } を { $owner } に差し戻しました。
fold-merged = タスク { $seq } を { $branch } にマージしました ({ $commit })。
fold-conflict = タスク { $seq } は { $branch } と次のファイルで競合しています: { $files }。何もマージしていません。担当者に { $branch } を自分のブランチへマージして再提出するよう依頼してください。
fold-dropped = タスク { $seq } を破棄しました。フォールドの履歴には残ります。
fold-ended = フォールド { $slug } を終了しました。ブランチとワークツリーは { $folder } に残っています。

cli-hooks-added = { $agent } はターンの終わりを Quorvane に知らせます (起床フックを追加しました)。
cli-hooks-skipped = { $agent } はターンの終わりにすでに { $program } を実行しているため、起床は無効のままです。
cli-hooks-removed = { $agent } から起床フックを削除しました。
)ftl";

} // namespace quorvane::i18n::texts
