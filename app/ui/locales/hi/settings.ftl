# The settings sheet: its pages, one label and description per setting, the labels of the
# settings' choices, and the profiles editor.

## Sheet

settings-title = सेटिंग
settings-search = सेटिंग खोजें
settings-modified-only = केवल बदली गई
settings-reset = डिफ़ॉल्ट पर रीसेट करें
settings-no-results = आपकी खोज से कोई सेटिंग मेल नहीं खाती।
settings-issues = आपकी सेटिंग फ़ाइल की कुछ प्रविष्टियाँ अनदेखी की गईं।
settings-file-unread-at = सेटिंग्स फ़ाइल पढ़ी नहीं जा सकी (पंक्ति { $line }, स्तंभ { $column })। पिछले सही मान उपयोग में हैं।
settings-file-unread = सेटिंग्स फ़ाइल पढ़ी नहीं जा सकी। पिछले सही मान उपयोग में हैं।
settings-file-open = सेटिंग्स खोलें
settings-file-dismiss = हटाएँ
settings-close = सेटिंग बंद करें
settings-invalid = सहेजा नहीं गया: { $reason }
settings-modified = बदली गई
settings-category-appearance = रूप-रंग
settings-category-terminal = टर्मिनल
settings-category-profiles = प्रोफ़ाइल
settings-category-keyboard = कीबोर्ड
settings-category-updates = अपडेट
settings-category-tiles = टाइलें
settings-category-lock = स्क्रीन लॉक

## Appearance

setting-appearance-theme-mode-label = हल्का या गहरा
setting-appearance-theme-mode-description = हल्का, गहरा, या अपने ऑपरेटिंग सिस्टम के अनुसार। हर थीम पर लागू होता है।
setting-appearance-theme-label = थीम
setting-appearance-theme-description = { -brand-name } के रंग। हर थीम का एक हल्का और एक गहरा रूप होता है; “हल्का या गहरा” सेटिंग तय करती है कि आपको कौन-सा दिखे।
setting-locale-label = भाषा
setting-locale-description = मेनू और संदेशों की भाषा। सिस्टम डिफ़ॉल्ट आपके ऑपरेटिंग सिस्टम के अनुसार चलता है।
setting-appearance-tile-overlays-label = टाइल ओवरले दिखाएँ
setting-appearance-tile-overlays-description = टाइलों को आपके फलकों के ऊपर छोटे एनिमेशन बनाने दें, जैसे डेस्क पेट। वे कभी आपकी टाइपिंग नहीं लेतीं और आपके टर्मिनल की सामग्री नहीं देख सकतीं।
setting-appearance-tile-sounds-label = टाइल की ध्वनियाँ चलाएँ
setting-appearance-tile-sounds-description = टाइलों को छोटी ध्वनियाँ चलाने दें, जैसे डेस्क पेट का भौंकना। सभी टाइलों को म्यूट करने के लिए इसे बंद करें।

## Terminal

