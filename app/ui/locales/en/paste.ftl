# The composer’s paste guard.
