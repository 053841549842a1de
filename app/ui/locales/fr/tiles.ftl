# Tiles: extensions, their consent and their panel.

cmd-category-tiles = Tuiles

## Permissions a tile asks for, on the consent sheet.

tile-perm-window-curtain = Couvrir Quorvane d’un rideau de confidentialité
tile-perm-window-protect = Exclure Quorvane du partage d’écran, des enregistrements et des captures d’écran
tile-perm-unavailable = { $permission } (nécessite une version plus récente de Quorvane)

## The curtain a tile draws over the window, and tile notices.

tiles-curtain-label = { -brand-name } est masqué
tiles-curtain-default = { -brand-name } est masqué. Cliquez ou appuyez sur une touche pour revenir.
tiles-curtain-by = Masqué par { $name }
tiles-notices = Notifications des tuiles
tiles-notice-dismiss = Ignorer
tiles-pending =
    { $count ->
        [one] Une tuile attend votre accord.
       *[other] { $count } tuiles attendent votre accord.
    }
tiles-pending-review = Examiner

## The tiles panel in Settings.

tiles-intro = Les tuiles ajoutent des fonctions à { -brand-name }. Les tuiles intégrées sont fournies avec l’application ; vos propres tuiles vont dans le dossier des tuiles.
tiles-open-folder = Ouvrir le dossier des tuiles
tiles-reload = Recharger les tuiles
tiles-empty = Aucune tuile trouvée.
tiles-source-bundled = Intégrée
tiles-source-local = Locale
tiles-source-trial = À l’essai
tiles-trial-note = Essayée depuis un fold : non installée, elle disparaît au redémarrage de { -brand-name }.
tiles-stop-trying = Arrêter l’essai
tiles-status-ready = Activée
tiles-status-running = Activée, en cours d’exécution
tiles-status-off = Désactivée
tiles-status-consent = Attend votre accord avant de pouvoir s’exécuter
tiles-status-removed = Retirée — restaurez-la pour l’utiliser à nouveau
tiles-status-error = Chargement impossible : { $reason }
tiles-enabled = Activer ou désactiver { $name }
tiles-review = Examiner et autoriser…
tiles-remove = Retirer
tiles-restore = Restaurer
tiles-permissions = Autorisations
tiles-no-permissions = Cette tuile ne demande aucune autorisation.
tiles-log = Journal ({ $count })
tiles-setting-number = Saisissez un nombre supérieur ou égal à 0.

## The consent sheet.

tiles-consent-title = Autoriser { $name } ?
tiles-consent-intro = { $name } ({ $id }, version { $version }) est une tuile de votre dossier des tuiles. Ne l’autorisez que si vous faites confiance à sa provenance.
tiles-consent-adds = Elle ajoute
tiles-consent-command = Une commande : { $title }
tiles-consent-setting = Un réglage : { $description }
tiles-consent-listens = Elle est informée de : { $event }
tiles-consent-asks = Elle demande à
tiles-consent-nothing = Elle n’ajoute rien et ne demande rien.
tiles-consent-allow = Autoriser
tiles-consent-cancel = Pas maintenant

## What a tile is told about, on the consent sheet.

tile-event-app-ready = Le démarrage de { -brand-name }
tile-event-window-focused = Le passage de { -brand-name } au premier plan
tile-event-window-blurred = Votre passage à une autre application
tile-event-user-idle = Votre absence du clavier
tile-event-user-active = Votre retour
tile-event-setting-changed = Les modifications de ses propres réglages
tile-event-curtain-dismissed = La fermeture de son rideau de confidentialité
tile-event-overlay-pointer = Vos clics et glissements sur ses images
tile-event-overlay-layout = Les changements de taille et de position de vos panneaux
tile-event-overlay-hidden = Le masquage de ses images
