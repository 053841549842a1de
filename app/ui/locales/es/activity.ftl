# The activity drawer: the newest audit events, the check of their hash chain and the export of
# the log to a JSON Lines file.

activity-title = Actividad
activity-close = Cerrar actividad
activity-empty = Todavía no hay actividad.
activity-verify = Verificar integridad
activity-verified =
    { $count ->
        [one] Cadena intacta · { $count } evento
       *[other] Cadena intacta · { $count } eventos
    }
activity-broken = Cadena rota en el evento { $seq }
activity-verify-failed = No se pudo verificar la cadena: { $reason }
activity-preview-note = Vista previa en el navegador: los eventos solo se guardan en memoria y no se encadenan con hash.

actor-user = Tú
actor-system = { -brand-name }
actor-tile = Tesela
actor-agent = Agente

activity-export = Exportar…
activity-export-busy = Exportando…
activity-exported =
    { $count ->
        [one] Se guardó { $count } evento en { $name }
       *[other] Se guardaron { $count } eventos en { $name }
    }
activity-exported-broken = Guardado en { $name }, pero la cadena está rota en el evento { $seq }
activity-export-failed = Error al exportar: { $reason }
