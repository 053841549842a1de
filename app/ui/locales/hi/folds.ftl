# Folds: several agents working on one goal in one repository.

cmd-fold-new = फ़ोल्ड: नया फ़ोल्ड…
cmd-fold-panel = फ़ोल्ड: फ़ोल्ड दिखाएँ या छिपाएँ
cmd-fold-list = फ़ोल्ड: सभी फ़ोल्ड दिखाएँ
