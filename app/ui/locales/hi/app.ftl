# The shell: title bar, welcome, help, status bar, terminal, tabs and panes, settings,
# commands and palette, keyboard shortcuts, close confirmation, sidebar and the app menu.

-brand-name = Quorvane

## Title bar and language

logo-alt = { -brand-name } लोगो
app-tagline = आपका टर्मिनल, टुकड़ा-टुकड़ा करके।
theme-mode-label = हल्का या गहरा
theme-system = सिस्टम
theme-light = हल्का
theme-dark = गहरा
language-label = भाषा
language-system = सिस्टम डिफ़ॉल्ट
activity-open = गतिविधि
help-open = सहायता
settings-open = सेटिंग

## Welcome

welcome-eyebrow = आपका टर्मिनल
welcome-title = { -brand-name } में आपका स्वागत है
welcome-body = कोई टर्मिनल खुला नहीं है। एक शुरू करें: आपका लॉगिन शेल, टैब और विभाजित फलक तैयार हैं।
tile-theme-title = रूप-रंग
tile-theme-body = हल्का, गहरा, या अपने सिस्टम के अनुसार। इसे शीर्षक पट्टी से बदलें।
tile-language-title = भाषाएँ
tile-language-body =
    { $count ->
        [one] { $count } भाषा, जिसमें दाएँ से बाएँ लिखी जाने वाली अरबी भी शामिल है।
       *[other] { $count } भाषाएँ, जिनमें दाएँ से बाएँ लिखी जाने वाली अरबी भी शामिल है।
    }
tile-activity-title = गतिविधि लॉग
tile-activity-body = हर कार्रवाई एक हैश शृंखला में दर्ज होती है, जिसे आप कभी भी जाँच सकते हैं।

## Help

help-close = सहायता बंद करें
help-english-only = यह लेख अभी केवल अंग्रेज़ी में उपलब्ध है।

## Status bar and crash screen

status-core-native = कोर जुड़ा हुआ है
status-core-preview = ब्राउज़र पूर्वावलोकन
status-schema = स्कीमा v{ $version }
status-version = संस्करण { $version }
app-crash-title = कुछ गड़बड़ हो गई
app-crash-body = विंडो बनाते समय Quorvane में एक त्रुटि हुई। आपके शेल अभी भी चल रहे हैं; फिर से लोड करने पर वे वापस आ जाते हैं। विवरण कॉपी करने से हमें इसे ठीक करने में मदद मिलती है।
app-crash-copy = विवरण कॉपी करें
app-crash-reload = विंडो फिर से लोड करें

## Terminal

terminal-new = नया टर्मिनल
terminal-label = टर्मिनल
terminal-preview-banner = ब्राउज़र पूर्वावलोकन: एक नकली शेल। echo, true, false या exit आज़माएँ; असली शेल डेस्कटॉप ऐप में चलते हैं।
terminal-failed = शेल शुरू नहीं हो सका: { $reason }
terminal-ended = शेल समाप्त हो गया है।
terminal-exited = शेल कोड { $code } के साथ बाहर निकल गया।
terminal-restart = पुनः आरंभ करें
terminal-close = फलक बंद करें
restored-divider = { $time } से बहाल किया गया
restored-hint = यह फलक पिछले सत्र का आउटपुट दिखाता है। इसका प्रोग्राम फिर से चलाने के लिए Enter दबाएँ या इसे शुरू करें।
restored-start = शुरू करें
find-label = टर्मिनल में खोजें
find-placeholder = खोजें
find-match-case = अक्षरों का केस मिलाएँ
find-whole-word = पूरा शब्द
find-regex = रेगुलर एक्सप्रेशन
find-previous = पिछला मिलान
find-next = अगला मिलान
find-close = खोज बंद करें
find-results = { $total } में से { $current }
find-none = कोई परिणाम नहीं
find-invalid = अमान्य रेगुलर एक्सप्रेशन

## Composer

composer-label = कमांड इनपुट
composer-placeholder = कमांड लिखें · Enter चलाता है · Shift+Enter नई पंक्ति जोड़ता है · Tab पूरा करता है
composer-running = चल रहा है · कुंजियाँ प्रोग्राम को जाती हैं
completion-kind-command = कमांड
completion-kind-subcommand = उप-कमांड
completion-kind-option = विकल्प
completion-kind-value = मान
completion-kind-file = फ़ाइल
completion-kind-folder = फ़ोल्डर
completion-kind-history = इतिहास से
paste-guard-title = इस पेस्ट की समीक्षा करें · पंक्तियाँ: { $count }
paste-guard-paste = पेस्ट करें
paste-guard-cancel = रद्द करें
attach-list-label =
    { $count ->
        [one] { $count } संलग्न फ़ाइल
       *[other] { $count } संलग्न फ़ाइलें
    }
