# The shell: title bar, welcome, help, status bar, terminal, tabs and panes, settings,
# commands and palette, keyboard shortcuts, close confirmation, sidebar and the app menu.

-brand-name = Quorvane

## Title bar and language

logo-alt = شعار { -brand-name }
app-tagline = طرفيتك، قطعةً قطعة.
theme-mode-label = فاتح أو داكن
theme-system = النظام
theme-light = فاتح
theme-dark = داكن
language-label = اللغة
language-system = افتراضي النظام
activity-open = النشاط
help-open = المساعدة
settings-open = الإعدادات

## Welcome

welcome-eyebrow = طرفيتك
welcome-title = مرحبًا بك في { -brand-name }
welcome-body = لا توجد طرفية مفتوحة. ابدأ واحدة: صدفة تسجيل الدخول وعلامات التبويب والأجزاء المقسّمة جاهزة.
tile-theme-title = المظهر
tile-theme-body = فاتح أو داكن أو حسب نظامك. غيّره من شريط العنوان.
tile-language-title = اللغات
tile-language-body =
    { $count ->
        [one] لغة واحدة.
        [two] لغتان، منهما العربية التي تُكتب من اليمين إلى اليسار.
        [few] { $count } لغات، منها العربية التي تُكتب من اليمين إلى اليسار.
        [many] { $count } لغةً، منها العربية التي تُكتب من اليمين إلى اليسار.
       *[other] { $count } لغة، منها العربية التي تُكتب من اليمين إلى اليسار.
    }
tile-activity-title = سجل النشاط
tile-activity-body = يُسجَّل كل إجراء في سلسلة تجزئة يمكنك التحقق منها في أي وقت.

## Help

help-close = إغلاق المساعدة
help-english-only = هذه المقالة متوفرة بالإنجليزية فقط حاليًا.

## Status bar and crash screen

status-core-native = النواة متصلة
status-core-preview = معاينة المتصفح
status-schema = المخطط v{ $version }
status-version = الإصدار { $version }
app-crash-title = حدث خطأ ما
app-crash-body = واجه Quorvane خطأً أثناء رسم النافذة. لا تزال الصدفات قيد التشغيل، وإعادة التحميل تعيدها. نسخ التفاصيل يساعدنا على إصلاح المشكلة.
app-crash-copy = نسخ التفاصيل
app-crash-reload = إعادة تحميل النافذة

## Terminal

terminal-new = طرفية جديدة
terminal-label = الطرفية
terminal-preview-banner = معاينة المتصفح: صدفة محاكاة. جرّب echo أو true أو false أو exit؛ أما الصدفات الحقيقية فتعمل في تطبيق سطح المكتب.
terminal-failed = تعذّر بدء الصدفة: { $reason }
terminal-ended = انتهت الصدفة.
terminal-exited = خرجت الصدفة بالرمز { $code }.
terminal-restart = إعادة التشغيل
terminal-close = إغلاق الجزء
restored-divider = مستعاد من { $time }
restored-hint = يعرض هذا الجزء مخرجاته من الجلسة السابقة. اضغط Enter أو ابدأه لتشغيل برنامجه مرة أخرى.
restored-start = بدء
find-label = البحث في الطرفية
find-placeholder = بحث
find-match-case = مطابقة حالة الأحرف
find-whole-word = الكلمة كاملة
find-regex = تعبير نمطي
find-previous = التطابق السابق
find-next = التطابق التالي
find-close = إغلاق البحث
find-results = { $current } من { $total }
find-none = لا توجد نتائج
find-invalid = تعبير نمطي غير صالح

## Composer

composer-label = إدخال الأوامر
composer-placeholder = اكتب أمرًا · Enter للتشغيل · Shift+Enter لإضافة سطر · Tab للإكمال
composer-running = قيد التشغيل · تذهب المفاتيح إلى البرنامج
completion-kind-command = أمر
completion-kind-subcommand = أمر فرعي
completion-kind-option = خيار
completion-kind-value = قيمة
completion-kind-file = ملف
completion-kind-folder = مجلد
completion-kind-history = من السجل
paste-guard-title = راجع هذا اللصق · عدد الأسطر: { $count }
paste-guard-paste = لصق
paste-guard-cancel = إلغاء
attach-list-label =
    { $count ->
        [zero] لا توجد ملفات مرفقة
        [one] ملف مرفق واحد
        [two] ملفان مرفقان
        [few] { $count } ملفات مرفقة
        [many] { $count } ملفًا مرفقًا
       *[other] { $count } ملف مرفق
    }
