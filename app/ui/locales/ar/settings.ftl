# The settings sheet: its pages, one label and description per setting, the labels of the
# settings' choices, and the profiles editor.

## Sheet

settings-title = الإعدادات
settings-search = البحث في الإعدادات
settings-modified-only = المعدَّلة فقط
settings-reset = إعادة التعيين إلى الافتراضي
settings-no-results = لا توجد إعدادات تطابق بحثك.
settings-issues = تم تجاهل بعض الإدخالات في ملف إعداداتك.
settings-file-unread-at = تعذّرت قراءة ملف الإعدادات (السطر { $line }، العمود { $column }). القيم الصالحة الأخيرة قيد الاستخدام.
settings-file-unread = تعذّرت قراءة ملف الإعدادات. القيم الصالحة الأخيرة قيد الاستخدام.
settings-file-open = فتح الإعدادات
settings-file-dismiss = إخفاء
settings-close = إغلاق الإعدادات
settings-invalid = لم يُحفظ: { $reason }
settings-modified = معدَّل
settings-category-appearance = المظهر
settings-category-terminal = الطرفية
settings-category-profiles = ملفات التعريف
settings-category-keyboard = لوحة المفاتيح
settings-category-updates = التحديثات
settings-category-tiles = المربعات
settings-category-lock = قفل الشاشة

## Appearance

setting-appearance-theme-mode-label = فاتح أو داكن
setting-appearance-theme-mode-description = فاتح أو داكن أو حسب نظام التشغيل. ينطبق على كل السمات.
setting-appearance-theme-label = السمة
setting-appearance-theme-description = ألوان { -brand-name }. لكل سمة مظهر فاتح وآخر داكن؛ ويحدد إعداد «فاتح أو داكن» أيهما تراه.
setting-locale-label = اللغة
setting-locale-description = لغة القوائم والرسائل. «افتراضي النظام» يتبع نظام التشغيل.
setting-appearance-tile-overlays-label = إظهار تراكبات المربعات
setting-appearance-tile-overlays-description = اسمح للمربعات برسم رسوم متحركة صغيرة فوق الأجزاء، مثل حيوان أليف على المكتب. لا تأخذ ما تكتبه أبدًا ولا يمكنها رؤية محتوى الطرفية.
setting-appearance-tile-sounds-label = تشغيل أصوات المربعات
setting-appearance-tile-sounds-description = اسمح للمربعات بتشغيل أصوات قصيرة، مثل نباح حيوان أليف على المكتب. أوقف هذا الخيار لكتم صوت كل المربعات.

## Terminal

