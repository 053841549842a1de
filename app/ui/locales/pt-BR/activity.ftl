# The activity drawer: the newest audit events, the check of their hash chain and the export of
# the log to a JSON Lines file.

activity-title = Atividade
activity-close = Fechar atividade
activity-empty = Nenhuma atividade ainda.
activity-verify = Verificar integridade
activity-verified =
    { $count ->
        [one] Cadeia intacta · { $count } evento
       *[other] Cadeia intacta · { $count } eventos
    }
activity-broken = Cadeia quebrada no evento { $seq }
activity-verify-failed = Não foi possível verificar a cadeia: { $reason }
activity-preview-note = Prévia no navegador: os eventos ficam só na memória e não são encadeados por hash.

actor-user = Você
actor-system = { -brand-name }
actor-tile = Peça
actor-agent = Agente

activity-export = Exportar…
activity-export-busy = Exportando…
activity-exported =
    { $count ->
        [one] { $count } evento salvo em { $name }
       *[other] { $count } eventos salvos em { $name }
    }
activity-exported-broken = Salvo em { $name }, mas a cadeia está quebrada no evento { $seq }
activity-export-failed = Falha ao exportar: { $reason }