attach-open = فتح «{ $name }» في العارض
attach-remove = إزالة «{ $name }»

## Document viewer

viewer-title = عارض المستندات
viewer-empty = لا يوجد مستند مفتوح. انقر مسار ملف في طرفية، أو أفلت ملفًا هنا، أو افتح ملفًا.
viewer-open-file = فتح ملف…
viewer-hide = إخفاء العارض
viewer-error = تعذّرت قراءة المستند: { $reason }
viewer-loading = جارٍ التحميل…
viewer-unsupported = لا يمكن عرض هذا النوع من الملفات هنا.
viewer-too-large = هذا الملف أكبر من أن يُعرض.
viewer-mode = عرض Markdown
viewer-mode-preview = معاينة
viewer-mode-raw = النص الخام
viewer-format = تنسيق النص
viewer-format-wrap = التفاف الأسطر
viewer-format-line-numbers = أرقام الأسطر
viewer-format-readable = عرض مريح للقراءة
viewer-format-size = حجم النص
viewer-format-smaller = تصغير النص
viewer-format-larger = تكبير النص
viewer-format-reset = { $size } px، إعادة التعيين إلى الافتراضي
viewer-tabs = المستندات المفتوحة
viewer-tab-close = إغلاق { $name }
viewer-resize = تغيير حجم العارض
viewer-remote-image = لم تُحمَّل الصورة البعيدة
viewer-image-missing = الصورة غير موجودة

## Tabs and panes

tabs-label = علامات تبويب الطرفية
tab-new = علامة تبويب جديدة
tab-close = إغلاق علامة التبويب
tab-new-with = علامة تبويب جديدة بملف تعريف
tab-rename-label = اسم جديد لعلامة التبويب «{ $name }»
tab-rename-hint = انقر نقرًا مزدوجًا لإعادة التسمية
pane-split-right = تقسيم إلى اليمين
pane-split-down = تقسيم إلى الأسفل
pane-zoom = تكبير الجزء
pane-unzoom = استعادة الجزء
pane-resize = تغيير حجم الأجزاء
pane-divider-hint = اسحب لتغيير الحجم. انقر نقرًا مزدوجًا لجعل هذه الأجزاء متساوية الحجم.
pane-close = إغلاق الجزء
stack-label = علامات التبويب في هذا الجزء
stack-new = علامة تبويب جديدة في هذا الجزء
stack-close = إغلاق «{ $name }»
attach-files = إرفاق ملفات
profile-default-system = الصدفة الافتراضية للنظام
pane-placeholder = تبدأ الطرفية هنا.
block-duration-ms = { $ms } ملّي ث
block-duration-s = { $s } ث
block-duration-m = { $m } د { $s } ث
block-duration-h = { $h } س { $m } د

## Settings

setting-appearance-theme-mosaic = فسيفساء
setting-appearance-theme-paper = ورق
setting-appearance-theme-deep-sea = أعماق البحر
setting-appearance-theme-ember = جمر
setting-appearance-theme-orchid = أوركيد

## Commands, palette, keyboard shortcuts and close confirmation

