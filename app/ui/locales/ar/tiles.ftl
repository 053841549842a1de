# Tiles: extensions, their consent and their panel.

cmd-category-tiles = المربعات

## Permissions a tile asks for, on the consent sheet.

tile-perm-window-curtain = تغطية Quorvane بستارة خصوصية
tile-perm-window-protect = استبعاد Quorvane من مشاركة الشاشة والتسجيلات ولقطات الشاشة
tile-perm-unavailable = { $permission } (يتطلب إصدارًا أحدث من Quorvane)

## The curtain a tile draws over the window, and tile notices.

tiles-curtain-label = { -brand-name } مخفي
tiles-curtain-default = { -brand-name } مخفي. انقر أو اضغط أي مفتاح للعودة.
tiles-curtain-by = أخفاه { $name }
tiles-notices = إشعارات المربعات
tiles-notice-dismiss = تجاهل
tiles-pending =
    { $count ->
        [one] مربع واحد ينتظر موافقتك.
        [two] مربعان ينتظران موافقتك.
        [few] { $count } مربعات تنتظر موافقتك.
        [many] { $count } مربعًا ينتظر موافقتك.
       *[other] { $count } مربع ينتظر موافقتك.
    }
tiles-pending-review = مراجعة

## The tiles panel in Settings.

tiles-intro = تضيف المربعات ميزات إلى { -brand-name }. تأتي المربعات المضمّنة مع التطبيق، وتوضع مربعاتك الخاصة في مجلد المربعات.
tiles-open-folder = فتح مجلد المربعات
tiles-reload = إعادة تحميل المربعات
tiles-empty = لم يُعثر على أي مربعات.
tiles-source-bundled = مضمّن
tiles-source-local = محلي
tiles-source-trial = قيد التجربة
tiles-trial-note = مُجرَّب من فريق: غير مثبّت، ويختفي عند إعادة تشغيل { -brand-name }.
tiles-stop-trying = إيقاف التجربة
tiles-status-ready = مفعّل
tiles-status-running = مفعّل، ويعمل الآن
tiles-status-off = متوقف
tiles-status-consent = ينتظر موافقتك قبل أن يعمل
tiles-status-removed = مُزال — استعده لاستخدامه مرة أخرى
tiles-status-error = تعذّر التحميل: { $reason }
tiles-enabled = تشغيل { $name } أو إيقافه
tiles-review = المراجعة والسماح…
tiles-remove = إزالة
tiles-restore = استعادة
tiles-permissions = الأذونات
tiles-no-permissions = لا يطلب هذا المربع أي أذونات.
tiles-log = السجل ({ $count })
tiles-setting-number = أدخل رقمًا يساوي 0 أو أكثر.

## The consent sheet.

tiles-consent-title = هل تسمح لـ{ $name }؟
tiles-consent-intro = المربع { $name } ({ $id }، الإصدار { $version }) من مجلد المربعات لديك. لا تسمح به إلا إذا كنت تثق بمصدره.
tiles-consent-adds = يضيف
tiles-consent-command = أمرًا: { $title }
tiles-consent-setting = إعدادًا: { $description }
tiles-consent-listens = يُبلَّغ بما يلي: { $event }
tiles-consent-asks = يطلب أن
tiles-consent-nothing = لا يضيف شيئًا ولا يطلب شيئًا.
tiles-consent-allow = السماح
tiles-consent-cancel = ليس الآن

## What a tile is told about, on the consent sheet.

tile-event-app-ready = بدء { -brand-name }
tile-event-window-focused = انتقال { -brand-name } إلى الواجهة
tile-event-window-blurred = انتقالك إلى تطبيق آخر
tile-event-user-idle = ابتعادك عن لوحة المفاتيح
tile-event-user-active = عودتك
tile-event-setting-changed = تغييرات في إعداداته الخاصة
tile-event-curtain-dismissed = إغلاق ستارة الخصوصية الخاصة به
tile-event-overlay-pointer = نقراتك وسحبك على صوره
tile-event-overlay-layout = تغييرات في حجم الأجزاء وموضعها
tile-event-overlay-hidden = إخفاؤك لصوره
