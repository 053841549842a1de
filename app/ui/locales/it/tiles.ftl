# Tiles: extensions, their consent and their panel.

cmd-category-tiles = Tessere

## Permissions a tile asks for, on the consent sheet.

tile-perm-window-curtain = Coprire Quorvane con una tenda per la privacy
tile-perm-window-protect = Escludere Quorvane da condivisioni dello schermo, registrazioni e screenshot
tile-perm-unavailable = { $permission } (richiede una versione più recente di Quorvane)

## The curtain a tile draws over the window, and tile notices.

tiles-curtain-label = { -brand-name } è nascosto
tiles-curtain-default = { -brand-name } è nascosto. Fai clic o premi un tasto qualsiasi per tornare.
tiles-curtain-by = Nascosto da { $name }
tiles-notices = Avvisi delle tessere
tiles-notice-dismiss = Ignora
tiles-pending =
    { $count ->
        [one] Una tessera aspetta il tuo consenso.
       *[other] { $count } tessere aspettano il tuo consenso.
    }
tiles-pending-review = Rivedi

## The tiles panel in Settings.

tiles-intro = Le tessere aggiungono funzioni a { -brand-name }. Quelle integrate sono incluse nell’app; le tue vanno nella cartella delle tessere.
tiles-open-folder = Apri la cartella delle tessere
tiles-reload = Ricarica le tessere
tiles-empty = Nessuna tessera trovata.
tiles-source-bundled = Integrata
tiles-source-local = Locale
tiles-source-trial = In prova
tiles-trial-note = Provata da un fold: non installata, sparisce al riavvio di { -brand-name }.
tiles-stop-trying = Smetti di provare
tiles-status-ready = Attiva
tiles-status-running = Attiva, in esecuzione
tiles-status-off = Disattivata
tiles-status-consent = Aspetta il tuo consenso prima di poter essere eseguita
tiles-status-removed = Rimossa: ripristinala per usarla di nuovo
tiles-status-error = Impossibile caricarla: { $reason }
tiles-enabled = Attiva o disattiva { $name }
tiles-review = Rivedi e consenti…
tiles-remove = Rimuovi
tiles-restore = Ripristina
tiles-permissions = Permessi
tiles-no-permissions = Questa tessera non chiede alcun permesso.
tiles-log = Registro ({ $count })
tiles-setting-number = Inserisci un numero pari o superiore a 0.

## The consent sheet.

tiles-consent-title = Consentire { $name }?
tiles-consent-intro = { $name } ({ $id }, versione { $version }) è una tessera della tua cartella delle tessere. Consentila solo se ti fidi della sua provenienza.
tiles-consent-adds = Aggiunge
tiles-consent-command = Un comando: { $title }
tiles-consent-setting = Un’impostazione: { $description }
tiles-consent-listens = Viene informata di: { $event }
tiles-consent-asks = Chiede di
tiles-consent-nothing = Non aggiunge nulla e non chiede nulla.
tiles-consent-allow = Consenti
tiles-consent-cancel = Non ora

## What a tile is told about, on the consent sheet.

tile-event-app-ready = L’avvio di { -brand-name }
tile-event-window-focused = Il passaggio di { -brand-name } in primo piano
tile-event-window-blurred = Il tuo passaggio a un’altra app
tile-event-user-idle = La tua assenza dalla tastiera
tile-event-user-active = Il tuo ritorno
tile-event-setting-changed = Le modifiche alle sue impostazioni
tile-event-curtain-dismissed = La chiusura della sua tenda per la privacy
tile-event-overlay-pointer = I tuoi clic e trascinamenti sulle sue immagini
tile-event-overlay-layout = Le modifiche a dimensioni e posizione dei tuoi riquadri
tile-event-overlay-hidden = L’occultamento delle sue immagini
