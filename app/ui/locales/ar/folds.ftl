# Folds: several agents working on one goal in one repository.

cmd-fold-new = الفريق: فريق جديد…
cmd-fold-panel = الفريق: إظهار الفرق أو إخفاؤها
cmd-fold-list = الفريق: عرض كل الفرق

## The fold panel and the fold notices

fold-panel-title = الفرق
fold-panel-new = فريق جديد
fold-panel-close = إغلاق الفرق
fold-panel-empty = لا توجد فرق بعد. ابدأ واحدًا من «فريق جديد».
fold-state-draft = الخطة غير معتمدة
fold-state-active = نشط
fold-state-done = مكتمل
fold-state-archived = منتهٍ
fold-view-progress = المهام المدموجة: { $merged } من { $total }
fold-list-waiting =
    { $count ->
        [one] واحد يحتاج إليك
        [two] اثنان يحتاجان إليك
       *[other] { $count } يحتاجون إليك
    }
fold-list-open = فتح { $fold }
fold-list-open-button = فتح
fold-list-ended = المنتهية ({ $count })
fold-notices = إشعارات الفرق
fold-notice-plan = الفريق «{ $fold }»: الخطة جاهزة لاعتمادك.
fold-notice-question = الفريق «{ $fold }»: لدى { $member } سؤال عن المهمة { $seq }.
fold-notice-review = الفريق «{ $fold }»: المهمة { $seq } جاهزة للدمج.
fold-notice-finish = اكتمل الفريق «{ $fold }»: أحضر عمله إلى مجلدك.
fold-notice-review-button = مراجعة
fold-notice-dismiss = تجاهل

## The fold view: header, plan and callout

fold-new-loading = جارٍ البحث عن المستودع…
fold-view-close = إغلاق الفريق
fold-view-dock = إرساء بجانب الأجزاء
fold-view-page = العرض كصفحة
fold-view-resize = تغيير حجم عرض الفريق
fold-view-all = كل الفرق
fold-view-all-hint = عرض كل الفرق، بما فيها المنتهية
fold-view-progress-label = المهام المدموجة
fold-view-tasks = المهام
fold-autopilot-ask = السؤال
fold-autopilot-hands-off = دون تدخل
fold-autopilot-full = كامل
fold-autopilot-ask-what = يسأل الوكلاء قبل كل إجراء يحتاج إلى موافقة.
fold-autopilot-hands-off-what = يعدّل الوكلاء الملفات ويشغّلون الأوامر العادية في أشجار عملهم دون سؤال.
fold-autopilot-full-what = يشغّل الوكلاء كل الأوامر دون سؤال، بما فيها ما يتجاوز أشجار عملهم.
fold-autopilot-chip = الطيار الآلي: { $level }
fold-autopilot-chip-installs = التثبيت مسموح
fold-panel-started-from = بدأ من { $branch }
fold-panel-plan = الخطة
fold-panel-no-plan = لا توجد خطة بعد. يكتبها القائد عند بدئه.
fold-callout-title = دُمجت كل المهام
fold-callout-body = العمل المجمَّع موجود على فرع التكامل الخاص بالفريق. أحضره إلى { $base } في مجلدك، أو جرّبه أولًا.
fold-callout-in-title = العمل في مجلدك
fold-callout-in-body = دُمج في { $base }. جرّبه من مجلدك.
fold-action-try = تجربة
fold-action-try-first = التجربة أولًا
fold-action-approve-plan = اعتماد الخطة
fold-action-bring-in = الإحضار إلى { $base }
fold-action-end = إنهاء الفريق
fold-end-title = هل تريد إنهاء هذا الفريق؟
fold-end-body = يتوقف الوكلاء عن تلقي العمل منه، وينتقل إلى الفرق المنتهية.
fold-end-unmerged =
    { $count ->
        [one] لم تُدمج مهمة واحدة بعد: يبقى عملها على فرع وكيلها.
        [two] لم تُدمج مهمتان بعد: يبقى عملهما على فروع وكلائهما.
        [few] لم تُدمج { $count } مهام بعد: يبقى عملها على فروع الوكلاء.
        [many] لم تُدمج { $count } مهمةً بعد: يبقى عملها على فروع الوكلاء.
       *[other] لم تُدمج { $count } مهمة بعد: يبقى عملها على فروع الوكلاء.
    }
