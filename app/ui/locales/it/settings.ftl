# The settings sheet: its pages, one label and description per setting, the labels of the
# settings' choices, and the profiles editor.

## Sheet

settings-title = Impostazioni
settings-search = Cerca nelle impostazioni
settings-modified-only = Solo modificate
settings-reset = Ripristina predefinito
settings-no-results = Nessuna impostazione corrisponde alla ricerca.
settings-issues = Alcune voci del file delle impostazioni sono state ignorate.
settings-file-unread-at = Impossibile leggere il file delle impostazioni (riga { $line }, colonna { $column }). Sono in uso gli ultimi valori validi.
settings-file-unread = Impossibile leggere il file delle impostazioni. Sono in uso gli ultimi valori validi.
settings-file-open = Apri impostazioni
settings-file-dismiss = Chiudi
settings-close = Chiudi impostazioni
settings-invalid = Non salvato: { $reason }
settings-modified = Modificata
settings-category-appearance = Aspetto
settings-category-terminal = Terminale
settings-category-profiles = Profili
settings-category-keyboard = Tastiera
settings-category-updates = Aggiornamenti
settings-category-tiles = Tessere
settings-category-lock = Blocco schermo

## Appearance

setting-appearance-theme-mode-label = Chiaro o scuro
setting-appearance-theme-mode-description = Chiaro, scuro o come il tuo sistema operativo. Vale per ogni tema.
setting-appearance-theme-label = Tema
setting-appearance-theme-description = I colori di { -brand-name }. Ogni tema ha un aspetto chiaro e uno scuro; l’impostazione Chiaro o scuro sceglie quale vedi.
setting-locale-label = Lingua
setting-locale-description = La lingua di menu e messaggi. Predefinita di sistema segue il tuo sistema operativo.
setting-appearance-tile-overlays-label = Mostra sovrapposizioni delle tessere
setting-appearance-tile-overlays-description = Permette alle tessere di disegnare piccole animazioni sopra i riquadri, come un animaletto da scrivania. Non intercettano mai ciò che scrivi e non vedono cosa c’è nel terminale.
setting-appearance-tile-sounds-label = Riproduci suoni delle tessere
setting-appearance-tile-sounds-description = Permette alle tessere di riprodurre brevi suoni, come l’abbaiare di un animaletto da scrivania. Disattiva per silenziare tutte le tessere.

## Terminal

