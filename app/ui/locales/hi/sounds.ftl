# Sounds that tiles play.

tile-perm-sound-play = छोटी ध्वनियाँ चलाएँ (आप सेटिंग → रूप-रंग में हर टाइल की ध्वनियाँ म्यूट कर सकते हैं)