attach-open = “{ $name }” को व्यूअर में खोलें
attach-remove = “{ $name }” हटाएँ

## Document viewer

viewer-title = दस्तावेज़ व्यूअर
viewer-empty = कोई दस्तावेज़ खुला नहीं है। टर्मिनल में किसी फ़ाइल पथ पर क्लिक करें, यहाँ कोई फ़ाइल छोड़ें या एक फ़ाइल खोलें।
viewer-open-file = फ़ाइल खोलें…
viewer-hide = व्यूअर छिपाएँ
viewer-error = दस्तावेज़ पढ़ा नहीं जा सका: { $reason }
viewer-loading = लोड हो रहा है…
viewer-unsupported = इस प्रकार की फ़ाइल यहाँ नहीं दिखाई जा सकती।
viewer-too-large = यह फ़ाइल दिखाने के लिए बहुत बड़ी है।
viewer-mode = Markdown दृश्य
viewer-mode-preview = पूर्वावलोकन
viewer-mode-raw = मूल पाठ
viewer-format = पाठ प्रारूप
viewer-format-wrap = पंक्तियाँ लपेटें
viewer-format-line-numbers = पंक्ति संख्याएँ
viewer-format-readable = पढ़ने योग्य चौड़ाई
viewer-format-size = पाठ का आकार
viewer-format-smaller = छोटा पाठ
viewer-format-larger = बड़ा पाठ
viewer-format-reset = { $size } px, डिफ़ॉल्ट पर रीसेट करें
viewer-tabs = खुले दस्तावेज़
viewer-tab-close = { $name } बंद करें
viewer-resize = व्यूअर का आकार बदलें
viewer-remote-image = दूरस्थ छवि लोड नहीं की गई
viewer-image-missing = छवि नहीं मिली

## Tabs and panes

tabs-label = टर्मिनल टैब
tab-new = नया टैब
tab-close = टैब बंद करें
tab-new-with = प्रोफ़ाइल के साथ नया टैब
tab-rename-label = टैब “{ $name }” का नया नाम
tab-rename-hint = नाम बदलने के लिए डबल-क्लिक करें
pane-split-right = दाईं ओर विभाजित करें
pane-split-down = नीचे की ओर विभाजित करें
pane-zoom = फलक बड़ा करें
pane-unzoom = फलक पहले जैसा करें
pane-resize = फलकों का आकार बदलें
pane-divider-hint = आकार बदलने के लिए खींचें। इन फलकों को बराबर आकार देने के लिए डबल-क्लिक करें।
pane-close = फलक बंद करें
stack-label = इस फलक के टैब
stack-new = इस फलक में नया टैब
stack-close = “{ $name }” बंद करें
attach-files = फ़ाइलें संलग्न करें
profile-default-system = सिस्टम का डिफ़ॉल्ट शेल
pane-placeholder = टर्मिनल यहाँ शुरू होता है।
block-duration-ms = { $ms } मि.से.
block-duration-s = { $s } से.
block-duration-m = { $m } मि. { $s } से.
block-duration-h = { $h } घं. { $m } मि.

## Settings

setting-appearance-theme-mosaic = मोज़ेक
setting-appearance-theme-paper = काग़ज़
setting-appearance-theme-deep-sea = गहरा समुद्र
setting-appearance-theme-ember = अंगारा
setting-appearance-theme-orchid = ऑर्किड

## Commands, palette, keyboard shortcuts and close confirmation

