tile-name = Schermo privacy
tile-description = Copre Quorvane perché chi ti sta vicino non possa leggere lo schermo, e può nasconderlo durante la condivisione dello schermo.
cmd-hide = Nascondi Quorvane
curtain-message = Nascosto per proteggere informazioni riservate. Fai clic o premi un tasto qualsiasi per continuare.
setting-idle = Nascondi Quorvane dopo questi minuti di inattività (0 = mai)
setting-away = Nascondi Quorvane ogni volta che passi a un’altra app
setting-sharing = Escludi Quorvane da condivisioni dello schermo, registrazioni e screenshot
setting-message = Mostra un messaggio sulla tenda (disattivato: solo sfocatura)
setting-transparency = Trasparenza della tenda in percentuale (0 = opaca, 100 = solo sfocatura)
setting-lock = Richiedi lo sblocco per tornare (scegli come in Impostazioni → Blocco schermo)
lock-not-set-up = Il blocco schermo non è configurato, quindi Quorvane è stato nascosto senza blocco. Configuralo in Impostazioni → Blocco schermo.
