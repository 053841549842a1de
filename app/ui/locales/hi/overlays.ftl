# Tile overlays drawn over the window.

cmd-overlays-toggle = टाइल ओवरले छिपाएँ या दिखाएँ
