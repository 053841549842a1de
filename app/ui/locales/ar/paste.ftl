# The composer’s paste guard.

paste-guard-join = دمج في سطر واحد
paste-guard-wrapped = يبدو أن هذا أمر واحد مقسّم على عدة أسطر، كما تعرض وكلاء الذكاء الاصطناعي الأوامر الطويلة. ادمجه لتشغيله كأمر واحد.
paste-joined-note = دُمج في سطر واحد · عدد الأسطر: { $count }
paste-joined-keep = الإبقاء على الأسطر
paste-joined-dismiss = إغلاق
paste-risk-rm-root = يحذف الملفات بدءًا من المجلد الجذر أو المجلد الرئيسي.
paste-risk-pipe-to-shell = يشغّل نصًا برمجيًا منزّلًا من الإنترنت.
paste-risk-sudo = يعمل بصلاحيات المسؤول (sudo).
paste-risk-disk-write = يكتب مباشرة على قرص أو يهيّئه.
paste-risk-chmod-root = يغيّر أذونات كل ملف على النظام.
paste-risk-fork-bomb = يشغّل عمليات حتى يتوقف الحاسوب عن الاستجابة.
paste-risk-hidden-chars = يحتوي على أحرف غير مرئية قد تخفي ما يُشغَّل فعلًا.
