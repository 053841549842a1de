# Tile overlays drawn over the window.

cmd-overlays-toggle = إخفاء تراكبات المربعات أو إظهارها
tile-perm-window-overlay = عرض رسوم متحركة أو صور صغيرة فوق الطرفية (لا يمكنه رؤية محتوى الطرفية أو أخذ ما تكتبه)
