# Tiles: extensions, their consent and their panel.

cmd-category-tiles = टाइलें

## Permissions a tile asks for, on the consent sheet.

tile-perm-window-curtain = Quorvane को गोपनीयता पर्दे से ढकें
tile-perm-window-protect = Quorvane को स्क्रीन शेयरिंग, रिकॉर्डिंग और स्क्रीनशॉट से बाहर रखें
tile-perm-unavailable = { $permission } (Quorvane का नया संस्करण चाहिए)

## The curtain a tile draws over the window, and tile notices.

tiles-curtain-label = { -brand-name } छिपा हुआ है
tiles-curtain-default = { -brand-name } छिपा हुआ है। वापस आने के लिए क्लिक करें या कोई भी कुंजी दबाएँ।
tiles-curtain-by = { $name } ने छिपाया
tiles-notices = टाइल सूचनाएँ
tiles-notice-dismiss = खारिज करें
tiles-pending =
    { $count ->
        [one] { $count } टाइल आपकी मंज़ूरी की प्रतीक्षा कर रही है।
       *[other] { $count } टाइलें आपकी मंज़ूरी की प्रतीक्षा कर रही हैं।
    }
tiles-pending-review = समीक्षा करें