cmd-category-tabs = टैब
cmd-category-panes = फलक
cmd-category-terminal = टर्मिनल
cmd-category-app = ऐप
cmd-tab-new = नया टैब
cmd-tab-close = टैब बंद करें
cmd-tab-reopen = बंद किया गया टैब फिर से खोलें
cmd-tab-next = अगला टैब
cmd-tab-prev = पिछला टैब
cmd-tab-move-left = टैब बाईं ओर ले जाएँ
cmd-tab-move-right = टैब दाईं ओर ले जाएँ
cmd-tab-rename = टैब का नाम बदलें
cmd-tab-goto = टैब { $n } पर जाएँ
cmd-pane-split-right = फलक को दाईं ओर विभाजित करें
cmd-pane-split-down = फलक को नीचे की ओर विभाजित करें
cmd-pane-close = फलक बंद करें
cmd-pane-next = अगला फलक
cmd-pane-prev = पिछला फलक
cmd-pane-focus-left = बाईं ओर के फलक पर फ़ोकस करें
cmd-pane-focus-right = दाईं ओर के फलक पर फ़ोकस करें
cmd-pane-focus-up = ऊपर के फलक पर फ़ोकस करें
cmd-pane-focus-down = नीचे के फलक पर फ़ोकस करें
cmd-pane-resize-left = फलक का किनारा बाईं ओर ले जाएँ
cmd-pane-resize-right = फलक का किनारा दाईं ओर ले जाएँ
cmd-pane-resize-up = फलक का किनारा ऊपर ले जाएँ
cmd-pane-resize-down = फलक का किनारा नीचे ले जाएँ
cmd-pane-swap-left = बाईं ओर के फलक से अदला-बदली करें
cmd-pane-swap-right = दाईं ओर के फलक से अदला-बदली करें
cmd-pane-swap-up = ऊपर के फलक से अदला-बदली करें
cmd-pane-swap-down = नीचे के फलक से अदला-बदली करें
cmd-pane-zoom = फलक बड़ा करें या पहले जैसा करें
cmd-pane-even = फलकों को बराबर करें
cmd-find-open = फलक में खोजें
cmd-block-prev = पिछला ब्लॉक
cmd-block-next = अगला ब्लॉक
cmd-palette-open = कमांड पैलेट
cmd-settings-open = सेटिंग
cmd-keyboard-open = कीबोर्ड शॉर्टकट
cmd-theme-choose = थीम चुनें…
cmd-theme-next = अगली थीम
cmd-app-quit = Quorvane से बाहर निकलें
cmd-titlebar-toggle = शीर्षक पट्टी दिखाएँ या छिपाएँ
cmd-activity-toggle = गतिविधि दिखाएँ या छिपाएँ
cmd-help-open = सहायता
cmd-pane-rename = फलक का नाम बदलें
cmd-pane-stack-new = फलक में नया टैब
cmd-pane-stack-next = फलक में अगला टैब
cmd-pane-stack-prev = फलक में पिछला टैब
cmd-pane-unstack = अपने अलग फलक में ले जाएँ
cmd-pane-attach = फ़ाइलें संलग्न करें…
cmd-attachments-open-folder = अटैचमेंट फ़ोल्डर खोलें
cmd-viewer-toggle = दस्तावेज़ व्यूअर दिखाएँ या छिपाएँ
cmd-viewer-open-file = फ़ाइल व्यूअर में खोलें
cmd-viewer-toggle-mode = पूर्वावलोकन / मूल पाठ बदलें
cmd-viewer-toggle-wrap = व्यूअर में पंक्तियाँ लपेटें
cmd-sidebar-toggle = साइडबार दिखाएँ या छिपाएँ
cmd-sidebar-focus = साइडबार पर फ़ोकस करें
cmd-app-check-updates = अपडेट की जाँच करें
palette-title = कमांड पैलेट
palette-placeholder = कमांड लिखें
palette-no-results = कोई मेल खाती कमांड नहीं
palette-edit-shortcuts = शॉर्टकट संपादित करें
keys-search = शॉर्टकट खोजें
keys-reset-all = सभी रीसेट करें
keys-confirm-title = शॉर्टकट असाइन करें
keys-conflict = { $chord } का उपयोग “{ $command }” कर रहा है। इसे यहाँ असाइन करने पर वहाँ से हट जाएगा।
keys-shell-warning = { $chord } आम तौर पर शेल या चल रहे प्रोग्राम को जाता है। इसे यहाँ असाइन करने पर यह उनसे छिन जाएगा।
keys-assign-anyway = फिर भी असाइन करें
keys-cancel = रद्द करें
keys-remove = “{ $command }” से { $chord } हटाएँ
keys-none = कोई शॉर्टकट नहीं
keys-add-for = “{ $command }” के लिए शॉर्टकट जोड़ें
keys-recording = कुंजियाँ दबाएँ… (Esc रद्द करता है)
keys-add = जोड़ें
keys-reset = रीसेट करें
close-tab-title = यह टैब बंद करें?
close-pane-title = यह फलक बंद करें?
close-running =
    { $count ->
        [one] यह कमांड अभी भी चल रही है और रोक दी जाएगी:
       *[other] ये { $count } कमांड अभी भी चल रही हैं और रोक दी जाएँगी:
    }
