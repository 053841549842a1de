# The settings sheet: its pages, one label and description per setting, the labels of the
# settings' choices, and the profiles editor.

## Sheet

settings-title = Configurações
settings-search = Pesquisar configurações
settings-modified-only = Só as modificadas
settings-reset = Restaurar o padrão
settings-no-results = Nenhuma configuração corresponde à sua pesquisa.
settings-issues = Algumas entradas do seu arquivo de configurações foram ignoradas.
settings-file-unread-at = Não foi possível ler o arquivo de configurações (linha { $line }, coluna { $column }). Os últimos valores válidos estão em uso.
settings-file-unread = Não foi possível ler o arquivo de configurações. Os últimos valores válidos estão em uso.
settings-file-open = Abrir configurações
settings-file-dismiss = Dispensar
settings-close = Fechar configurações
settings-invalid = Não salvo: { $reason }
settings-modified = Modificada
settings-category-appearance = Aparência
settings-category-terminal = Terminal
settings-category-profiles = Perfis
settings-category-keyboard = Teclado
settings-category-updates = Atualizações
settings-category-tiles = Peças
settings-category-lock = Bloqueio de tela

## Appearance

setting-appearance-theme-mode-label = Claro ou escuro
setting-appearance-theme-mode-description = Claro, escuro ou igual ao seu sistema operacional. Vale para todos os temas.
setting-appearance-theme-label = Tema
setting-appearance-theme-description = As cores do { -brand-name }. Todo tema tem uma versão clara e uma escura; a configuração Claro ou escuro escolhe qual você vê.
setting-locale-label = Idioma
setting-locale-description = O idioma dos menus e mensagens. Padrão do sistema segue o seu sistema operacional.
setting-appearance-tile-overlays-label = Mostrar sobreposições de peças
setting-appearance-tile-overlays-description = Permite que as peças desenhem pequenas animações sobre os seus painéis, como um bichinho de estimação. Elas nunca capturam o que você digita e não veem o que está no seu terminal.
setting-appearance-tile-sounds-label = Tocar sons das peças
setting-appearance-tile-sounds-description = Permite que as peças toquem sons curtos, como o latido de um bichinho de estimação. Desative para silenciar todas as peças.

## Terminal

