# Sounds that tiles play.

tile-perm-sound-play = 短いサウンドを再生する (すべてのタイルのサウンドは「設定 → 外観」で消音できます)
