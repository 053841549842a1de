# Folds: several agents working on one goal in one repository.

cmd-fold-new = फ़ोल्ड: नया फ़ोल्ड…
cmd-fold-panel = फ़ोल्ड: फ़ोल्ड दिखाएँ या छिपाएँ
cmd-fold-list = फ़ोल्ड: सभी फ़ोल्ड दिखाएँ

## The fold panel and the fold notices

fold-panel-title = फ़ोल्ड
fold-panel-new = नया फ़ोल्ड
fold-panel-close = फ़ोल्ड बंद करें
fold-panel-empty = अभी कोई फ़ोल्ड नहीं है। “नया फ़ोल्ड” से एक शुरू करें।
fold-state-draft = योजना स्वीकृत नहीं
fold-state-active = सक्रिय
fold-state-done = पूर्ण
fold-state-archived = समाप्त
fold-view-progress = { $total } में से { $merged } कार्य मर्ज हुए
fold-list-waiting = { $count } को आपकी ज़रूरत है
fold-list-open = { $fold } खोलें
fold-list-open-button = खोलें
fold-list-ended = समाप्त ({ $count })
fold-notices = फ़ोल्ड सूचनाएँ
fold-notice-plan = फ़ोल्ड “{ $fold }”: योजना आपकी स्वीकृति के लिए तैयार है।
fold-notice-question = फ़ोल्ड “{ $fold }”: { $member } का कार्य { $seq } पर एक प्रश्न है।
fold-notice-review = फ़ोल्ड “{ $fold }”: कार्य { $seq } मर्ज के लिए तैयार है।
fold-notice-finish = फ़ोल्ड “{ $fold }” पूरा हो गया: उसका काम अपने फ़ोल्डर में लाएँ।
fold-notice-review-button = समीक्षा करें
fold-notice-dismiss = खारिज करें

## The fold view: header, plan and callout

fold-new-loading = रिपॉज़िटरी खोजी जा रही है…
fold-view-close = फ़ोल्ड बंद करें
fold-view-dock = फलकों के बगल में डॉक करें
fold-view-page = पृष्ठ के रूप में दिखाएँ
fold-view-resize = फ़ोल्ड दृश्य का आकार बदलें
fold-view-all = सभी फ़ोल्ड
fold-view-all-hint = हर फ़ोल्ड दिखाएँ, समाप्त हुए भी
fold-view-progress-label = मर्ज हुए कार्य
fold-view-tasks = कार्य
fold-autopilot-ask = पूछें
fold-autopilot-hands-off = बिना दख़ल
fold-autopilot-full = पूर्ण
fold-autopilot-ask-what = स्वीकृति चाहने वाली हर कार्रवाई से पहले एजेंट पूछते हैं।
fold-autopilot-hands-off-what = एजेंट बिना पूछे अपने वर्कट्री में फ़ाइलें संपादित करते हैं और सामान्य कमांड चलाते हैं।
fold-autopilot-full-what = एजेंट बिना पूछे हर कमांड चलाते हैं, उनके वर्कट्री से बाहर पहुँचने वाली कमांड भी।
fold-autopilot-chip = ऑटोपायलट: { $level }
fold-autopilot-chip-installs = इंस्टॉल की अनुमति है
fold-panel-started-from = { $branch } से शुरू हुआ
fold-panel-plan = योजना
fold-panel-no-plan = अभी कोई योजना नहीं है। लीड शुरू होने पर इसे लिखता है।
fold-callout-title = सभी कार्य मर्ज हो गए हैं
fold-callout-body = संयुक्त काम फ़ोल्ड की इंटीग्रेशन ब्रांच पर है। इसे अपने फ़ोल्डर में { $base } में लाएँ, या पहले आज़माएँ।
fold-callout-in-title = काम आपके फ़ोल्डर में है
fold-callout-in-body = इसे { $base } में मर्ज किया गया। इसे अपने फ़ोल्डर से आज़माएँ।
fold-action-try = आज़माएँ
fold-action-try-first = पहले आज़माएँ
fold-action-approve-plan = योजना स्वीकृत करें
fold-action-bring-in = { $base } में लाएँ
fold-action-end = फ़ोल्ड समाप्त करें
fold-end-title = यह फ़ोल्ड समाप्त करें?
fold-end-body = एजेंटों को इससे काम मिलना बंद हो जाता है और यह समाप्त फ़ोल्ड में चला जाता है।
fold-end-unmerged =
    { $count ->
        [one] { $count } कार्य अभी मर्ज नहीं हुआ है: उसका काम उसके एजेंट की ब्रांच पर रहता है।
       *[other] { $count } कार्य अभी मर्ज नहीं हुए हैं: उनका काम एजेंटों की ब्रांचों पर रहता है।
    }