cmd-category-tabs = علامات التبويب
cmd-category-panes = الأجزاء
cmd-category-terminal = الطرفية
cmd-category-app = التطبيق
cmd-tab-new = علامة تبويب جديدة
cmd-tab-close = إغلاق علامة التبويب
cmd-tab-reopen = إعادة فتح علامة التبويب المغلقة
cmd-tab-next = علامة التبويب التالية
cmd-tab-prev = علامة التبويب السابقة
cmd-tab-move-left = نقل علامة التبويب إلى اليسار
cmd-tab-move-right = نقل علامة التبويب إلى اليمين
cmd-tab-rename = إعادة تسمية علامة التبويب
cmd-tab-goto = الانتقال إلى علامة التبويب { $n }
cmd-pane-split-right = تقسيم الجزء إلى اليمين
cmd-pane-split-down = تقسيم الجزء إلى الأسفل
cmd-pane-close = إغلاق الجزء
cmd-pane-next = الجزء التالي
cmd-pane-prev = الجزء السابق
cmd-pane-focus-left = التركيز على الجزء الأيسر
cmd-pane-focus-right = التركيز على الجزء الأيمن
cmd-pane-focus-up = التركيز على الجزء العلوي
cmd-pane-focus-down = التركيز على الجزء السفلي
cmd-pane-resize-left = تحريك حافة الجزء إلى اليسار
cmd-pane-resize-right = تحريك حافة الجزء إلى اليمين
cmd-pane-resize-up = تحريك حافة الجزء إلى الأعلى
cmd-pane-resize-down = تحريك حافة الجزء إلى الأسفل
cmd-pane-swap-left = التبديل مع الجزء الأيسر
cmd-pane-swap-right = التبديل مع الجزء الأيمن
cmd-pane-swap-up = التبديل مع الجزء العلوي
cmd-pane-swap-down = التبديل مع الجزء السفلي
cmd-pane-zoom = تكبير الجزء أو استعادته
cmd-pane-even = معادلة أحجام الأجزاء
cmd-find-open = البحث في الجزء
cmd-block-prev = الكتلة السابقة
cmd-block-next = الكتلة التالية
cmd-palette-open = لوحة الأوامر
cmd-settings-open = الإعدادات
cmd-keyboard-open = اختصارات لوحة المفاتيح
cmd-theme-choose = اختيار السمة…
cmd-theme-next = السمة التالية
cmd-app-quit = إنهاء Quorvane
cmd-titlebar-toggle = إظهار شريط العنوان أو إخفاؤه
cmd-activity-toggle = إظهار النشاط أو إخفاؤه
cmd-help-open = المساعدة
cmd-pane-rename = إعادة تسمية الجزء
cmd-pane-stack-new = علامة تبويب جديدة في الجزء
cmd-pane-stack-next = علامة التبويب التالية في الجزء
cmd-pane-stack-prev = علامة التبويب السابقة في الجزء
cmd-pane-unstack = النقل إلى جزء مستقل
cmd-pane-attach = إرفاق ملفات…
cmd-attachments-open-folder = فتح مجلد المرفقات
cmd-viewer-toggle = إظهار عارض المستندات أو إخفاؤه
cmd-viewer-open-file = فتح ملف في العارض
cmd-viewer-toggle-mode = التبديل بين المعاينة والنص الخام
cmd-viewer-toggle-wrap = التفاف الأسطر في العارض
cmd-sidebar-toggle = إظهار الشريط الجانبي أو إخفاؤه
cmd-sidebar-focus = التركيز على الشريط الجانبي
cmd-app-check-updates = التحقق من وجود تحديثات
palette-title = لوحة الأوامر
palette-placeholder = اكتب أمرًا
palette-no-results = لا توجد أوامر مطابقة
palette-edit-shortcuts = تعديل الاختصارات
keys-search = البحث في الاختصارات
keys-reset-all = إعادة تعيين الكل
keys-confirm-title = تعيين اختصار
keys-conflict = يستخدم «{ $command }» الاختصار { $chord }. تعيينه هنا يزيله من هناك.
keys-shell-warning = يذهب { $chord } عادةً إلى الصدفة أو البرنامج قيد التشغيل. تعيينه هنا يأخذه منهما.
keys-assign-anyway = التعيين على أي حال
keys-cancel = إلغاء
keys-remove = إزالة { $chord } من «{ $command }»
keys-none = لا يوجد اختصار
keys-add-for = إضافة اختصار لـ«{ $command }»
keys-recording = اضغط المفاتيح… (Esc للإلغاء)
keys-add = إضافة
keys-reset = إعادة تعيين
close-tab-title = هل تريد إغلاق علامة التبويب هذه؟
close-pane-title = هل تريد إغلاق هذا الجزء؟
close-running =
    { $count ->
        [one] هذا الأمر لا يزال قيد التشغيل وسيتم إيقافه:
        [two] هذان الأمران لا يزالان قيد التشغيل وسيتم إيقافهما:
        [few] هذه الأوامر الـ{ $count } لا تزال قيد التشغيل وسيتم إيقافها:
        [many] لا يزال { $count } أمرًا قيد التشغيل وسيتم إيقافها:
       *[other] لا يزال { $count } أمر قيد التشغيل وسيتم إيقافها:
    }
close-unknown-command = برنامج قيد التشغيل
close-more = …و{ $count } غيرها
close-cancel = إلغاء
close-tab-confirm = إغلاق علامة التبويب
close-pane-confirm = إغلاق الجزء
quit-title = هل تريد إنهاء Quorvane؟
quit-running =
    { $count ->
        [one] هذا الأمر لا يزال قيد التشغيل وسيتم إيقافه:
        [two] هذان الأمران لا يزالان قيد التشغيل وسيتم إيقافهما:
        [few] هذه الأوامر الـ{ $count } لا تزال قيد التشغيل وسيتم إيقافها:
        [many] لا يزال { $count } أمرًا قيد التشغيل وسيتم إيقافها:
       *[other] لا يزال { $count } أمر قيد التشغيل وسيتم إيقافها:
    }
