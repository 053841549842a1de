# Reloading and restarting the app, and the restart question.

cmd-app-reload = Recharger Quorvane
cmd-app-restart = Redémarrer Quorvane
restart-title = Redémarrer Quorvane ?
restart-running =
    { $count ->
        [one] Cette commande est toujours en cours et sera arrêtée :
       *[other] Ces { $count } commandes sont toujours en cours et seront arrêtées :
    }
restart-idle = Vos onglets, divisions et sorties récentes reviennent après le redémarrage.
restart-confirm = Redémarrer
restart-keep-hint = Pour qu’elles continuent de tourner, utilisez plutôt Recharger Quorvane.
