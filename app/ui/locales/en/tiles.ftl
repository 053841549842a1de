# Tiles: extensions, their consent and their panel.

cmd-category-tiles = Tiles

## Permissions a tile asks for, on the consent sheet.

tile-perm-window-curtain = Cover Quorvane with a privacy curtain
tile-perm-window-protect = Leave Quorvane out of screen sharing, recordings and screenshots
tile-perm-unavailable = { $permission } (needs a newer version of Quorvane)

## The curtain a tile draws over the window, and tile notices.

tiles-curtain-label = { -brand-name } is hidden
tiles-curtain-default = { -brand-name } is hidden. Click or press any key to return.
tiles-curtain-by = Hidden by { $name }
tiles-notices = Tile notices
tiles-notice-dismiss = Dismiss
tiles-pending =
    { $count ->
        [one] One tile is waiting for your OK.
       *[other] { $count } tiles are waiting for your OK.
    }
tiles-pending-review = Review
