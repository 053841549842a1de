# The activity drawer: the newest audit events, the check of their hash chain and the export of
# the log to a JSON Lines file.

activity-title = 活动
activity-close = 关闭活动
activity-empty = 暂无活动。
activity-verify = 校验完整性
activity-verified = 链完整 · { $count } 个事件
activity-broken = 链在事件 { $seq } 处断开
activity-verify-failed = 无法校验该链：{ $reason }
activity-preview-note = 浏览器预览：事件仅保存在内存中，且不进行哈希链接。

actor-user = 你
actor-system = { -brand-name }
actor-tile = 磁贴
actor-agent = 智能体

activity-export = 导出…
activity-export-busy = 正在导出…
activity-exported = 已将 { $count } 个事件保存到 { $name }
activity-exported-broken = 已保存到 { $name }，但链在事件 { $seq } 处断开
activity-export-failed = 导出失败：{ $reason }