fold-end-close-panes = फ़ोल्ड के फलक बंद करें
fold-confirm-bring-title = फ़ोल्ड का काम { $base } में लाएँ?
fold-confirm-bring-body = Quorvane आपके फ़ोल्डर में फ़ोल्ड की इंटीग्रेशन ब्रांच को { $base } में मर्ज करता है। कुछ भी बिल्ड या चलाया नहीं जाता।
fold-stats-merged = मर्ज हुए
fold-stats-working = काम कर रहे एजेंट

## The board and the tasks

fold-column-waiting = आपकी प्रतीक्षा में
fold-column-todo = करने हैं
fold-column-progress = प्रगति में
fold-column-done = पूर्ण
fold-status-draft = ड्राफ़्ट
fold-status-open = खुला
fold-status-working = काम जारी
fold-status-blocked = प्रश्न है
fold-status-review = मर्ज के लिए तैयार
fold-status-merged = मर्ज हुआ
fold-status-dropped = छोड़ा गया
fold-panel-add-task = कार्य जोड़ें
fold-panel-add-task-button = जोड़ें
fold-panel-no-tasks = अभी कोई कार्य नहीं है।
fold-task-title = शीर्षक
fold-task-body = क्या करना है (वैकल्पिक)
fold-task-for-label = किसके लिए
fold-task-anyone = कोई भी
fold-task-owner = { $member } ने लिया
fold-task-for = { $member } के लिए
fold-task-brief = विवरण
fold-task-question = प्रश्न
fold-task-summary = सौंपा गया
fold-task-history = इतिहास
fold-task-history-earlier =
    { $count ->
        [one] { $count } पिछला नोट
       *[other] { $count } पिछले नोट
    }
fold-task-read = पूरा पढ़ें
fold-reader-back = बोर्ड पर वापस जाएँ
fold-show-more = और दिखाएँ
fold-show-less = कम दिखाएँ
fold-note-progress = ने प्रगति बताई:
fold-note-question = ने पूछा:
fold-note-answer = ने उत्तर दिया:
fold-note-changes = ने बदलाव माँगे:
fold-note-summary = ने सारांश दिया:
fold-you = आप
fold-send = भेजें
fold-cancel = रद्द करें
fold-write-answer = अपना उत्तर लिखें
fold-write-changes = क्या बदलना चाहिए?
fold-action-approve = स्वीकृत करें
fold-action-answer = उत्तर दें
fold-action-merge = मर्ज करें
fold-action-changes = बदलाव माँगें
fold-action-drop = छोड़ें
fold-action-complete = पूर्ण चिह्नित करें
fold-action-complete-hint = जब कार्य का काम पहले से फ़ोल्ड में हो, तो उसे पूर्ण के रूप में बंद करें
fold-confirm-complete-title = कार्य { $seq } को पूर्ण चिह्नित करें?
fold-confirm-complete-body = यह अपने अलग मर्ज के बिना मर्ज हुआ मानकर बंद होता है। इसका उपयोग तब करें जब दूसरे कार्य इसका काम पहले ही ला चुके हों।
fold-confirm-drop-title = कार्य { $seq } छोड़ें?
fold-confirm-drop-body = अब इस पर कोई काम नहीं करेगा। किसी एजेंट की ब्रांच पर पहले से मौजूद काम वहीं रहता है।
fold-confirm-drop = कार्य छोड़ें
fold-done-approved = योजना स्वीकृत हुई। एजेंट अब कार्य ले सकते हैं।
fold-done-approved-task = कार्य { $seq } स्वीकृत किया।
fold-done-task-added = कार्य जोड़ा गया।
fold-done-answered = कार्य { $seq } का उत्तर दिया।
fold-done-changes = आपके नोट के साथ कार्य { $seq } वापस भेजा।
fold-done-completed = कार्य { $seq } पूर्ण चिह्नित किया।
fold-done-dropped = कार्य { $seq } छोड़ा।
fold-done-merged = कार्य { $seq } मर्ज किया।
fold-done-conflict = कार्य { $seq } में { $files } में टकराव है। कुछ भी मर्ज नहीं हुआ; इसके स्वामी से इंटीग्रेशन ब्रांच मर्ज करके इसे फिर से सौंपने को कहें।
fold-done-conflict-sent = कार्य { $seq } में { $files } में टकराव है। कुछ भी मर्ज नहीं हुआ; इसे हल करके फिर से सौंपने के लिए { $member } को वापस भेजा।
fold-done-brought-in = फ़ोल्ड का काम अब आपके फ़ोल्डर में { $base } में है।
fold-done-bring-conflict = इसे नहीं लाया जा सका: { $files } आपकी ब्रांच में भी बदली हैं। कुछ भी नहीं बदला गया।
fold-done-ended = फ़ोल्ड समाप्त हुआ। इसकी ब्रांचें और वर्कट्री रखी गई हैं।
fold-done-ended-closed = फ़ोल्ड समाप्त हुआ और इसके फलक बंद हुए। इसकी ब्रांचें और वर्कट्री रखी गई हैं।

