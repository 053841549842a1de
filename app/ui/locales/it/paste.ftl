# The composer’s paste guard.

paste-guard-join = Unisci in una riga
paste-guard-wrapped = Sembra un comando spezzato su più righe, come gli agenti IA mostrano i comandi lunghi. Uniscilo per eseguirlo come un unico comando.
paste-joined-note = Unito in una riga · righe: { $count }
paste-joined-keep = Mantieni le righe
paste-joined-dismiss = Chiudi
paste-risk-rm-root = Elimina file a partire dalla radice o dalla cartella home.
paste-risk-pipe-to-shell = Esegue uno script scaricato da internet.
paste-risk-sudo = Viene eseguito con i privilegi di amministratore (sudo).
paste-risk-disk-write = Scrive direttamente su un disco o lo formatta.
paste-risk-chmod-root = Cambia i permessi di tutti i file del sistema.
paste-risk-fork-bomb = Avvia processi finché il computer non risponde più.
paste-risk-hidden-chars = Contiene caratteri invisibili che possono nascondere ciò che viene davvero eseguito.
