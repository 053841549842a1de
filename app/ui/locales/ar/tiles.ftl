# Tiles: extensions, their consent and their panel.

cmd-category-tiles = المربعات