close-unknown-command = एक चल रहा प्रोग्राम
close-more = …और { $count } अन्य
close-cancel = रद्द करें
close-tab-confirm = टैब बंद करें
close-pane-confirm = फलक बंद करें
quit-title = Quorvane से बाहर निकलें?
quit-running =
    { $count ->
        [one] यह कमांड अभी भी चल रही है और रोक दी जाएगी:
       *[other] ये { $count } कमांड अभी भी चल रही हैं और रोक दी जाएँगी:
    }
quit-idle = अभी कुछ भी नहीं चल रहा है।
quit-only-running = जब तक कुछ चल न रहा हो, दोबारा न पूछें
quit-cancel = रद्द करें
quit-confirm = बाहर निकलें
blocks-held =
    { $count ->
        [one] 1 कमांड डिस्क में जगह की प्रतीक्षा कर रहा है
       *[other] { $count } कमांड डिस्क में जगह की प्रतीक्षा कर रहे हैं
    }
blocks-held-written = डिस्क में जगह की प्रतीक्षा कर रहे कमांड दर्ज हो गए हैं।
quit-held =
    { $count ->
        [one] 1 कमांड अभी भी दर्ज होने के लिए डिस्क में जगह की प्रतीक्षा कर रहा है; अभी बंद करने पर उसका रिकॉर्ड खो जाएगा।
       *[other] { $count } कमांड अभी भी दर्ज होने के लिए डिस्क में जगह की प्रतीक्षा कर रहे हैं; अभी बंद करने पर उनके रिकॉर्ड खो जाएंगे।
    }

## Sidebar

sidebar-label = सत्र और एजेंट
sidebar-title = सत्र
sidebar-hide = साइडबार छिपाएँ
sidebar-sessions-empty = कोई सत्र खुला नहीं है।
sidebar-group-agents = { $count } एजेंट
sidebar-group-panes = { $count } फलक
sidebar-resize = साइडबार का आकार बदलें
sidebar-attention-count = { $count } को आपकी ज़रूरत है
sidebar-status-attention = आपके ध्यान की ज़रूरत है
sidebar-status-working = काम कर रहा है
sidebar-status-waiting = प्रतीक्षा कर रहा है
sidebar-status-idle = निष्क्रिय
sidebar-status-starting = शुरू हो रहा है
sidebar-status-failed = शुरू नहीं हो सका
sidebar-status-ended = समाप्त
sidebar-status-exited = कोड { $code } के साथ बाहर निकला
sidebar-unknown-command = एक चल रहा प्रोग्राम
sidebar-rename = “{ $name }” का नाम बदलें
sidebar-rename-label = “{ $name }” का नया नाम
sidebar-close = “{ $name }” बंद करें
sidebar-fold-chip = फ़ोल्ड
sidebar-open-fold = फ़ोल्ड { $name } खोलें
sidebar-open-fold-hint = इस फ़ोल्ड को फलकों के बगल में खोलें ({ $keys }, या हेडर पर डबल-क्लिक करें)
sidebar-open-fold-hint-unbound = इस फ़ोल्ड को फलकों के बगल में खोलें (हेडर पर डबल-क्लिक करने से भी खुलता है)

## App menu

menu-app = Quorvane
menu-file = फ़ाइल
menu-edit = संपादित करें
menu-view = दृश्य
menu-window = विंडो
menu-focus-pane = फलक पर फ़ोकस करें
menu-resize-pane = फलक का आकार बदलें
menu-swap-pane = फलक की अदला-बदली करें
menu-go-to-tab = टैब पर जाएँ
menu-about = Quorvane के बारे में
menu-services = सेवाएँ
menu-hide = Quorvane छिपाएँ
menu-hide-others = अन्य छिपाएँ
menu-show-all = सभी दिखाएँ
menu-quit = Quorvane से बाहर निकलें
menu-undo = पूर्ववत करें
menu-redo = फिर से करें
menu-cut = काटें
menu-copy = कॉपी करें
menu-paste = पेस्ट करें
menu-select-all = सभी चुनें
menu-fullscreen = पूर्ण स्क्रीन चालू/बंद करें
menu-minimize = छोटा करें
menu-zoom = ज़ूम करें
menu-bring-all-to-front = सभी को सामने लाएँ