quit-idle = لا يوجد شيء قيد التشغيل الآن.
quit-only-running = لا تسألني مرة أخرى إلا إذا كان هناك شيء قيد التشغيل
quit-cancel = إلغاء
quit-confirm = إنهاء
blocks-held =
    { $count ->
        [one] أمر واحد ينتظر مساحة على القرص
        [two] أمران ينتظران مساحة على القرص
        [few] { $count } أوامر تنتظر مساحة على القرص
        [many] { $count } أمرًا تنتظر مساحة على القرص
       *[other] { $count } أمر تنتظر مساحة على القرص
    }
blocks-held-written = سُجّلت الأوامر التي كانت تنتظر مساحة على القرص.
quit-held =
    { $count ->
        [one] لا يزال أمر واحد ينتظر مساحة على القرص ليُسجَّل؛ الخروج الآن يُضيّع سجله.
        [two] لا يزال أمران ينتظران مساحة على القرص ليُسجَّلا؛ الخروج الآن يُضيّع سجلّيهما.
        [few] لا تزال { $count } أوامر تنتظر مساحة على القرص لتُسجَّل؛ الخروج الآن يُضيّع سجلاتها.
        [many] لا يزال { $count } أمرًا ينتظر مساحة على القرص ليُسجَّل؛ الخروج الآن يُضيّع سجلاتها.
       *[other] لا يزال { $count } أمر ينتظر مساحة على القرص ليُسجَّل؛ الخروج الآن يُضيّع سجلاتها.
    }

## Sidebar

sidebar-label = الجلسات والوكلاء
sidebar-title = الجلسات
sidebar-hide = إخفاء الشريط الجانبي
sidebar-sessions-empty = لا توجد جلسات مفتوحة.
sidebar-group-agents =
    { $count ->
        [one] وكيل واحد
       *[other] الوكلاء: { $count }
    }
sidebar-group-panes =
    { $count ->
        [one] جزء واحد
        [two] جزءان
        [few] { $count } أجزاء
        [many] { $count } جزءًا
       *[other] { $count } جزء
    }
sidebar-resize = تغيير حجم الشريط الجانبي
sidebar-attention-count =
    { $count ->
        [one] واحد يحتاج إليك
        [two] اثنان يحتاجان إليك
       *[other] { $count } يحتاجون إليك
    }
sidebar-status-attention = يحتاج إلى انتباهك
sidebar-status-working = يعمل
sidebar-status-waiting = في الانتظار
sidebar-status-idle = خامل
sidebar-status-starting = جارٍ البدء
sidebar-status-failed = تعذّر البدء
sidebar-status-ended = انتهى
sidebar-status-exited = خرج بالرمز { $code }
sidebar-unknown-command = برنامج قيد التشغيل
sidebar-rename = إعادة تسمية «{ $name }»
sidebar-rename-label = اسم جديد لـ«{ $name }»
sidebar-close = إغلاق «{ $name }»
sidebar-fold-chip = فريق
sidebar-open-fold = فتح الفريق { $name }
sidebar-open-fold-hint = افتح هذا الفريق بجانب الأجزاء ({ $keys }، أو انقر نقرًا مزدوجًا على الترويسة)
sidebar-open-fold-hint-unbound = افتح هذا الفريق بجانب الأجزاء (يفتحه أيضًا النقر المزدوج على الترويسة)

## App menu

menu-app = Quorvane
menu-file = ملف
menu-edit = تحرير
menu-view = عرض
menu-window = نافذة
menu-focus-pane = التركيز على جزء
menu-resize-pane = تغيير حجم الجزء
menu-swap-pane = تبديل الجزء
menu-go-to-tab = الانتقال إلى علامة تبويب
menu-about = حول Quorvane
menu-services = الخدمات
menu-hide = إخفاء Quorvane
menu-hide-others = إخفاء الآخرين
menu-show-all = إظهار الكل
menu-quit = إنهاء Quorvane
menu-undo = تراجع
menu-redo = إعادة
menu-cut = قص
menu-copy = نسخ
menu-paste = لصق
menu-select-all = تحديد الكل
menu-fullscreen = تبديل ملء الشاشة
menu-minimize = تصغير
menu-zoom = تكبير/تصغير
menu-bring-all-to-front = إحضار الكل إلى الأمام
