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

## The tiles panel in Settings.

tiles-intro = Tiles add features to { -brand-name }. Built-in tiles come with the app; your own tiles go in the tiles folder.
tiles-open-folder = Open tiles folder
tiles-reload = Reload tiles
tiles-empty = No tiles found.
tiles-source-bundled = Built in
tiles-source-local = Local
tiles-source-trial = Trying
tiles-trial-note = Tried from a fold: not installed, and gone when { -brand-name } restarts.
tiles-stop-trying = Stop trying
tiles-status-ready = On
tiles-status-running = On, running now
tiles-status-off = Off
tiles-status-consent = Waiting for your OK before it can run
tiles-status-removed = Removed — restore it to use it again
tiles-status-error = Could not load: { $reason }
tiles-enabled = { $name } on or off
tiles-review = Review and allow…
tiles-remove = Remove
tiles-restore = Restore
tiles-permissions = Permissions
tiles-no-permissions = This tile asks for no permissions.
tiles-log = Log ({ $count })
tiles-setting-number = Enter a number of 0 or more.

## The consent sheet.

tiles-consent-title = Allow { $name }?
tiles-consent-intro = { $name } ({ $id }, version { $version }) is a tile from your tiles folder. Allow it only if you trust where it came from.
tiles-consent-adds = It adds
tiles-consent-command = A command: { $title }
tiles-consent-setting = A setting: { $description }
tiles-consent-listens = It is told about: { $event }
tiles-consent-asks = It asks to
tiles-consent-nothing = It adds nothing and asks for nothing.
tiles-consent-allow = Allow
tiles-consent-cancel = Not now

## What a tile is told about, on the consent sheet.

tile-event-app-ready = { -brand-name } starting
tile-event-window-focused = { -brand-name } coming to the front
tile-event-window-blurred = You switching to another app
tile-event-user-idle = You being away from the keyboard
tile-event-user-active = You coming back
tile-event-setting-changed = Changes to its own settings
tile-event-curtain-dismissed = Its privacy curtain being closed
tile-event-overlay-pointer = Your clicks and drags on its pictures
tile-event-overlay-layout = Changes to your panes' size and position
tile-event-overlay-hidden = You hiding its pictures
