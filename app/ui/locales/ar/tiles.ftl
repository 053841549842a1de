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
