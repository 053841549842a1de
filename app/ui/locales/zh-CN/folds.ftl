# Folds: several agents working on one goal in one repository.

cmd-fold-new = 协作组：新建协作组…
cmd-fold-panel = 协作组：显示或隐藏协作组
cmd-fold-list = 协作组：显示所有协作组

## The fold panel and the fold notices

fold-panel-title = 协作组
fold-panel-new = 新建协作组
fold-panel-close = 关闭协作组
fold-panel-empty = 还没有协作组。使用“新建协作组”创建一个。
fold-state-draft = 计划未批准
fold-state-active = 进行中
fold-state-done = 已完成
fold-state-archived = 已结束
fold-view-progress = 已合并 { $merged } / { $total } 个任务
fold-list-waiting = { $count } 个需要你处理
fold-list-open = 打开 { $fold }
fold-list-open-button = 打开
fold-list-ended = 已结束（{ $count }）
fold-notices = 协作组通知
fold-notice-plan = 协作组“{ $fold }”：计划已就绪，等待你批准。
fold-notice-question = 协作组“{ $fold }”：{ $member } 对任务 { $seq } 有疑问。
fold-notice-review = 协作组“{ $fold }”：任务 { $seq } 可以合并了。
fold-notice-finish = 协作组“{ $fold }”已完成：请将其成果引入你的文件夹。
fold-notice-review-button = 审阅
fold-notice-dismiss = 忽略

## The fold view: header, plan and callout

fold-new-loading = 正在查找仓库…
fold-view-close = 关闭协作组
fold-view-dock = 停靠在窗格旁
fold-view-page = 以页面显示
fold-view-resize = 调整协作组视图大小
fold-view-all = 所有协作组
fold-view-all-hint = 显示所有协作组，包括已结束的
fold-view-progress-label = 已合并的任务
fold-view-tasks = 任务
fold-autopilot-ask = 询问
fold-autopilot-hands-off = 放手
fold-autopilot-full = 完全
fold-autopilot-ask-what = 智能体在每个需要批准的操作之前都会询问。
fold-autopilot-hands-off-what = 智能体无需询问即可在各自的工作树中编辑文件和运行普通命令。
fold-autopilot-full-what = 智能体无需询问即可运行任何命令，包括会影响其工作树之外的命令。
fold-autopilot-chip = 自动驾驶：{ $level }
fold-autopilot-chip-installs = 允许安装
fold-panel-started-from = 从 { $branch } 开始
fold-panel-plan = 计划
fold-panel-no-plan = 还没有计划。负责人启动后会编写计划。
fold-callout-title = 所有任务都已合并
fold-callout-body = 合并后的成果位于协作组的集成分支上。将其引入你文件夹中的 { $base }，或先试用一下。
fold-callout-in-title = 成果已在你的文件夹中
fold-callout-in-body = 它已合并到 { $base }。可在你的文件夹中试用。
fold-action-try = 试用
fold-action-try-first = 先试用
fold-action-approve-plan = 批准计划
fold-action-bring-in = 引入 { $base }
fold-action-end = 结束协作组
fold-end-title = 要结束此协作组吗？
fold-end-body = 智能体将不再从中获得工作，它会移到已结束的协作组中。
fold-end-unmerged = 有 { $count } 个任务尚未合并：其成果保留在对应智能体的分支上。
fold-end-close-panes = 关闭协作组的窗格
fold-confirm-bring-title = 要将协作组的成果引入 { $base } 吗？
fold-confirm-bring-body = Quorvane 会将协作组的集成分支合并到你文件夹中的 { $base }。不会构建或运行任何内容。
fold-stats-merged = 已合并
fold-stats-working = 智能体工作中

## The board and the tasks

fold-column-waiting = 等你处理
fold-column-todo = 待办
fold-column-progress = 进行中
fold-column-done = 已完成
fold-status-draft = 草稿
fold-status-open = 待领取
fold-status-working = 工作中
fold-status-blocked = 有疑问
fold-status-review = 可合并
fold-status-merged = 已合并
fold-status-dropped = 已放弃
fold-panel-add-task = 添加任务
fold-panel-add-task-button = 添加
fold-panel-no-tasks = 还没有任务。
fold-task-title = 标题
fold-task-body = 需要做什么（可选）
fold-task-for-label = 指派给
fold-task-anyone = 任何人
fold-task-owner = 由 { $member } 领取
fold-task-for = 指定给 { $member }
fold-task-brief = 说明
fold-task-question = 疑问
fold-task-summary = 已提交
fold-task-history = 历史
fold-task-history-earlier = { $count } 条较早的记录
fold-task-read = 阅读全文
fold-reader-back = 返回看板
fold-show-more = 显示更多
fold-show-less = 收起
fold-note-progress = 汇报了进度：
fold-note-question = 提问：
fold-note-answer = 回答：
fold-note-changes = 要求修改：
fold-note-summary = 总结：
fold-you = 你
fold-send = 发送
fold-cancel = 取消
fold-write-answer = 写下你的回答
fold-write-changes = 需要修改什么？
fold-action-approve = 批准
fold-action-answer = 回答
fold-action-merge = 合并
fold-action-changes = 要求修改
fold-action-drop = 放弃
fold-action-complete = 标记为完成
fold-action-complete-hint = 当任务的成果已在协作组中时，将其作为已完成关闭
fold-confirm-complete-title = 将任务 { $seq } 标记为完成？
fold-confirm-complete-body = 它将以“已合并”状态关闭，而不单独进行合并。适用于其他任务已引入其成果的情况。
fold-confirm-drop-title = 放弃任务 { $seq }？
fold-confirm-drop-body = 将不再有人处理它。已在智能体分支上的成果会保留。
fold-confirm-drop = 放弃任务
fold-done-approved = 计划已批准。智能体现在可以领取任务了。
fold-done-approved-task = 已批准任务 { $seq }。
fold-done-task-added = 已添加任务。
fold-done-answered = 已回答任务 { $seq }。
fold-done-changes = 已附上你的备注，将任务 { $seq } 退回。
fold-done-completed = 已将任务 { $seq } 标记为完成。
fold-done-dropped = 已放弃任务 { $seq }。
fold-done-merged = 已合并任务 { $seq }。
fold-done-conflict = 任务 { $seq } 在 { $files } 中有冲突。未合并任何内容；请让其负责人合并集成分支后重新提交。
fold-done-conflict-sent = 任务 { $seq } 在 { $files } 中有冲突。未合并任何内容；已退回给 { $member } 解决后重新提交。
fold-done-brought-in = 协作组的成果现已进入你文件夹中的 { $base }。
fold-done-bring-conflict = 无法引入：{ $files } 在你的分支中也有改动。未做任何更改。
fold-done-ended = 协作组已结束。其分支和工作树均已保留。
fold-done-ended-closed = 协作组已结束，其窗格已关闭。其分支和工作树均已保留。

