tile-name = Privacy Screen
tile-description = Covers Quorvane so people nearby cannot read your screen, and can hide it from screen sharing.
cmd-hide = Hide Quorvane
curtain-message = Hidden to protect sensitive information. Click or press any key to continue.
setting-idle = Hide Quorvane after this many idle minutes (0 = never)
setting-away = Hide Quorvane whenever you switch to another app
setting-sharing = Leave Quorvane out of screen sharing, recordings and screenshots
setting-message = Show a message on the curtain (off: blur only)
setting-transparency = Curtain transparency in percent (0 = solid, 100 = blur only)
setting-lock = Require unlocking to return (choose how in Settings → Screen lock)
lock-not-set-up = Screen lock is not set up, so Quorvane was hidden without a lock. Set it up in Settings → Screen lock.
