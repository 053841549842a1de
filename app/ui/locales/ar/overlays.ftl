# Tile overlays drawn over the window.

cmd-overlays-toggle = إخفاء تراكبات المربعات أو إظهارها
tile-perm-window-overlay = عرض رسوم متحركة أو صور صغيرة فوق الطرفية (لا يمكنه رؤية محتوى الطرفية أو أخذ ما تكتبه)
overlay-layer-label = تراكبات المربعات
overlay-menu-label = التراكب
overlay-menu-hide-tile = إخفاء { $name }
overlay-menu-hide-all = إخفاء كل التراكبات