fold-end-close-panes = إغلاق أجزاء الفريق
fold-confirm-bring-title = هل تريد إحضار عمل الفريق إلى { $base }؟
fold-confirm-bring-body = يدمج Quorvane فرع التكامل الخاص بالفريق في { $base } داخل مجلدك. لا يُبنى أو يُشغَّل أي شيء.
fold-stats-merged = مدموجة
fold-stats-working = وكلاء يعملون

## The board and the tasks

fold-column-waiting = بانتظارك
fold-column-todo = للتنفيذ
fold-column-progress = قيد التنفيذ
fold-column-done = مكتملة
fold-status-draft = مسودة
fold-status-open = مفتوحة
fold-status-working = قيد العمل
fold-status-blocked = لديها سؤال
fold-status-review = جاهزة للدمج
fold-status-merged = مدموجة
fold-status-dropped = متروكة
fold-panel-add-task = إضافة مهمة
fold-panel-add-task-button = إضافة
fold-panel-no-tasks = لا توجد مهام بعد.
fold-task-title = العنوان
fold-task-body = ما المطلوب إنجازه (اختياري)
fold-task-for-label = لمن
fold-task-anyone = أي أحد
fold-task-owner = أخذها { $member }
fold-task-for = مخصصة لـ{ $member }
fold-task-brief = الوصف
fold-task-question = السؤال
fold-task-summary = المُسلَّم
fold-task-history = السجل
fold-task-history-earlier =
    { $count ->
        [one] ملاحظة سابقة واحدة
        [two] ملاحظتان سابقتان
        [few] { $count } ملاحظات سابقة
        [many] { $count } ملاحظةً سابقة
       *[other] { $count } ملاحظة سابقة
    }
fold-task-read = القراءة كاملة
fold-reader-back = العودة إلى اللوحة
fold-show-more = عرض المزيد
fold-show-less = عرض أقل
fold-note-progress = تقرير تقدم:
fold-note-question = سؤال:
fold-note-answer = إجابة:
fold-note-changes = طلب تغييرات:
fold-note-summary = ملخص:
fold-you = أنت
fold-send = إرسال
fold-cancel = إلغاء
fold-write-answer = اكتب إجابتك
fold-write-changes = ما الذي يجب تغييره؟
fold-action-approve = اعتماد
fold-action-answer = إجابة
fold-action-merge = دمج
fold-action-changes = طلب تغييرات
fold-action-drop = ترك
fold-action-complete = وضع علامة مكتملة
fold-action-complete-hint = أغلق المهمة كمكتملة عندما يكون عملها في الفريق بالفعل
fold-confirm-complete-title = هل تريد وضع علامة مكتملة على المهمة { $seq }؟
fold-confirm-complete-body = تُغلق كمدموجة دون دمج خاص بها. استخدم هذا عندما تكون مهام أخرى قد أحضرت عملها بالفعل.
fold-confirm-drop-title = هل تريد ترك المهمة { $seq }؟
fold-confirm-drop-body = لن يعمل عليها أحد بعد الآن. يبقى العمل الموجود على فرع أي وكيل كما هو.
fold-confirm-drop = ترك المهمة
fold-done-approved = اعتُمدت الخطة. يمكن للوكلاء أخذ المهام الآن.
fold-done-approved-task = اعتُمدت المهمة { $seq }.
fold-done-task-added = أُضيفت المهمة.
fold-done-answered = أُجيب عن المهمة { $seq }.
fold-done-changes = أُعيدت المهمة { $seq } مع ملاحظتك.
fold-done-completed = وُضعت علامة مكتملة على المهمة { $seq }.
fold-done-dropped = تُركت المهمة { $seq }.
fold-done-merged = دُمجت المهمة { $seq }.
fold-done-conflict = في المهمة { $seq } تعارض في { $files }. لم يُدمج شيء؛ اطلب من صاحبها دمج فرع التكامل وتسليمها مرة أخرى.
fold-done-conflict-sent = في المهمة { $seq } تعارض في { $files }. لم يُدمج شيء؛ أُعيدت إلى { $member } لحل التعارض وتسليمها مرة أخرى.
fold-done-brought-in = أصبح عمل الفريق الآن في { $base } داخل مجلدك.
fold-done-bring-conflict = تعذّر الإحضار: تغيّرت { $files } في فرعك أيضًا. لم يتغير شيء.
fold-done-ended = انتهى الفريق. احتُفظ بفروعه وأشجار عمله.
fold-done-ended-closed = انتهى الفريق وأُغلقت أجزاؤه. احتُفظ بفروعه وأشجار عمله.

