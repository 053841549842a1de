# Reloading and restarting the app, and the restart question.

cmd-app-reload = إعادة تحميل Quorvane
cmd-app-restart = إعادة تشغيل Quorvane
restart-title = هل تريد إعادة تشغيل Quorvane؟
restart-running =
    { $count ->
        [one] هذا الأمر لا يزال قيد التشغيل وسيتم إيقافه:
        [two] هذان الأمران لا يزالان قيد التشغيل وسيتم إيقافهما:
        [few] هذه الأوامر الـ{ $count } لا تزال قيد التشغيل وسيتم إيقافها:
        [many] لا يزال { $count } أمرًا قيد التشغيل وسيتم إيقافها:
       *[other] لا يزال { $count } أمر قيد التشغيل وسيتم إيقافها:
    }
restart-idle = تعود علامات التبويب والتقسيمات والمخرجات الأخيرة بعد إعادة التشغيل.
restart-confirm = إعادة التشغيل
restart-keep-hint = لإبقائها قيد التشغيل، استخدم «إعادة تحميل Quorvane» بدلًا من ذلك.