setting-terminal-font-family-label = Famiglia di caratteri
setting-terminal-font-family-description = Un elenco di font CSS, ad esempio "Fira Code", monospace. Lascia vuoto per il predefinito, lo stesso font usato da VS Code.
setting-terminal-font-family-placeholder = Predefinito: { $font } (come in VS Code)
setting-terminal-font-size-label = Dimensione carattere
setting-terminal-font-size-description = Dimensione del testo nel terminale, in pixel (8–32).
setting-terminal-line-height-label = Altezza riga
setting-terminal-line-height-description = Spazio tra le righe, come multiplo della dimensione del carattere (1–2).
setting-terminal-cursor-style-label = Forma del cursore
setting-terminal-cursor-style-description = Come viene disegnato il cursore di testo.
setting-terminal-cursor-style-bar = Barra
setting-terminal-cursor-style-block = Blocco
setting-terminal-cursor-style-underline = Sottolineato
setting-terminal-cursor-blink-label = Cursore lampeggiante
setting-terminal-cursor-blink-description = Fa lampeggiare il cursore. Disattivato quando il sistema chiede di ridurre il movimento.
setting-terminal-scrollback-label = Righe di scorrimento
setting-terminal-scrollback-description = Quante righe conserva ogni riquadro (1.000–100.000).
setting-terminal-restore-sessions-label = Ripristina sessioni
setting-terminal-restore-sessions-description = Riapre schede, divisioni e output recente all’avvio di { -brand-name }. Le shell ripartono da zero.
setting-terminal-shell-integration-label = Integrazione con la shell
setting-terminal-shell-integration-description = Permette a { -brand-name } di vedere dove iniziano ogni prompt e ogni comando, così i comandi diventano blocchi. Vale per i nuovi terminali.
setting-blocks-max-output-megabytes-label = Output massimo per blocco (MB)
setting-blocks-max-output-megabytes-description = Quanto output di ogni comando viene salvato. Oltre questo limite si conservano la prima metà e la più recente.
setting-blocks-highlight-commands-label = Evidenzia i comandi
setting-blocks-highlight-commands-description = Dà a ogni prompt e comando una fascia leggera, così ciò che hai scritto si distingue dall’output.
setting-composer-enabled-label = Editor dei comandi
setting-composer-enabled-description = Scrivi i comandi nell’editor di { -brand-name } sotto il terminale. Ctrl+Shift+Space lo disattiva per un riquadro.
setting-composer-paste-guard-label = Controlla ciò che incolli prima di inserirlo
setting-composer-paste-guard-description = Mostra un’anteprima di ciò che incolli su più righe o con comandi rischiosi prima che arrivi all’editor dei comandi.
setting-composer-hide-while-running-label = Nascondi l’editor dei comandi durante l’esecuzione di un comando
setting-composer-hide-while-running-description = Fa spazio al programma mentre un comando è in esecuzione; gli agenti IA e i programmi a tutto schermo ottengono subito lo spazio. L’editor dei comandi torna al prompt successivo.
setting-composer-suggestions-label = Suggerisci dalla cronologia
setting-composer-suggestions-description = Mostra in grigio il resto di un comando precedente corrispondente mentre scrivi. → lo accetta, ⌥→ (Ctrl+→) una parola, Esc lo nasconde.
setting-composer-tab-accepts-suggestion-label = Tab accetta i suggerimenti
setting-composer-tab-accepts-suggestion-description = Quando compare un suggerimento grigio, Tab lo accetta. Ctrl+Space apre comunque l’elenco di completamento. Disattiva per usare Tab solo per il completamento.
setting-composer-shell-history-label = Usa la cronologia della mia shell
setting-composer-shell-history-description = Suggerisce anche comandi dal file di cronologia della tua shell (zsh, bash o fish). Viene letto solo su questo computer, mai salvato o inviato altrove. I file di cronologia possono contenere password o token digitati sulla riga di comando.
setting-terminal-confirm-close-label = Conferma prima di chiudere
setting-terminal-confirm-close-description = Chiede conferma prima di chiudere un riquadro o una scheda in cui un comando è ancora in esecuzione.
setting-terminal-fold-wakeups-label = Risveglia gli agenti dei fold
setting-terminal-fold-wakeups-description = Quando un agente di un fold finisce il suo turno e c’è nuovo lavoro che lo aspetta, scrive una breve riga nel suo riquadro per dirgli di dare un’occhiata. Mai nel riquadro in cui stai scrivendo.
setting-app-confirm-quit-label = Conferma prima di uscire
setting-app-confirm-quit-description = Chiede conferma prima che { -brand-name } si chiuda ({ $keys }, chiusura della finestra, Alt+F4). Premere di nuovo la scorciatoia di uscita durante la richiesta esce subito.
setting-app-confirm-quit-description-unbound = Chiede conferma prima che { -brand-name } si chiuda (chiusura della finestra, Alt+F4). Premere di nuovo la scorciatoia di uscita durante la richiesta esce subito.
setting-app-confirm-quit-always = Sempre
setting-app-confirm-quit-running = Solo con comandi in esecuzione
setting-app-confirm-quit-never = Mai

## Profiles and keyboard

setting-terminal-default-profile-label = Profilo predefinito
setting-terminal-default-profile-description = Il profilo con cui si aprono le nuove schede.
setting-terminal-profiles-label = Profili
setting-terminal-profiles-description = Modi con un nome per avviare un terminale.
setting-keyboard-bindings-label = Scorciatoie da tastiera
setting-keyboard-bindings-description = Le tue scorciatoie per i comandi. Modificale nella pagina Tastiera.
profiles-empty = Ancora nessun profilo. Senza profili, le nuove schede avviano la shell predefinita del sistema.
profile-add = Aggiungi profilo
profile-edit = Modifica
profile-remove = Rimuovi
profile-save = Salva profilo
profile-cancel = Annulla
profile-name = Nome
profile-shell = Shell
profile-args = Argomenti, uno per riga
profile-cwd = Cartella iniziale
profile-env = Ambiente, un NAME=value per riga
profile-error-name = Inserisci un nome.
profile-error-shell = Inserisci una shell.
profile-error-env = La riga { $line } non è nella forma NAME=value.

## Updates

setting-updates-mode-label = Aggiornamenti
setting-updates-mode-description = Come { -brand-name } resta aggiornato. Automatico installa gli aggiornamenti in silenzio, e la nuova versione parte la prossima volta che apri { -brand-name }. I terminali in esecuzione non vengono mai riavviati.
setting-updates-mode-automatic = Automatico
setting-updates-mode-notify = Avvisami
setting-updates-mode-off = Disattivato
setting-updates-channel-label = Canale di aggiornamento
setting-updates-channel-description = Stabile riceve versioni collaudate. Beta riceve le novità prima e può avere qualche imperfezione.
setting-updates-channel-stable = Stabile
setting-updates-channel-beta = Beta
