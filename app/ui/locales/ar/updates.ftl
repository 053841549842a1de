# Updates and the memory-tool installation notice.

## The first-run question of how updates arrive

update-onboarding-title = هل تريد إبقاء { -brand-name } محدّثًا؟
update-onboarding-body = تجلب التحديثات إصلاحات وتصحيحات أمنية. اختر طريقة وصولها.
update-onboarding-recommended = موصى به
update-onboarding-automatic-detail = يُثبَّت بهدوء في الخلفية. يبدأ الإصدار الجديد في المرة التالية التي تفتح فيها { -brand-name }؛ ولا يُقاطَع أي شيء قيد التشغيل.
update-onboarding-notify-detail = يُعلمك عند توفر تحديث، وتختار أنت وقت تثبيته.
update-onboarding-off-detail = لا يتحقق أبدًا. لا يزال بإمكانك التحقق من لوحة الأوامر.
update-onboarding-later = يمكنك تغيير هذا في أي وقت من الإعدادات ← التحديثات.
update-onboarding-continue = متابعة

## The update item of the status bar

update-available = التحديث { $version } متوفر
update-install-now = تثبيت
update-installed = التحديث { $version } جاهز ويبدأ في المرة التالية التي تفتح فيها { -brand-name }
update-ready-on-quit = يُثبَّت التحديث { $version } عند الخروج
update-updated = تم التحديث إلى { $version }
update-rolled-back = لم يبدأ الإصدار { $version } بشكل صحيح، لذا استُعيد الإصدار السابق
update-failed = تعذّر التحقق من وجود تحديثات
update-failed-download = تعذّر تنزيل التحديث
update-failed-install = تعذّر تثبيت التحديث
update-dismiss = تجاهل

## The update card

update-card-available-title = { -brand-name } { $version } متوفر
update-card-available-body = هل تريد تثبيته الآن؟ يبدأ بعد إعادة التشغيل.
update-card-ready-title = { -brand-name } { $version } جاهز
update-card-ready-body = أعد التشغيل لبدء استخدامه. تُعرض الأوامر قيد التشغيل قبل إغلاق أي شيء.
update-card-restart = إعادة التشغيل الآن
update-card-later = لاحقًا

## The memory-tools notice

memory-tools-installed-title = ثُبّتت أدوات الذاكرة
memory-tools-updated-title = حُدّثت أدوات الذاكرة
memory-tools-failed-title = تعذّر تحديث أدوات الذاكرة
memory-tools-done-body = يحصل الوكلاء الآن على الذاكرة المشتركة وأدوات الفرق من هذا الإصدار. أعد تشغيل أي جلسات وكلاء قيد التشغيل بالفعل.
memory-tools-failed-body = قد يفقد الوكلاء الذاكرة المشتركة والفرق إلى أن تُصلَح المشكلة: { $reason }. انسخ bin/quorvane-memory من مجلد التثبيت إلى ~/.local/bin لتثبيتها يدويًا.
memory-tools-ok = حسنًا