## Members

fold-panel-members = الأعضاء
fold-panel-lead = القائد
fold-panel-add-member = إضافة وكيل
fold-panel-add-member-pick = اختيار…
fold-member-idle = ينتظر عند موجّهه
fold-member-busy = يعمل
fold-member-unknown = لا يوجد تقرير بعد
fold-pane-closed = الجزء مغلق
fold-pane-stopped = لا يعمل
fold-member-on-task = على المهمة { $seq }
fold-member-rename = إعادة تسمية { $member }
fold-member-rename-label = اسم جديد لـ{ $member }
fold-member-rename-save = حفظ
fold-member-actions = إجراءات { $member }
fold-action-open-agent = فتح
fold-action-start-agent = بدء
fold-action-nudge = تنبيه
fold-action-stop-agent = إيقاف الوكيل
fold-action-remove = إزالة
fold-action-message-of = مراسلة { $member }
fold-action-show-pane-of = إظهار جزء { $member }
fold-confirm-remove-title = هل تريد إزالة { $member } من الفريق؟
fold-confirm-remove-body = يعود العمل الذي بدأه إلى المهام المفتوحة، وتصبح المهام المخصصة له متاحة لأي أحد. يُغلق جزؤه. ويُحتفظ بنسخته من المشروع وسجله.
fold-add-agent-confirm = هل تريد إضافة { $agent } آخر إلى «{ $fold }»؟ يحصل على نسخته الخاصة من المشروع وجزء جديد، ويبدأ فورًا. ويقرر القائد ما يعمل عليه.
fold-add-agent-button = إضافة { $agent }
fold-done-member = أُضيف { $member }.
fold-done-removed = أُزيل { $member } من الفريق. عاد العمل الذي بدأه إلى الآخرين.
fold-done-renamed = أُعيدت التسمية إلى { $member }.
fold-done-started = أُعيد تشغيل وكيل { $member }.
fold-done-opened = فُتح جزء لـ{ $member } وبدأ وكيله.
fold-done-nudged = نُبِّه { $member }.
fold-done-stopped = طُلب من { $member } التوقف.
fold-done-message = أُرسلت إلى { $member }.
fold-message-not-running = وكيل { $member } لا يعمل: ابدأه أولًا، ثم أرسل الرسالة.
fold-message-placeholder = أخبر { $member } بشيء: تلميح أو تصحيح أو سؤال…
fold-message-hint = تصل مباشرة إلى الوكيل، لا إلى قائمة المهام.

## Activity: one sentence per kind of event; $who is empty for your own.

fold-view-activity = النشاط
fold-view-no-activity = لم يحدث شيء بعد.
fold-event-create = بدء الفريق.
fold-event-plan-write = كتابة الخطة.
fold-event-plan-approve = اعتماد الخطة.
fold-event-task-create =
    { $you ->
        [yes] إضافة المهمة { $seq }.
       *[other] صياغة مسودة المهمة { $seq }.
    }
fold-event-task-approve = اعتماد المهمة { $seq }.
fold-event-task-assign = إسناد المهمة { $seq } إلى { $member }.
fold-event-task-claim = أخذ المهمة { $seq }.
fold-event-task-progress = الإبلاغ عن التقدم في المهمة { $seq }.
fold-event-task-block = طرح سؤال عن المهمة { $seq }.
fold-event-task-answer = الإجابة عن السؤال في المهمة { $seq }.
fold-event-task-done = تسليم المهمة { $seq }.
fold-event-task-release = إعادة المهمة { $seq }.
fold-event-task-drop = ترك المهمة { $seq }.
fold-event-task-complete = وضع علامة مكتملة على المهمة { $seq }.
fold-event-merge = دمج المهمة { $seq }.
fold-event-merge-changes = طلب تغييرات على المهمة { $seq }.
fold-event-merge-conflict = واجه دمج المهمة { $seq } تعارضًا.
fold-event-member-add = إضافة { $member } إلى الفريق.
fold-event-member-rename = إعادة تسمية { $member }.
fold-event-member-message = إرسال رسالة إلى { $member }.
fold-event-member-remove = إزالة { $member } من الفريق.
fold-event-bring-in = إحضار عمل الفريق.
fold-event-bring-in-conflict = واجه إحضار العمل تعارضًا.
fold-event-archive = إنهاء الفريق.
fold-event-other = تحديث الفريق.
