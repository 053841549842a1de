# The activity drawer: the newest audit events, the check of their hash chain and the export of
# the log to a JSON Lines file.

activity-title = Activité
activity-close = Fermer l’activité
activity-empty = Aucune activité pour l’instant.
activity-verify = Vérifier l’intégrité
activity-verified =
    { $count ->
        [one] Chaîne intacte · { $count } événement
       *[other] Chaîne intacte · { $count } événements
    }
activity-broken = Chaîne rompue à l’événement { $seq }
activity-verify-failed = Impossible de vérifier la chaîne : { $reason }
activity-preview-note = Aperçu dans le navigateur : les événements sont gardés en mémoire uniquement et ne sont pas chaînés par hachage.

actor-user = Vous
actor-system = { -brand-name }
actor-tile = Tuile
actor-agent = Agent

activity-export = Exporter…
activity-export-busy = Exportation…
activity-exported =
    { $count ->
        [one] { $count } événement enregistré dans { $name }
       *[other] { $count } événements enregistrés dans { $name }
    }
activity-exported-broken = Enregistré dans { $name }, mais la chaîne est rompue à l’événement { $seq }
activity-export-failed = Échec de l’exportation : { $reason }
