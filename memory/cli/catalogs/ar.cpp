/*
 * Holds the Arabic messages of the command line as one block of text compiled into the program, so
 * no file has to be found or read at run time to get them. There is no logic here, just one
 * constant that other code reaches through its declaration in the included header. That
 * declaration has to be seen before the definition: a const at namespace scope is otherwise local
 * to its own source file, and users of the name would fail to link.
 */
#include "memory/cli/catalogs/catalogs.h"

namespace quorvane::i18n::texts {

// The script runs right to left while ids, placeholders and the restore command run left to right,
// so an editor may show the pieces of a line in another order than they are stored. Check the
// stored order when editing: cli-hooks-added stores the agent placeholder directly before the word
// Quorvane, and fold-conflict names the branch twice. The word fold is kept in Latin letters
// inside the Arabic sentences.
const std::string_view ar = R"ftl(# quorvane-memory: messages of the command line, Arabic (ar).
# One message a line, written as: id = text. Placeholders look like { $name } and stay
# exactly as they are in every translation; the ids and their order are those of en.

cli-tagline = ذاكرة مشتركة لوكلاء الذكاء الاصطناعي عبر أجزاء الطرفية.
cli-registered = تم التسجيل لدى { $agent }.
cli-updated = تم تحديث التسجيل لدى { $agent }.
cli-unchanged = { $agent } مُعدّ بالفعل.
cli-not-present = لم يُعثر على { $agent }؛ تم التخطي.
cli-removed = تمت الإزالة من { $agent }.
cli-restart-hint = أعد تشغيل جلسات الوكلاء الجارية لتحمّل خادم الذاكرة.

cli-status-db = قاعدة البيانات: { $path }
cli-status-binary = البرنامج: { $path }
cli-status-on = { $agent }: مسجّل
cli-status-off = { $agent }: غير مسجّل
cli-status-workspace = { $count } مدخلات في { $workspace }

cli-no-entries = لا توجد مدخلات في الذاكرة بعد.
cli-saved = تم حفظ { $id }.
cli-forgotten = تم نسيان { $id }. للتراجع: quorvane-memory restore { $id }
cli-restored = تمت استعادة { $id }.

cli-error = خطأ ({ $code }): { $message }
cli-unknown-command = أمر غير معروف: { $command }

fold-created = تم إنشاء الـ fold { $slug } في { $folder }.
fold-start-member = شغّل { $member }: { $command }
fold-first-message = ثم أرسل إليه هذه الرسالة الأولى: { $message }
fold-none = لا توجد folds بعد.
fold-status-head = Fold { $slug } ({ $status }): { $goal }
fold-members = الأعضاء (* يقود):
fold-tasks = المهام:
fold-no-tasks = لا توجد مهام بعد.

fold-task-added = تمت إضافة المهمة { $seq }: { $title }
fold-plan-approved = تمت الموافقة على الخطة. مهام جاهزة للاستلام: { $count }.
fold-task-approved = يمكن استلام المهمة { $seq }.
fold-answered = تمت الإجابة على المهمة { $seq }؛ يمكن لصاحبها المتابعة.
fold-changes-sent = أُعيدت المهمة { $seq } إلى { $owner }.
fold-merged = تم دمج المهمة { $seq } في { $branch } ({ $commit }).
fold-conflict = المهمة { $seq } تتعارض مع { $branch } في: { $files }. لم يُدمج شيء؛ اطلب من صاحبها دمج { $branch } في فرعه ثم تسليمها مجددًا.
fold-dropped = تم إسقاط المهمة { $seq }. تبقى في سجل الـ fold.
fold-ended = انتهى الـ fold { $slug }. تبقى فروعه وأشجار العمل في { $folder }.

cli-hooks-added = سيُبلغ { $agent } Quorvane عند انتهاء كل دور (أُضيفت خطافات الإيقاظ).
cli-hooks-skipped = يشغّل { $agent } بالفعل { $program } عند انتهاء الدور؛ يبقى الإيقاظ معطّلًا له.
cli-hooks-removed = أُزيلت خطافات الإيقاظ من { $agent }.
)ftl";

} // namespace quorvane::i18n::texts
