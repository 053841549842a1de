# Tile overlays drawn over the window.

cmd-overlays-toggle = إخفاء تراكبات المربعات أو إظهارها
