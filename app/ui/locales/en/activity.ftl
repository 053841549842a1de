# Exporting the activity log.
