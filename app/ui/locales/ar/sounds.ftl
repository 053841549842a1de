# Sounds that tiles play.

tile-perm-sound-play = تشغيل أصوات قصيرة (يمكنك كتم أصوات كل المربعات من الإعدادات ← المظهر)
