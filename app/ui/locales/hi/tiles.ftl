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

## The tiles panel in Settings.

tiles-intro = टाइलें { -brand-name } में सुविधाएँ जोड़ती हैं। बिल्ट-इन टाइलें ऐप के साथ आती हैं; आपकी अपनी टाइलें टाइल फ़ोल्डर में जाती हैं।
tiles-open-folder = टाइल फ़ोल्डर खोलें
tiles-reload = टाइलें फिर से लोड करें
tiles-empty = कोई टाइल नहीं मिली।
tiles-source-bundled = बिल्ट-इन
tiles-source-local = लोकल
tiles-source-trial = आज़माई जा रही
tiles-trial-note = फ़ोल्ड से आज़माई गई: इंस्टॉल नहीं है, और { -brand-name } पुनः आरंभ होने पर चली जाएगी।
tiles-stop-trying = आज़माना बंद करें
tiles-status-ready = चालू
tiles-status-running = चालू, अभी चल रही है
tiles-status-off = बंद
tiles-status-consent = चलने से पहले आपकी मंज़ूरी की प्रतीक्षा में
tiles-status-removed = हटाई गई — फिर से उपयोग करने के लिए इसे बहाल करें
tiles-status-error = लोड नहीं हो सकी: { $reason }
tiles-enabled = { $name } चालू या बंद
tiles-review = समीक्षा करें और अनुमति दें…
tiles-remove = हटाएँ
tiles-restore = बहाल करें
tiles-permissions = अनुमतियाँ
tiles-no-permissions = यह टाइल कोई अनुमति नहीं माँगती।
tiles-log = लॉग ({ $count })
tiles-setting-number = 0 या उससे बड़ी संख्या दर्ज करें।

## The consent sheet.

tiles-consent-title = { $name } को अनुमति दें?
tiles-consent-intro = { $name } ({ $id }, संस्करण { $version }) आपके टाइल फ़ोल्डर की एक टाइल है। इसे तभी अनुमति दें जब आपको इसके स्रोत पर भरोसा हो।
tiles-consent-adds = यह जोड़ती है
tiles-consent-command = एक कमांड: { $title }
tiles-consent-setting = एक सेटिंग: { $description }
tiles-consent-listens = इसे इसकी सूचना मिलती है: { $event }
tiles-consent-asks = यह अनुमति माँगती है
tiles-consent-nothing = यह कुछ नहीं जोड़ती और कुछ नहीं माँगती।
tiles-consent-allow = अनुमति दें
tiles-consent-cancel = अभी नहीं

## What a tile is told about, on the consent sheet.

tile-event-app-ready = { -brand-name } का शुरू होना
tile-event-window-focused = { -brand-name } का सामने आना
tile-event-window-blurred = आपका किसी दूसरे ऐप पर जाना
tile-event-user-idle = आपका कीबोर्ड से दूर होना
tile-event-user-active = आपका वापस आना
tile-event-setting-changed = इसकी अपनी सेटिंग में बदलाव
tile-event-curtain-dismissed = इसके गोपनीयता पर्दे का बंद होना
tile-event-overlay-pointer = इसके चित्रों पर आपके क्लिक और ड्रैग
tile-event-overlay-layout = आपके फलकों के आकार और स्थिति में बदलाव
tile-event-overlay-hidden = आपका इसके चित्र छिपाना
