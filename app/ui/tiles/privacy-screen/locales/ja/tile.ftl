tile-name = プライバシースクリーン
tile-description = 近くの人に画面を読まれないよう Quorvane を覆い、画面共有から隠すこともできます。
cmd-hide = Quorvane を隠す
curtain-message = 機密情報を保護するため非表示にしています。続けるにはクリックするか任意のキーを押してください。
setting-idle = 指定した分数操作がなければ Quorvane を隠す (0 = 隠さない)
setting-away = ほかのアプリに切り替えるたびに Quorvane を隠す
setting-sharing = 画面共有、録画、スクリーンショットに Quorvane を映さない
setting-message = カーテンにメッセージを表示 (オフ: ぼかしのみ)
setting-transparency = カーテンの透明度 (%) (0 = 不透明、100 = ぼかしのみ)
setting-lock = 戻るときにロック解除を求める (方法は「設定 → 画面ロック」で選びます)
lock-not-set-up = 画面ロックが設定されていないため、Quorvane はロックなしで隠されました。「設定 → 画面ロック」で設定してください。
