# Command blocks drawn over each terminal pane: their status, bar and actions, the banner shown
# when a shell sends no shell-integration marks, and the searchable history panel.

## Block bar

block-status-running = قيد التشغيل
block-status-ok = نجح
block-status-failed = فشل برمز الخروج { $code }
block-status-interrupted = مُقاطَع
block-status-interactive = برنامج تفاعلي
block-select = تحديد كتلة { $command }
block-branch = فرع Git { $branch }
block-copy-output = نسخ المخرجات
block-copy-command = نسخ الأمر
block-rerun = التشغيل مرة أخرى
block-rerun-refused = تعذّرت إعادة التشغيل
block-bookmark = إضافة إشارة مرجعية
block-unbookmark = إزالة الإشارة المرجعية
block-rename = إعادة التسمية
block-rename-field = اسم هذه الكتلة
block-toolbar-label = الكتلة { $command }
block-label-title = { $label }: { $command }
block-command-unknown = أمر غير معروف
block-output-omitted = [… لم يُحتفظ بـ { $size } { $unit } من المخرجات …]

## Banner

blocks-unavailable = لا ترسل هذه الصدفة علامات تكامل الصدفة، لذلك لا تُعرض أوامرها ككتل.
blocks-learn-more = معرفة المزيد
blocks-dismiss = تجاهل

## History panel

history-title = سجل الأوامر
history-search = البحث في سجل الأوامر
history-count =
    { $count ->
        [zero] لا توجد أوامر
        [one] أمر واحد
        [two] أمران
        [few] { $count } أوامر
        [many] { $count } أمرًا
       *[other] { $count } أمر
    }
history-empty = لا يوجد أمر مطابق.
history-tag-here = هذا المجلد
history-tag-shell = سجل الصدفة
history-hint = اضغط Enter أو Tab للإدراج، و{ $run } للتشغيل، وEscape للإغلاق.
