# The activity drawer: the newest audit events, the check of their hash chain and the export of
# the log to a JSON Lines file.

activity-title = गतिविधि
activity-close = गतिविधि बंद करें
activity-empty = अभी कोई गतिविधि नहीं है।
activity-verify = अखंडता जाँचें
activity-verified =
    { $count ->
        [one] शृंखला अखंड है · { $count } घटना
       *[other] शृंखला अखंड है · { $count } घटनाएँ
    }
activity-broken = शृंखला घटना { $seq } पर टूटी हुई है
activity-verify-failed = शृंखला की जाँच नहीं हो सकी: { $reason }
activity-preview-note = ब्राउज़र पूर्वावलोकन: घटनाएँ केवल मेमोरी में रखी जाती हैं और हैश-शृंखला में नहीं जुड़तीं।

actor-user = आप
actor-system = { -brand-name }
actor-tile = टाइल
actor-agent = एजेंट

activity-export = निर्यात करें…
activity-export-busy = निर्यात हो रहा है…
activity-exported =
    { $count ->
        [one] { $count } घटना { $name } में सहेजी गई
       *[other] { $count } घटनाएँ { $name } में सहेजी गईं
    }
activity-exported-broken = { $name } में सहेजा गया, लेकिन शृंखला घटना { $seq } पर टूटी हुई है
activity-export-failed = निर्यात विफल रहा: { $reason }
