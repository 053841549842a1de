/*
 * Holds the Simplified Chinese messages as one string that i18n.cpp searches line by line.
 * catalogs() lists it as "zh-CN", and normalize_locale() sends each "zh" value there, zh_TW
 * included. Ids missing here fall back to English.
 */
#include "memory/cli/catalogs/catalogs.h"

namespace quorvane::i18n::texts {

// Values are filled in by name, not by position: cli-status-workspace puts { $workspace } before {
// $count } although show_status() passes the count first. Full-width punctuation is fine in the
// wording, but the " = " separator and the braces, dollar sign and spaces of a placeholder have to
// stay ASCII, because they are compared byte for byte.
const std::string_view zh_cn = R"ftl(# quorvane-memory: messages of the command line, Simplified Chinese (zh-CN).
# One message a line, written as: id = text. Placeholders look like { $name } and stay
# exactly as they are in every translation; the ids and their order are those of en.

cli-tagline = 在各个终端窗格之间供 AI 代理共享的记忆。
cli-registered = 已在 { $agent } 中注册。
cli-updated = 已更新 { $agent } 的注册。
cli-unchanged = { $agent } 已经设置好了。
cli-not-present = 未找到 { $agent }，已跳过。
cli-removed = 已从 { $agent } 中移除。
cli-restart-hint = 请重启正在运行的代理会话，让它们加载记忆服务器。

cli-status-db = 数据库：{ $path }
cli-status-binary = 程序：{ $path }
cli-status-on = { $agent }：已注册
cli-status-off = { $agent }：未注册
cli-status-workspace = { $workspace } 中有 { $count } 条记录

cli-no-entries = 还没有记忆条目。
cli-saved = 已保存 { $id }。
cli-forgotten = 已遗忘 { $id }。撤销：quorvane-memory restore { $id }
cli-restored = 已恢复 { $id }。

cli-error = 错误（{ $code }）：{ $message }
cli-unknown-command = 未知命令：{ $command }

fold-created = 已在 { $folder } 中创建 fold { $slug }。
fold-start-member = 启动 { $member }：{ $command }
fold-first-message = 然后给它发送这条首条消息：{ $message }
fold-none = 还没有 fold。
fold-status-head = Fold { $slug }（{ $status }）：{ $goal }
fold-members = 成员（* 为负责人）：
fold-tasks = 任务：
fold-no-tasks = 还没有任务。

fold-task-added = 已添加任务 { $seq }：{ $title }
fold-plan-approved = 计划已批准。可认领的任务：{ $count }。
fold-task-approved = 任务 { $seq } 现在可以认领。
fold-answered = 已回答任务 { $seq }；负责人可以继续。
fold-changes-sent = 已将任务 { $seq } 退回给 { $owner }。
fold-merged = 已将任务 { $seq } 合并到 { $branch }（{ $commit }）。
fold-conflict = 任务 { $seq } 与 { $branch } 在以下文件中冲突：{ $files }。没有合并任何内容；请让负责人把 { $branch } 合并到自己的分支后重新提交。
fold-dropped = 已放弃任务 { $seq }。它仍保留在 fold 的历史中。
fold-ended = 已结束 fold { $slug }。它的分支和工作树保留在 { $folder }。

cli-hooks-added = { $agent } 会在每轮结束时通知 Quorvane（已添加唤醒钩子）。
cli-hooks-skipped = { $agent } 在每轮结束时已经运行 { $program }；对它不启用唤醒。
cli-hooks-removed = 已从 { $agent } 移除唤醒钩子。
)ftl";

} // namespace quorvane::i18n::texts
