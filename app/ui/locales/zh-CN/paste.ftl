# The composer’s paste guard.

paste-guard-join = 合并为一行
paste-guard-wrapped = 这看起来像是一条被拆成多行的命令，AI 智能体显示长命令时常会这样。将其合并后即可作为一条命令运行。
paste-joined-note = 已合并为一行 · 行数：{ $count }
paste-joined-keep = 保留多行
paste-joined-dismiss = 关闭
paste-risk-rm-root = 从根目录或主文件夹开始删除文件。
paste-risk-pipe-to-shell = 运行从互联网下载的脚本。
paste-risk-sudo = 以管理员权限（sudo）运行。
paste-risk-disk-write = 直接写入磁盘或将其格式化。
paste-risk-chmod-root = 更改系统上每个文件的权限。
paste-risk-fork-bomb = 不断启动进程，直到计算机停止响应。
paste-risk-hidden-chars = 包含不可见字符，可能隐藏实际运行的内容。