## Members

fold-panel-members = 成员
fold-panel-lead = 负责人
fold-panel-add-member = 添加智能体
fold-panel-add-member-pick = 选择…
fold-member-idle = 在提示符处等待
fold-member-busy = 工作中
fold-member-unknown = 尚无报告
fold-pane-closed = 窗格已关闭
fold-pane-stopped = 未运行
fold-member-on-task = 正在处理任务 { $seq }
fold-member-rename = 重命名 { $member }
fold-member-rename-label = { $member } 的新名称
fold-member-rename-save = 保存
fold-member-actions = { $member } 的操作
fold-action-open-agent = 打开
fold-action-start-agent = 启动
fold-action-nudge = 提醒
fold-action-stop-agent = 停止智能体
fold-action-remove = 移除
fold-action-message-of = 给 { $member } 发消息
fold-action-show-pane-of = 显示 { $member } 的窗格
fold-confirm-remove-title = 要将 { $member } 从协作组中移除吗？
fold-confirm-remove-body = 它已开始的工作将回到待领取的任务中，指定给它的任务将变为任何人都可领取。它的窗格会关闭。它的项目副本和历史会保留。
fold-add-agent-confirm = 要向“{ $fold }”再添加一个 { $agent } 吗？它会获得自己的项目副本和一个新窗格，并立即启动。由负责人决定它做什么。
fold-add-agent-button = 添加 { $agent }
fold-done-member = 已添加 { $member }。
fold-done-removed = 已将 { $member } 从协作组中移除。它已开始的工作已交还给其他成员。
fold-done-renamed = 已重命名为 { $member }。
fold-done-started = 已重新启动 { $member } 的智能体。
fold-done-opened = 已为 { $member } 打开窗格并启动其智能体。
fold-done-nudged = 已提醒 { $member }。
fold-done-stopped = 已请求 { $member } 停止。
fold-done-message = 已发送给 { $member }。
fold-message-not-running = { $member } 的智能体未在运行：请先启动它，再发送消息。
fold-message-placeholder = 告诉 { $member } 一些事：提示、更正、问题…
fold-message-hint = 消息会直接发给智能体，而不会进入任务列表。

## Activity: one sentence per kind of event; $who is empty for your own.

fold-view-activity = 活动
fold-view-no-activity = 还没有发生任何事。
fold-event-create = 创建了协作组。
fold-event-plan-write = 编写了计划。
fold-event-plan-approve = 批准了计划。
fold-event-task-create =
    { $you ->
        [yes] 添加了任务 { $seq }。
       *[other] 起草了任务 { $seq }。
    }
fold-event-task-approve = 批准了任务 { $seq }。
fold-event-task-assign = 将任务 { $seq } 指派给 { $member }。
fold-event-task-claim = 领取了任务 { $seq }。
fold-event-task-progress = 汇报了任务 { $seq } 的进度。
fold-event-task-block = 就任务 { $seq } 提出了疑问。
fold-event-task-answer = 回答了任务 { $seq } 的疑问。
fold-event-task-done = 提交了任务 { $seq }。
fold-event-task-release = 交还了任务 { $seq }。
fold-event-task-drop = 放弃了任务 { $seq }。
fold-event-task-complete = 将任务 { $seq } 标记为完成。
fold-event-merge = 合并了任务 { $seq }。
fold-event-merge-changes = 要求修改任务 { $seq }。
fold-event-merge-conflict = 合并任务 { $seq } 时遇到冲突。
fold-event-member-add = 将 { $member } 添加到协作组。
fold-event-member-rename = 重命名了 { $member }。
fold-event-member-message = 给 { $member } 发送了消息。
fold-event-member-remove = 将 { $member } 从协作组中移除。
fold-event-bring-in = 引入了协作组的成果。
fold-event-bring-in-conflict = 引入成果时遇到冲突。
fold-event-archive = 结束了协作组。
fold-event-other = 更新了协作组。
