# The screen lock and its settings.

tile-perm-window-lock = Lock Quorvane until you unlock it with a method you chose