setting-terminal-font-family-label = عائلة الخط
setting-terminal-font-family-description = قائمة خطوط CSS، مثل "Fira Code", monospace. اتركها فارغة لاستخدام الخط الافتراضي، وهو الخط نفسه الذي يستخدمه VS Code.
setting-terminal-font-family-placeholder = الافتراضي: { $font } (كما في VS Code)
setting-terminal-font-size-label = حجم الخط
setting-terminal-font-size-description = حجم النص في الطرفية بالبكسل (8–32).
setting-terminal-line-height-label = ارتفاع السطر
setting-terminal-line-height-description = المسافة بين الصفوف، كمضاعف لحجم الخط (1–2).
setting-terminal-cursor-style-label = شكل المؤشر
setting-terminal-cursor-style-description = طريقة رسم مؤشر النص.
setting-terminal-cursor-style-bar = شريط
setting-terminal-cursor-style-block = كتلة
setting-terminal-cursor-style-underline = خط سفلي
setting-terminal-cursor-blink-label = مؤشر وامض
setting-terminal-cursor-blink-description = اجعل المؤشر يومض. يتوقف عندما يطلب نظامك تقليل الحركة.
setting-terminal-scrollback-label = أسطر التمرير للخلف
setting-terminal-scrollback-description = عدد الأسطر التي يحتفظ بها كل جزء (1,000–100,000).
setting-terminal-restore-sessions-label = استعادة الجلسات
setting-terminal-restore-sessions-description = أعد فتح علامات التبويب والتقسيمات والمخرجات الأخيرة عند بدء { -brand-name }. تبدأ الصدفات من جديد.
setting-terminal-shell-integration-label = تكامل الصدفة
setting-terminal-shell-integration-description = اسمح لـ{ -brand-name } بمعرفة موضع بداية كل موجّه وكل أمر، لتصبح الأوامر كتلًا. ينطبق على الطرفيات الجديدة.
setting-blocks-max-output-megabytes-label = الحد الأقصى للمخرجات لكل كتلة (MB)
setting-blocks-max-output-megabytes-description = مقدار ما يُحفظ من مخرجات كل أمر. عند تجاوزه، يُحتفظ بالنصف الأول والنصف الأحدث.
setting-blocks-highlight-commands-label = تمييز الأوامر
setting-blocks-highlight-commands-description = امنح كل موجّه وأمر شريطًا فاتحًا، ليبرز ما كتبته عن المخرجات.
setting-composer-enabled-label = محرر الأوامر
setting-composer-enabled-description = اكتب الأوامر في محرر { -brand-name } أسفل الطرفية. يوقفه Ctrl+Shift+Space لجزء واحد.
setting-composer-paste-guard-label = فحص اللصق قبل الإدراج
setting-composer-paste-guard-description = عاين اللصق الذي يحتوي على عدة أسطر أو أوامر خطرة قبل أن يصل إلى محرر الأوامر.
setting-composer-hide-while-running-label = إخفاء محرر الأوامر أثناء تشغيل أمر
setting-composer-hide-while-running-description = أفسح المجال للبرنامج أثناء تشغيل أمر؛ إذ تحصل وكلاء الذكاء الاصطناعي والبرامج بملء الشاشة على المساحة فورًا. يعود محرر الأوامر عند الموجّه التالي.
setting-composer-suggestions-label = الاقتراح من السجل
setting-composer-suggestions-description = اعرض بقية أمر سابق مطابق باللون الرمادي أثناء الكتابة. → يأخذه كاملًا، و⌥→ (Ctrl+→) كلمة واحدة، وEsc يخفيه.
setting-composer-tab-accepts-suggestion-label = Tab يقبل الاقتراحات
setting-composer-tab-accepts-suggestion-description = عند ظهور اقتراح رمادي، يأخذه Tab. لا يزال Ctrl+Space يفتح قائمة الإكمال. أوقف هذا الخيار لإبقاء Tab للإكمال فقط.
setting-composer-shell-history-label = استخدام سجل الصدفة الخاص بي
setting-composer-shell-history-description = اقترح أيضًا أوامر من ملف السجل الخاص بالصدفة (zsh أو bash أو fish). يُقرأ على هذا الحاسوب فقط، ولا يُخزَّن أو يُرسَل إلى أي مكان أبدًا. قد تحتوي ملفات السجل على كلمات مرور أو رموز مميزة كُتبت في سطر الأوامر.
setting-terminal-confirm-close-label = التأكيد قبل الإغلاق
setting-terminal-confirm-close-description = اسأل قبل إغلاق جزء أو علامة تبويب لا يزال فيها أمر قيد التشغيل.
setting-terminal-fold-wakeups-label = إيقاظ وكلاء الفريق
setting-terminal-fold-wakeups-description = عندما ينهي وكيل في فريق دوره ويكون هناك عمل جديد ينتظره، اكتب سطرًا قصيرًا في جزئه يطلب منه أن يلقي نظرة. لا يُكتب أبدًا في الجزء الذي تكتب فيه.
setting-app-confirm-quit-label = التأكيد قبل الإنهاء
setting-app-confirm-quit-description = اسأل قبل إنهاء { -brand-name } ({ $keys }، أو إغلاق النافذة، أو Alt+F4). الضغط على اختصار الإنهاء مرة أخرى أثناء السؤال ينهي التطبيق فورًا.
setting-app-confirm-quit-description-unbound = اسأل قبل إنهاء { -brand-name } (إغلاق النافذة، أو Alt+F4). الضغط على اختصار الإنهاء مرة أخرى أثناء السؤال ينهي التطبيق فورًا.
setting-app-confirm-quit-always = دائمًا
setting-app-confirm-quit-running = فقط أثناء تشغيل أوامر
setting-app-confirm-quit-never = أبدًا

## Profiles and keyboard

setting-terminal-default-profile-label = ملف التعريف الافتراضي
setting-terminal-default-profile-description = ملف التعريف الذي تبدأ به علامات التبويب الجديدة.
setting-terminal-profiles-label = ملفات التعريف
setting-terminal-profiles-description = طرق مسمّاة لبدء طرفية.
setting-keyboard-bindings-label = اختصارات لوحة المفاتيح
setting-keyboard-bindings-description = اختصاراتك الخاصة للأوامر. غيّرها من صفحة لوحة المفاتيح.
profiles-empty = لا توجد ملفات تعريف بعد. من دونها، تبدأ علامات التبويب الجديدة الصدفة الافتراضية لنظامك.
profile-add = إضافة ملف تعريف
profile-edit = تعديل
profile-remove = إزالة
profile-save = حفظ ملف التعريف
profile-cancel = إلغاء
profile-name = الاسم
profile-shell = الصدفة
profile-args = الوسائط، واحدة في كل سطر
profile-cwd = مجلد البدء
profile-env = البيئة، NAME=value واحد في كل سطر
profile-error-name = أدخل اسمًا.
profile-error-shell = أدخل صدفة.
profile-error-env = السطر { $line } ليس بالصيغة NAME=value.

## Updates

setting-updates-mode-label = التحديثات
setting-updates-mode-description = طريقة إبقاء { -brand-name } محدّثًا. يثبّت الخيار «تلقائي» التحديثات بهدوء، ويبدأ الإصدار الجديد في المرة التالية التي تفتح فيها { -brand-name }. لا يُعاد تشغيل الطرفيات العاملة أبدًا.
setting-updates-mode-automatic = تلقائي
setting-updates-mode-notify = أعلمني
setting-updates-mode-off = إيقاف
setting-updates-channel-label = قناة التحديث
setting-updates-channel-description = تحصل القناة المستقرة على إصدارات مختبَرة. وتحصل القناة التجريبية على الميزات الجديدة مبكرًا وقد تكون فيها بعض العيوب.
setting-updates-channel-stable = مستقرة
setting-updates-channel-beta = تجريبية
