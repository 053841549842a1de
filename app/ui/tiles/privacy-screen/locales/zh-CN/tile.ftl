tile-name = 隐私屏幕
tile-description = 遮住 Quorvane，让附近的人看不到你的屏幕，还可以让它不出现在屏幕共享中。
cmd-hide = 隐藏 Quorvane
curtain-message = 为保护敏感信息已隐藏。点击或按任意键继续。
setting-idle = 空闲这么多分钟后隐藏 Quorvane（0 = 从不）
setting-away = 每当你切换到其他应用时隐藏 Quorvane
setting-sharing = 让 Quorvane 不出现在屏幕共享、录屏和截图中
setting-message = 在帘幕上显示消息（关闭：仅模糊）
setting-transparency = 帘幕透明度百分比（0 = 不透明，100 = 仅模糊）
setting-lock = 需要解锁才能返回（在“设置 → 屏幕锁定”中选择解锁方式）
lock-not-set-up = 尚未设置屏幕锁定，因此 Quorvane 已隐藏但未锁定。请在“设置 → 屏幕锁定”中进行设置。