setting-terminal-font-family-label = Família da fonte
setting-terminal-font-family-description = Uma lista de fontes CSS, como "Fira Code", monospace. Deixe vazio para usar o padrão, a mesma fonte do VS Code.
setting-terminal-font-family-placeholder = Padrão: { $font } (como no VS Code)
setting-terminal-font-size-label = Tamanho da fonte
setting-terminal-font-size-description = Tamanho do texto no terminal, em pixels (8–32).
setting-terminal-line-height-label = Altura da linha
setting-terminal-line-height-description = Espaço entre as linhas, como múltiplo do tamanho da fonte (1–2).
setting-terminal-cursor-style-label = Formato do cursor
setting-terminal-cursor-style-description = Como o cursor de texto é desenhado.
setting-terminal-cursor-style-bar = Barra
setting-terminal-cursor-style-block = Bloco
setting-terminal-cursor-style-underline = Sublinhado
setting-terminal-cursor-blink-label = Cursor piscando
setting-terminal-cursor-blink-description = Faz o cursor piscar. Fica desligado quando o sistema pede movimento reduzido.
setting-terminal-scrollback-label = Linhas de rolagem
setting-terminal-scrollback-description = Quantas linhas cada painel guarda (1.000–100.000).
setting-terminal-restore-sessions-label = Restaurar sessões
setting-terminal-restore-sessions-description = Reabre suas abas, divisões e a saída recente quando o { -brand-name } inicia. Os shells começam do zero.
setting-terminal-shell-integration-label = Integração com o shell
setting-terminal-shell-integration-description = Permite que o { -brand-name } veja onde começa cada prompt e cada comando, para que os comandos virem blocos. Vale para novos terminais.
setting-blocks-max-output-megabytes-label = Saída máxima por bloco (MB)
setting-blocks-max-output-megabytes-description = Quanto da saída de cada comando é salvo. Além disso, são mantidas a primeira metade e a mais recente.
setting-blocks-highlight-commands-label = Destacar comandos
setting-blocks-highlight-commands-description = Dá a cada prompt e comando uma faixa clara, para que o que você digitou se destaque da saída.
setting-composer-enabled-label = Editor de comandos
setting-composer-enabled-description = Escreva comandos no editor do { -brand-name } abaixo do terminal. Ctrl+Shift+Space o desliga em um painel.
setting-composer-paste-guard-label = Verificar o que é colado antes de inserir
setting-composer-paste-guard-description = Mostra uma prévia do que for colado com várias linhas ou comandos arriscados antes que chegue ao editor de comandos.
setting-composer-hide-while-running-label = Ocultar o editor de comandos enquanto um comando é executado
setting-composer-hide-while-running-description = Abre espaço para o programa enquanto um comando é executado; agentes de IA e programas em tela cheia ganham o espaço na hora. O editor de comandos volta no próximo prompt.
setting-composer-suggestions-label = Sugerir do histórico
setting-composer-suggestions-description = Mostra em cinza o resto de um comando anterior correspondente enquanto você digita. → aceita, ⌥→ (Ctrl+→) aceita uma palavra, Esc oculta.
setting-composer-tab-accepts-suggestion-label = Tab aceita sugestões
setting-composer-tab-accepts-suggestion-description = Quando aparece uma sugestão em cinza, Tab a aceita. Ctrl+Space continua abrindo a lista de preenchimento. Desative para usar Tab só para preenchimento.
setting-composer-shell-history-label = Usar o histórico do meu shell
setting-composer-shell-history-description = Também sugere comandos do arquivo de histórico do seu shell (zsh, bash ou fish). Ele é lido só neste computador, nunca é armazenado nem enviado. Arquivos de histórico podem conter senhas ou tokens digitados na linha de comando.
setting-terminal-confirm-close-label = Confirmar antes de fechar
setting-terminal-confirm-close-description = Pergunta antes de fechar um painel ou aba em que um comando ainda está em execução.
setting-terminal-fold-wakeups-label = Acordar os agentes dos folds
setting-terminal-fold-wakeups-description = Quando um agente de um fold termina a vez dele e há trabalho novo esperando, digita uma linha curta no painel dele pedindo que dê uma olhada. Nunca no painel em que você está digitando.
setting-app-confirm-quit-label = Confirmar antes de sair
setting-app-confirm-quit-description = Pergunta antes de o { -brand-name } ser encerrado ({ $keys }, fechar a janela, Alt+F4). Pressionar o atalho de sair de novo durante a pergunta sai na hora.
setting-app-confirm-quit-description-unbound = Pergunta antes de o { -brand-name } ser encerrado (fechar a janela, Alt+F4). Pressionar o atalho de sair de novo durante a pergunta sai na hora.
setting-app-confirm-quit-always = Sempre
setting-app-confirm-quit-running = Só com comandos em execução
setting-app-confirm-quit-never = Nunca

## Profiles and keyboard

setting-terminal-default-profile-label = Perfil padrão
setting-terminal-default-profile-description = O perfil com que as novas abas começam.
setting-terminal-profiles-label = Perfis
setting-terminal-profiles-description = Formas nomeadas de iniciar um terminal.
setting-keyboard-bindings-label = Atalhos de teclado
setting-keyboard-bindings-description = Seus próprios atalhos para comandos. Altere-os na página Teclado.
profiles-empty = Nenhum perfil ainda. Sem um perfil, as novas abas iniciam o shell padrão do sistema.
profile-add = Adicionar perfil
profile-edit = Editar
profile-remove = Remover
profile-save = Salvar perfil
profile-cancel = Cancelar
profile-name = Nome
profile-shell = Shell
profile-args = Argumentos, um por linha
profile-cwd = Pasta inicial
profile-env = Ambiente, um NAME=value por linha
profile-error-name = Digite um nome.
profile-error-shell = Digite um shell.
profile-error-env = A linha { $line } não está no formato NAME=value.

## Updates

setting-updates-mode-label = Atualizações
setting-updates-mode-description = Como o { -brand-name } se mantém atualizado. Automático instala as atualizações discretamente, e a nova versão começa na próxima vez que você abrir o { -brand-name }. Terminais em execução nunca são reiniciados.
setting-updates-mode-automatic = Automático
setting-updates-mode-notify = Avisar-me
setting-updates-mode-off = Desligado
setting-updates-channel-label = Canal de atualização
setting-updates-channel-description = Estável recebe versões testadas. Beta recebe novidades mais cedo e pode ter algumas arestas.
setting-updates-channel-stable = Estável
setting-updates-channel-beta = Beta
