# Command blocks drawn over each terminal pane: their status, bar and actions, the banner shown
# when a shell sends no shell-integration marks, and the searchable history panel.

## Block bar

block-status-running = चल रहा है
block-status-ok = सफल
block-status-failed = एग्ज़िट कोड { $code } के साथ विफल
block-status-interrupted = बाधित
block-status-interactive = इंटरैक्टिव प्रोग्राम
block-select = { $command } का ब्लॉक चुनें
block-branch = Git ब्रांच { $branch }
block-copy-output = आउटपुट कॉपी करें
block-copy-command = कमांड कॉपी करें
block-rerun = फिर से चलाएँ
block-rerun-refused = फिर से नहीं चलाया जा सका
block-bookmark = बुकमार्क करें
block-unbookmark = बुकमार्क हटाएँ
block-rename = नाम बदलें
block-rename-field = इस ब्लॉक का नाम
block-toolbar-label = ब्लॉक { $command }
block-label-title = { $label }: { $command }
block-command-unknown = अज्ञात कमांड
block-output-omitted = [… { $size } { $unit } आउटपुट नहीं रखा गया …]

## Banner

blocks-unavailable = यह शेल कोई शेल-इंटीग्रेशन चिह्न नहीं भेजता, इसलिए इसकी कमांड ब्लॉक के रूप में नहीं दिखतीं।
blocks-learn-more = और जानें
blocks-dismiss = खारिज करें

## History panel

history-title = कमांड इतिहास
history-search = कमांड इतिहास में खोजें
history-count = { $count } कमांड
history-empty = कोई कमांड मेल नहीं खाती।
history-tag-here = यह फ़ोल्डर
history-tag-shell = शेल इतिहास
history-hint = Enter या Tab डालता है, { $run } चलाता है, Escape बंद करता है।
