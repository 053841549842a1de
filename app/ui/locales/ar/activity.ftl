# The activity drawer: the newest audit events, the check of their hash chain and the export of
# the log to a JSON Lines file.

activity-title = النشاط
activity-close = إغلاق النشاط
activity-empty = لا يوجد نشاط بعد.
activity-verify = التحقق من السلامة
activity-verified =
    { $count ->
        [zero] السلسلة سليمة · لا توجد أحداث
        [one] السلسلة سليمة · حدث واحد
        [two] السلسلة سليمة · حدثان
        [few] السلسلة سليمة · { $count } أحداث
        [many] السلسلة سليمة · { $count } حدثًا
       *[other] السلسلة سليمة · { $count } حدث
    }
activity-broken = السلسلة منقطعة عند الحدث { $seq }
activity-verify-failed = تعذّر التحقق من السلسلة: { $reason }
activity-preview-note = معاينة المتصفح: تُحفظ الأحداث في الذاكرة فقط ولا تُربط بسلسلة تجزئة.

actor-user = أنت
actor-system = { -brand-name }
actor-tile = مربع
actor-agent = وكيل

activity-export = تصدير…
activity-export-busy = جارٍ التصدير…
activity-exported =
    { $count ->
        [zero] لم يُحفظ أي حدث في { $name }
        [one] حُفظ حدث واحد في { $name }
        [two] حُفظ حدثان في { $name }
        [few] حُفظت { $count } أحداث في { $name }
        [many] حُفظ { $count } حدثًا في { $name }
       *[other] حُفظ { $count } حدث في { $name }
    }
activity-exported-broken = حُفظ في { $name }، لكن السلسلة منقطعة عند الحدث { $seq }
activity-export-failed = فشل التصدير: { $reason }
