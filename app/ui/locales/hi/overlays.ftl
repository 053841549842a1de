# Tile overlays drawn over the window.

cmd-overlays-toggle = टाइल ओवरले छिपाएँ या दिखाएँ
tile-perm-window-overlay = आपके टर्मिनल के ऊपर एनिमेशन या छोटे चित्र दिखाएँ (यह आपके टर्मिनल की सामग्री नहीं देख सकता और आपकी टाइपिंग नहीं ले सकता)
