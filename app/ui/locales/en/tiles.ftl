# Tiles: extensions, their consent and their panel.

cmd-category-tiles = Tiles

## Permissions a tile asks for, on the consent sheet.

tile-perm-window-curtain = Cover Quorvane with a privacy curtain
tile-perm-window-protect = Leave Quorvane out of screen sharing, recordings and screenshots
tile-perm-unavailable = { $permission } (needs a newer version of Quorvane)
