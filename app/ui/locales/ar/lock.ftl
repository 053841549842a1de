# The screen lock and its settings.