## Members

fold-panel-members = सदस्य
fold-panel-lead = लीड
fold-panel-add-member = एजेंट जोड़ें
fold-panel-add-member-pick = चुनें…
fold-member-idle = अपने प्रॉम्प्ट पर प्रतीक्षा में
fold-member-busy = काम कर रहा है
fold-member-unknown = अभी कोई रिपोर्ट नहीं
fold-pane-closed = फलक बंद है
fold-pane-stopped = नहीं चल रहा
fold-member-on-task = कार्य { $seq } पर
fold-member-rename = { $member } का नाम बदलें
fold-member-rename-label = { $member } का नया नाम
fold-member-rename-save = सहेजें
fold-member-actions = { $member } के लिए कार्रवाइयाँ
fold-action-open-agent = खोलें
fold-action-start-agent = शुरू करें
fold-action-nudge = याद दिलाएँ
fold-action-stop-agent = एजेंट रोकें
fold-action-remove = हटाएँ
fold-action-message-of = { $member } को संदेश भेजें
fold-action-show-pane-of = { $member } का फलक दिखाएँ
fold-confirm-remove-title = { $member } को फ़ोल्ड से हटाएँ?
fold-confirm-remove-body = इसका शुरू किया काम खुले कार्यों में लौट जाता है, और इसके लिए तय कार्य किसी के भी हो जाते हैं। इसका फलक बंद हो जाता है। प्रोजेक्ट की इसकी प्रति और इसका इतिहास रखे जाते हैं।
fold-add-agent-confirm = “{ $fold }” में एक और { $agent } जोड़ें? इसे प्रोजेक्ट की अपनी प्रति और एक नया फलक मिलता है, और यह तुरंत शुरू हो जाता है। यह किस पर काम करेगा, यह लीड तय करता है।
fold-add-agent-button = { $agent } जोड़ें
fold-done-member = { $member } जोड़ा गया।
fold-done-removed = { $member } को फ़ोल्ड से हटाया गया। इसका शुरू किया काम दूसरों को लौटा दिया गया।
fold-done-renamed = नाम बदलकर { $member } किया गया।
fold-done-started = { $member } का एजेंट फिर से शुरू किया।
fold-done-opened = { $member } के लिए फलक खोला और उसका एजेंट शुरू किया।
fold-done-nudged = { $member } को याद दिलाया।
fold-done-stopped = { $member } से रुकने को कहा।
fold-done-message = { $member } को भेजा गया।
fold-message-not-running = { $member } का एजेंट नहीं चल रहा है: पहले इसे शुरू करें, फिर संदेश भेजें।
fold-message-placeholder = { $member } को कुछ बताएँ: कोई संकेत, सुधार, प्रश्न…
fold-message-hint = यह सीधे एजेंट को जाता है, कार्य सूची में नहीं।

## Activity: one sentence per kind of event; $who is empty for your own.

fold-view-activity = गतिविधि
fold-view-no-activity = अभी तक कुछ नहीं हुआ है।
fold-event-create = फ़ोल्ड शुरू किया।
fold-event-plan-write = योजना लिखी।
fold-event-plan-approve = योजना स्वीकृत की।
fold-event-task-create =
    { $you ->
        [yes] कार्य { $seq } जोड़ा।
       *[other] कार्य { $seq } का ड्राफ़्ट बनाया।
    }
fold-event-task-approve = कार्य { $seq } स्वीकृत किया।
fold-event-task-assign = कार्य { $seq } { $member } को सौंपा।
fold-event-task-claim = कार्य { $seq } लिया।
fold-event-task-progress = कार्य { $seq } की प्रगति बताई।
fold-event-task-block = कार्य { $seq } पर प्रश्न पूछा।
fold-event-task-answer = कार्य { $seq } के प्रश्न का उत्तर दिया।
fold-event-task-done = कार्य { $seq } सौंपा।
fold-event-task-release = कार्य { $seq } वापस किया।
fold-event-task-drop = कार्य { $seq } छोड़ा।
fold-event-task-complete = कार्य { $seq } पूर्ण चिह्नित किया।
fold-event-merge = कार्य { $seq } मर्ज किया।
fold-event-merge-changes = कार्य { $seq } में बदलाव माँगे।
fold-event-merge-conflict = कार्य { $seq } मर्ज करते समय टकराव हुआ।
fold-event-member-add = { $member } को फ़ोल्ड में जोड़ा।
fold-event-member-rename = { $member } का नाम बदला।
fold-event-member-message = { $member } को संदेश भेजा।
fold-event-member-remove = { $member } को फ़ोल्ड से हटाया।
fold-event-bring-in = फ़ोल्ड का काम लाया गया।
fold-event-bring-in-conflict = काम लाते समय टकराव हुआ।
fold-event-archive = फ़ोल्ड समाप्त किया।
fold-event-other = फ़ोल्ड अपडेट किया।
