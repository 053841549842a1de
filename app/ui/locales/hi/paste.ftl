# The composer’s paste guard.

paste-guard-join = एक पंक्ति में जोड़ें
paste-guard-wrapped = यह कई पंक्तियों में टूटी हुई एक ही कमांड लगती है, जैसे AI एजेंट लंबी कमांड दिखाते हैं। इसे एक कमांड के रूप में चलाने के लिए जोड़ें।
paste-joined-note = एक पंक्ति में जोड़ा गया · पंक्तियाँ: { $count }
paste-joined-keep = पंक्तियाँ रहने दें
paste-joined-dismiss = बंद करें
paste-risk-rm-root = रूट या होम फ़ोल्डर से शुरू करके फ़ाइलें हटाती है।
paste-risk-pipe-to-shell = इंटरनेट से डाउनलोड की गई स्क्रिप्ट चलाती है।
paste-risk-sudo = व्यवस्थापक अधिकारों (sudo) के साथ चलती है।
paste-risk-disk-write = सीधे डिस्क पर लिखती है या उसे फ़ॉर्मैट करती है।
paste-risk-chmod-root = सिस्टम की हर फ़ाइल की अनुमतियाँ बदलती है।
paste-risk-fork-bomb = तब तक प्रोसेस शुरू करती है जब तक कंप्यूटर जवाब देना बंद न कर दे।
paste-risk-hidden-chars = इसमें अदृश्य वर्ण हैं जो छिपा सकते हैं कि असल में क्या चलता है।