setting-terminal-font-family-label = फ़ॉन्ट परिवार
setting-terminal-font-family-description = CSS फ़ॉन्ट सूची, जैसे "Fira Code", monospace। डिफ़ॉल्ट के लिए खाली छोड़ें, वही फ़ॉन्ट जो VS Code उपयोग करता है।
setting-terminal-font-family-placeholder = डिफ़ॉल्ट: { $font } (VS Code की तरह)
setting-terminal-font-size-label = फ़ॉन्ट आकार
setting-terminal-font-size-description = टर्मिनल में पाठ का आकार, पिक्सेल में (8–32)।
setting-terminal-line-height-label = पंक्ति की ऊँचाई
setting-terminal-line-height-description = पंक्तियों के बीच की जगह, फ़ॉन्ट आकार के गुणज के रूप में (1–2)।
setting-terminal-cursor-style-label = कर्सर का आकार
setting-terminal-cursor-style-description = टेक्स्ट कर्सर कैसे दिखाया जाता है।
setting-terminal-cursor-style-bar = पट्टी
setting-terminal-cursor-style-block = ब्लॉक
setting-terminal-cursor-style-underline = रेखांकन
setting-terminal-cursor-blink-label = टिमटिमाता कर्सर
setting-terminal-cursor-blink-description = कर्सर को टिमटिमाने दें। जब आपका सिस्टम कम गति का अनुरोध करता है, तब यह बंद रहता है।
setting-terminal-scrollback-label = स्क्रॉलबैक पंक्तियाँ
setting-terminal-scrollback-description = हर फलक कितनी पंक्तियाँ रखता है (1,000–100,000)।
setting-terminal-restore-sessions-label = सत्र बहाल करें
setting-terminal-restore-sessions-description = { -brand-name } शुरू होने पर आपके टैब, विभाजन और हाल का आउटपुट फिर से खोलें। शेल नए सिरे से शुरू होते हैं।
setting-terminal-shell-integration-label = शेल इंटीग्रेशन
setting-terminal-shell-integration-description = { -brand-name } को देखने दें कि हर प्रॉम्प्ट और कमांड कहाँ से शुरू होती है, ताकि कमांड ब्लॉक बन जाएँ। नए टर्मिनलों पर लागू होता है।
setting-blocks-max-output-megabytes-label = प्रति ब्लॉक अधिकतम आउटपुट (MB)
setting-blocks-max-output-megabytes-description = हर कमांड का कितना आउटपुट सहेजा जाए। इससे अधिक होने पर पहला और सबसे हाल का आधा-आधा भाग रखा जाता है।
setting-blocks-highlight-commands-label = कमांड हाइलाइट करें
setting-blocks-highlight-commands-description = हर प्रॉम्प्ट और कमांड को एक हल्की पट्टी दें, ताकि आपने जो टाइप किया वह आउटपुट से अलग दिखे।
setting-composer-enabled-label = कंपोज़र
setting-composer-enabled-description = टर्मिनल के नीचे { -brand-name } के एडिटर में कमांड लिखें। Ctrl+Shift+Space इसे एक फलक के लिए बंद कर देता है।
setting-composer-paste-guard-label = डालने से पहले पेस्ट जाँचें
setting-composer-paste-guard-description = कई पंक्तियों वाले या जोखिम भरी कमांड वाले पेस्ट को कंपोज़र तक पहुँचने से पहले पूर्वावलोकन में दिखाएँ।
setting-composer-hide-while-running-label = कमांड चलते समय कंपोज़र छिपाएँ
setting-composer-hide-while-running-description = कमांड चलते समय प्रोग्राम के लिए जगह बनाएँ; AI एजेंट और पूर्ण-स्क्रीन प्रोग्राम तुरंत वह जगह पा लेते हैं। अगले प्रॉम्प्ट पर कंपोज़र लौट आता है।
setting-composer-suggestions-label = इतिहास से सुझाव दें
setting-composer-suggestions-description = टाइप करते समय मेल खाती पिछली कमांड का बाकी हिस्सा धूसर रंग में दिखाएँ। → पूरा लेता है, ⌥→ (Ctrl+→) एक शब्द, Esc उसे छिपाता है।
setting-composer-tab-accepts-suggestion-label = Tab सुझाव स्वीकार करता है
setting-composer-tab-accepts-suggestion-description = जब धूसर सुझाव दिखे, Tab उसे ले लेता है। Ctrl+Space अब भी पूर्णता सूची खोलता है। Tab को केवल पूर्णता के लिए रखने हेतु इसे बंद करें।
setting-composer-shell-history-label = मेरे शेल का इतिहास उपयोग करें
setting-composer-shell-history-description = आपके शेल की अपनी इतिहास फ़ाइल (zsh, bash या fish) से भी कमांड सुझाएँ। इसे केवल इसी कंप्यूटर पर पढ़ा जाता है, कभी सहेजा या कहीं भेजा नहीं जाता। इतिहास फ़ाइलों में कमांड लाइन पर टाइप किए गए पासवर्ड या टोकन हो सकते हैं।
setting-terminal-confirm-close-label = बंद करने से पहले पुष्टि करें
setting-terminal-confirm-close-description = किसी फलक या टैब में कमांड चल रही हो, तो उसे बंद करने से पहले पूछें।
setting-terminal-fold-wakeups-label = फ़ोल्ड एजेंटों को जगाएँ
setting-terminal-fold-wakeups-description = जब किसी फ़ोल्ड का एजेंट अपनी बारी पूरी कर ले और उसके लिए नया काम प्रतीक्षा में हो, तो उसके फलक में एक छोटी पंक्ति टाइप करें जो उसे देखने को कहे। उस फलक में कभी नहीं जिसमें आप टाइप कर रहे हैं।
setting-app-confirm-quit-label = बाहर निकलने से पहले पुष्टि करें
setting-app-confirm-quit-description = { -brand-name } से बाहर निकलने से पहले पूछें ({ $keys }, विंडो बंद करना, Alt+F4)। पूछे जाने के दौरान बाहर निकलने का शॉर्टकट फिर से दबाने पर तुरंत बाहर निकल जाता है।
setting-app-confirm-quit-description-unbound = { -brand-name } से बाहर निकलने से पहले पूछें (विंडो बंद करना, Alt+F4)। पूछे जाने के दौरान बाहर निकलने का शॉर्टकट फिर से दबाने पर तुरंत बाहर निकल जाता है।
setting-app-confirm-quit-always = हमेशा
setting-app-confirm-quit-running = केवल जब कमांड चल रही हों
setting-app-confirm-quit-never = कभी नहीं

