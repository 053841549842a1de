/*
 * Supplies the Hindi wording of the command line's messages as one constant text. Sentence order
 * differs from English in many lines, which works because each gap is marked by name. Moving a
 * placeholder within its line is therefore fine, while renaming or dropping one breaks the match
 * with the value meant for it.
 */
#include "memory/cli/catalogs/catalogs.h"

namespace quorvane::i18n::texts {

// In cli-status-workspace the workspace comes before the count, the reverse of English: with 3
// entries in demo it reads "demo में 3 प्रविष्टियाँ". In fold-changes-sent two placeholders stand
// side by side with just a space between them, so task 4 and owner maya give "कार्य 4 maya को वापस
// भेजा गया।"; without that space the two values would run together. Full sentences end with the
// danda instead of a full stop, also directly after a placeholder. The word fold stays in Latin
// letters.
const std::string_view hi = R"ftl(# quorvane-memory: messages of the command line, Hindi (hi).
# One message a line, written as: id = text. Placeholders look like { $name } and stay
# exactly as they are in every translation; the ids and their order are those of en.

cli-tagline = टर्मिनल पैनों में AI एजेंटों के लिए साझा मेमोरी।
cli-registered = { $agent } के साथ पंजीकृत किया गया।
cli-updated = { $agent } का पंजीकरण अपडेट किया गया।
cli-unchanged = { $agent } पहले से सेट है।
cli-not-present = { $agent } नहीं मिला; छोड़ दिया गया।
cli-removed = { $agent } से हटाया गया।
cli-restart-hint = चल रहे एजेंट सत्रों को फिर से शुरू करें ताकि वे मेमोरी सर्वर लोड करें।

cli-status-db = डेटाबेस: { $path }
cli-status-binary = प्रोग्राम: { $path }
cli-status-on = { $agent }: पंजीकृत
cli-status-off = { $agent }: पंजीकृत नहीं
cli-status-workspace = { $workspace } में { $count } प्रविष्टियाँ

cli-no-entries = अभी कोई मेमोरी प्रविष्टि नहीं है।
cli-saved = { $id } सहेजा गया।
cli-forgotten = { $id } भुला दिया गया। वापस लाने के लिए: quorvane-memory restore { $id }
cli-restored = { $id } पुनर्स्थापित किया गया।

cli-error = त्रुटि ({ $code }): { $message }
cli-unknown-command = अज्ञात कमांड: { $command }

fold-created = fold { $slug } को { $folder } में बनाया गया।
fold-start-member = { $member } शुरू करें: { $command }
fold-first-message = फिर उसे यह पहला संदेश भेजें: { $message }
fold-none = अभी कोई fold नहीं है।
fold-status-head = Fold { $slug } ({ $status }): { $goal }
fold-members = सदस्य (* अगुवा):
fold-tasks = कार्य:
fold-no-tasks = अभी कोई कार्य नहीं है।

fold-task-added = कार्य { $seq } जोड़ा गया: { $title }
fold-plan-approved = योजना स्वीकृत। लेने के लिए तैयार कार्य: { $count }।
fold-task-approved = कार्य { $seq } अब लिया जा सकता है।
fold-answered = कार्य { $seq } का उत्तर दिया गया; उसका मालिक आगे बढ़ सकता है।
fold-changes-sent = कार्य { $seq } { $owner } को वापस भेजा गया।
fold-merged = कार्य { $seq } को { $branch } में मर्ज किया गया ({ $commit })।
fold-conflict = कार्य { $seq } का { $branch } से इनमें टकराव है: { $files }। कुछ भी मर्ज नहीं हुआ; उसके मालिक से कहें कि { $branch } को अपनी ब्रांच में मर्ज करके उसे फिर से सौंपे।
fold-dropped = कार्य { $seq } हटाया गया। यह fold के इतिहास में बना रहता है।
fold-ended = fold { $slug } समाप्त हुआ। इसकी ब्रांचें और वर्कट्री { $folder } में रखी गई हैं।

cli-hooks-added = { $agent } हर बारी खत्म होने पर Quorvane को बताएगा (वेक-अप हुक जोड़े गए)।
cli-hooks-skipped = { $agent } बारी खत्म होने पर पहले से { $program } चलाता है; उसके लिए वेक-अप बंद रहेंगे।
cli-hooks-removed = { $agent } से वेक-अप हुक हटाए गए।
)ftl";

} // namespace quorvane::i18n::texts
