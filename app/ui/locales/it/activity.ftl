# The activity drawer: the newest audit events, the check of their hash chain and the export of
# the log to a JSON Lines file.

activity-title = Attività
activity-close = Chiudi attività
activity-empty = Ancora nessuna attività.
activity-verify = Verifica integrità
activity-verified =
    { $count ->
        [one] Catena intatta · { $count } evento
       *[other] Catena intatta · { $count } eventi
    }
activity-broken = Catena interrotta all’evento { $seq }
activity-verify-failed = Impossibile verificare la catena: { $reason }
activity-preview-note = Anteprima nel browser: gli eventi restano solo in memoria e non sono concatenati con hash.

actor-user = Tu
actor-system = { -brand-name }
actor-tile = Tessera
actor-agent = Agente

activity-export = Esporta…
activity-export-busy = Esportazione…
activity-exported =
    { $count ->
        [one] { $count } evento salvato in { $name }
       *[other] { $count } eventi salvati in { $name }
    }
activity-exported-broken = Salvato in { $name }, ma la catena è interrotta all’evento { $seq }
activity-export-failed = Esportazione non riuscita: { $reason }
