# Updates and the memory-tool installation notice.

## The first-run question of how updates arrive

update-onboarding-title = { -brand-name } को अप-टू-डेट रखें?
update-onboarding-body = अपडेट सुधार और सुरक्षा पैच लाते हैं। चुनें कि वे कैसे आएँ।
update-onboarding-recommended = अनुशंसित
update-onboarding-automatic-detail = पृष्ठभूमि में चुपचाप इंस्टॉल होता है। नया संस्करण अगली बार { -brand-name } खोलने पर शुरू होता है; चल रहा कोई काम बाधित नहीं होता।
update-onboarding-notify-detail = अपडेट उपलब्ध होने पर आपको बताता है, और इंस्टॉल कब करना है यह आप चुनते हैं।
update-onboarding-off-detail = कभी जाँच नहीं करता। आप फिर भी कमांड पैलेट से जाँच सकते हैं।
update-onboarding-later = आप इसे कभी भी सेटिंग → अपडेट में बदल सकते हैं।
update-onboarding-continue = जारी रखें

## The update item of the status bar

update-available = अपडेट { $version } उपलब्ध है
update-install-now = इंस्टॉल करें
update-installed = अपडेट { $version } तैयार है और अगली बार { -brand-name } खोलने पर शुरू होगा
update-ready-on-quit = अपडेट { $version } ऐप से बाहर निकलने पर इंस्टॉल होगा
update-updated = { $version } पर अपडेट किया गया
update-rolled-back = संस्करण { $version } ठीक से शुरू नहीं हुआ, इसलिए पिछला संस्करण बहाल किया गया
update-failed = अपडेट की जाँच नहीं हो सकी
update-failed-download = अपडेट डाउनलोड नहीं हो सका
update-failed-install = अपडेट इंस्टॉल नहीं हो सका
update-dismiss = खारिज करें

## The update card

update-card-available-title = { -brand-name } { $version } उपलब्ध है
update-card-available-body = अभी इंस्टॉल करें? यह पुनः आरंभ के बाद शुरू होगा।
update-card-ready-title = { -brand-name } { $version } तैयार है
update-card-ready-body = इसका उपयोग शुरू करने के लिए पुनः आरंभ करें। कुछ भी बंद होने से पहले चल रही कमांड की सूची दिखाई जाती है।
update-card-restart = अभी पुनः आरंभ करें
update-card-later = बाद में

## The memory-tools notice

memory-tools-installed-title = मेमोरी टूल इंस्टॉल हो गए
memory-tools-updated-title = मेमोरी टूल अपडेट हो गए
memory-tools-failed-title = मेमोरी टूल अपडेट नहीं हो सके
memory-tools-done-body = अब एजेंटों को इस संस्करण से साझा मेमोरी और फ़ोल्ड टूल मिलते हैं। पहले से चल रहे सभी एजेंट सत्र पुनः आरंभ करें।
memory-tools-failed-body = इसके ठीक होने तक एजेंट साझा मेमोरी और फ़ोल्ड खो सकते हैं: { $reason }। इन्हें स्वयं इंस्टॉल करने के लिए इंस्टॉल फ़ोल्डर से bin/quorvane-memory को ~/.local/bin में कॉपी करें।
memory-tools-ok = ठीक है