## Profiles and keyboard

setting-terminal-default-profile-label = डिफ़ॉल्ट प्रोफ़ाइल
setting-terminal-default-profile-description = वह प्रोफ़ाइल जिससे नए टैब शुरू होते हैं।
setting-terminal-profiles-label = प्रोफ़ाइल
setting-terminal-profiles-description = टर्मिनल शुरू करने के नामित तरीके।
setting-keyboard-bindings-label = कीबोर्ड शॉर्टकट
setting-keyboard-bindings-description = कमांड के लिए आपके अपने शॉर्टकट। इन्हें कीबोर्ड पृष्ठ पर बदलें।
profiles-empty = अभी कोई प्रोफ़ाइल नहीं है। प्रोफ़ाइल के बिना नए टैब आपके सिस्टम का डिफ़ॉल्ट शेल शुरू करते हैं।
profile-add = प्रोफ़ाइल जोड़ें
profile-edit = संपादित करें
profile-remove = हटाएँ
profile-save = प्रोफ़ाइल सहेजें
profile-cancel = रद्द करें
profile-name = नाम
profile-shell = शेल
profile-args = आर्ग्युमेंट, प्रति पंक्ति एक
profile-cwd = आरंभिक फ़ोल्डर
profile-env = एनवायरनमेंट, प्रति पंक्ति एक NAME=value
profile-error-name = नाम दर्ज करें।
profile-error-shell = शेल दर्ज करें।
profile-error-env = पंक्ति { $line } NAME=value नहीं है।

## Updates

setting-updates-mode-label = अपडेट
setting-updates-mode-description = { -brand-name } कैसे अप-टू-डेट रहता है। स्वचालित अपडेट चुपचाप इंस्टॉल करता है, और नया संस्करण अगली बार { -brand-name } खोलने पर शुरू होता है। चल रहे टर्मिनल कभी पुनः आरंभ नहीं होते।
setting-updates-mode-automatic = स्वचालित
setting-updates-mode-notify = मुझे सूचित करें
setting-updates-mode-off = बंद
setting-updates-channel-label = अपडेट चैनल
setting-updates-channel-description = स्टेबल में परखी हुई रिलीज़ मिलती हैं। बीटा में नई सुविधाएँ पहले मिलती हैं, पर उनमें कुछ कमियाँ हो सकती हैं।
setting-updates-channel-stable = स्टेबल
setting-updates-channel-beta = बीटा
