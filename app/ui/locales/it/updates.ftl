# Updates and the memory-tool installation notice.

## The first-run question of how updates arrive

update-onboarding-title = Mantenere { -brand-name } aggiornato?
update-onboarding-body = Gli aggiornamenti portano correzioni e patch di sicurezza. Scegli come arrivano.
update-onboarding-recommended = consigliato
update-onboarding-automatic-detail = Si installa silenziosamente in background. La nuova versione parte la prossima volta che apri { -brand-name }; niente di ciò che è in esecuzione viene interrotto.
update-onboarding-notify-detail = Ti avvisa quando è disponibile un aggiornamento, e scegli tu quando installarlo.
update-onboarding-off-detail = Non controlla mai. Puoi comunque controllare dalla tavolozza dei comandi.
update-onboarding-later = Puoi cambiarlo in qualsiasi momento in Impostazioni → Aggiornamenti.
update-onboarding-continue = Continua

## The update item of the status bar

update-available = Aggiornamento { $version } disponibile
update-install-now = Installa
update-installed = L’aggiornamento { $version } è pronto e parte la prossima volta che apri { -brand-name }
update-ready-on-quit = L’aggiornamento { $version } si installa quando esci
update-updated = Aggiornato alla versione { $version }
update-rolled-back = La versione { $version } non si è avviata correttamente, quindi è stata ripristinata la versione precedente
update-failed = Impossibile cercare aggiornamenti
update-failed-download = Impossibile scaricare l’aggiornamento
update-failed-install = Impossibile installare l’aggiornamento
update-dismiss = Ignora

## The update card

update-card-available-title = { -brand-name } { $version } è disponibile
update-card-available-body = Installarlo ora? Entra in funzione dopo un riavvio.
update-card-ready-title = { -brand-name } { $version } è pronto
update-card-ready-body = Riavvia per iniziare a usarlo. I comandi in esecuzione vengono elencati prima di chiudere qualsiasi cosa.
update-card-restart = Riavvia ora
update-card-later = Più tardi

## The memory-tools notice

memory-tools-installed-title = Strumenti di memoria installati
memory-tools-updated-title = Strumenti di memoria aggiornati
memory-tools-failed-title = Impossibile aggiornare gli strumenti di memoria
memory-tools-done-body = Ora gli agenti hanno la memoria condivisa e gli strumenti dei fold di questa versione. Riavvia le sessioni degli agenti già in esecuzione.
memory-tools-failed-body = Gli agenti potrebbero perdere la memoria condivisa e i fold finché il problema non è risolto: { $reason }. Copia bin/quorvane-memory dalla cartella di installazione in ~/.local/bin per installarli a mano.
memory-tools-ok = OK
