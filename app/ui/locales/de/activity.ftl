# The activity drawer: the newest audit events, the check of their hash chain and the export of
# the log to a JSON Lines file.

activity-title = Aktivität
activity-close = Aktivität schließen
activity-empty = Noch keine Aktivität.
activity-verify = Integrität prüfen
activity-verified =
    { $count ->
        [one] Kette intakt · { $count } Ereignis
       *[other] Kette intakt · { $count } Ereignisse
    }
activity-broken = Kette unterbrochen bei Ereignis { $seq }
activity-verify-failed = Die Kette konnte nicht geprüft werden: { $reason }
activity-preview-note = Browser-Vorschau: Ereignisse werden nur im Arbeitsspeicher gehalten und nicht in einer Hash-Kette verknüpft.

actor-user = Sie
actor-system = { -brand-name }
actor-tile = Kachel
actor-agent = Agent

activity-export = Exportieren…
activity-export-busy = Wird exportiert…
activity-exported =
    { $count ->
        [one] { $count } Ereignis in { $name } gespeichert
       *[other] { $count } Ereignisse in { $name } gespeichert
    }
activity-exported-broken = In { $name } gespeichert, aber die Kette ist bei Ereignis { $seq } unterbrochen
activity-export-failed = Export fehlgeschlagen: { $reason }
