# The shell: title bar, welcome, help, status bar, terminal, tabs and panes, settings,
# commands and palette, keyboard shortcuts, close confirmation, sidebar and the app menu.

-brand-name = Quorvane

## Title bar and language

logo-alt = Logotipo do { -brand-name }
app-tagline = Seu terminal, peça por peça.
theme-mode-label = Claro ou escuro
theme-system = Sistema
theme-light = Claro
theme-dark = Escuro
language-label = Idioma
language-system = Padrão do sistema
activity-open = Atividade
help-open = Ajuda
settings-open = Configurações

## Welcome

welcome-eyebrow = Seu terminal
welcome-title = Boas-vindas ao { -brand-name }
welcome-body = Nenhum terminal está aberto. Abra um: seu shell de login, abas e painéis divididos estão prontos.
tile-theme-title = Aparência
tile-theme-body = Claro, escuro ou igual ao seu sistema. Troque pela barra de título.
tile-language-title = Idiomas
tile-language-body = { $count } idiomas, incluindo o árabe, escrito da direita para a esquerda.
tile-activity-title = Registro de atividades
tile-activity-body = Cada ação é registrada em uma cadeia de hash que você pode verificar a qualquer momento.

## Help

help-close = Fechar ajuda
help-english-only = Por enquanto, este artigo só está disponível em inglês.

## Status bar and crash screen

status-core-native = Núcleo conectado
status-core-preview = Prévia no navegador
status-schema = Esquema v{ $version }
status-version = Versão { $version }
app-crash-title = Algo deu errado
app-crash-body = O Quorvane encontrou um erro ao desenhar a janela. Seus shells continuam em execução; ao recarregar, eles voltam. Copiar os detalhes nos ajuda a corrigir o problema.
app-crash-copy = Copiar detalhes
app-crash-reload = Recarregar janela

## Terminal

terminal-new = Novo terminal
terminal-label = Terminal
terminal-preview-banner = Prévia no navegador: um shell simulado. Experimente echo, true, false ou exit; shells de verdade rodam no aplicativo para desktop.
terminal-failed = Não foi possível iniciar o shell: { $reason }
terminal-ended = O shell foi encerrado.
terminal-exited = O shell saiu com o código { $code }.
terminal-restart = Reiniciar
terminal-close = Fechar painel
restored-divider = Restaurado de { $time }
restored-hint = Este painel mostra a saída da última sessão. Pressione Enter ou inicie-o para executar o programa de novo.
restored-start = Iniciar
find-label = Localizar no terminal
find-placeholder = Localizar
find-match-case = Diferenciar maiúsculas e minúsculas
find-whole-word = Palavra inteira
find-regex = Expressão regular
find-previous = Resultado anterior
find-next = Próximo resultado
find-close = Fechar busca
find-results = { $current } de { $total }
find-none = Nenhum resultado
find-invalid = Expressão regular inválida

## Composer

composer-label = Entrada de comandos
composer-placeholder = Digite um comando · Enter executa · Shift+Enter adiciona uma linha · Tab completa
composer-running = Em execução · as teclas vão para o programa
completion-kind-command = Comando
completion-kind-subcommand = Subcomando
completion-kind-option = Opção
completion-kind-value = Valor
completion-kind-file = Arquivo
completion-kind-folder = Pasta
completion-kind-history = Do histórico
paste-guard-title = Revise o que vai colar · linhas: { $count }
paste-guard-paste = Colar
paste-guard-cancel = Cancelar
attach-list-label =
    { $count ->
        [one] { $count } arquivo anexado
       *[other] { $count } arquivos anexados
    }
attach-open = Abrir “{ $name }” no visualizador
attach-remove = Remover “{ $name }”

## Document viewer

viewer-title = Visualizador de documentos
viewer-empty = Nenhum documento aberto. Clique no caminho de um arquivo em um terminal, solte um arquivo aqui ou abra um.
viewer-open-file = Abrir arquivo…
viewer-hide = Ocultar visualizador
viewer-error = Não foi possível ler o documento: { $reason }
viewer-loading = Carregando…
viewer-unsupported = Este tipo de arquivo não pode ser mostrado aqui.
viewer-too-large = Este arquivo é grande demais para ser mostrado.
viewer-mode = Visualização de Markdown
viewer-mode-preview = Prévia
viewer-mode-raw = Bruto
viewer-format = Formato do texto
viewer-format-wrap = Quebrar linhas
viewer-format-line-numbers = Números de linha
viewer-format-readable = Largura de leitura
viewer-format-size = Tamanho do texto
viewer-format-smaller = Texto menor
viewer-format-larger = Texto maior
viewer-format-reset = { $size } px, restaurar o padrão
viewer-tabs = Documentos abertos
viewer-tab-close = Fechar { $name }
viewer-resize = Redimensionar visualizador
viewer-remote-image = Imagem remota não carregada
viewer-image-missing = Imagem não encontrada

## Tabs and panes

tabs-label = Abas do terminal
tab-new = Nova aba
tab-close = Fechar aba
tab-new-with = Nova aba com um perfil
tab-rename-label = Novo nome para a aba “{ $name }”
tab-rename-hint = Clique duas vezes para renomear
pane-split-right = Dividir à direita
pane-split-down = Dividir para baixo
pane-zoom = Ampliar painel
pane-unzoom = Restaurar painel
pane-resize = Redimensionar painéis
pane-divider-hint = Arraste para redimensionar. Clique duas vezes para deixar estes painéis do mesmo tamanho.
pane-close = Fechar painel
stack-label = Abas neste painel
stack-new = Nova aba neste painel
stack-close = Fechar “{ $name }”
attach-files = Anexar arquivos
profile-default-system = Shell padrão do sistema
pane-placeholder = O terminal começa aqui.
block-duration-ms = { $ms } ms
block-duration-s = { $s } s
block-duration-m = { $m } min { $s } s
block-duration-h = { $h } h { $m } min

## Settings

setting-appearance-theme-mosaic = Mosaico
setting-appearance-theme-paper = Papel
setting-appearance-theme-deep-sea = Mar profundo
setting-appearance-theme-ember = Brasa
setting-appearance-theme-orchid = Orquídea

## Commands, palette, keyboard shortcuts and close confirmation

cmd-category-tabs = Abas
cmd-category-panes = Painéis
cmd-category-terminal = Terminal
cmd-category-app = Aplicativo
cmd-tab-new = Nova aba
cmd-tab-close = Fechar aba
cmd-tab-reopen = Reabrir aba fechada
cmd-tab-next = Próxima aba
cmd-tab-prev = Aba anterior
cmd-tab-move-left = Mover aba para a esquerda
cmd-tab-move-right = Mover aba para a direita
cmd-tab-rename = Renomear aba
cmd-tab-goto = Ir para a aba { $n }
cmd-pane-split-right = Dividir painel à direita
cmd-pane-split-down = Dividir painel para baixo
cmd-pane-close = Fechar painel
cmd-pane-next = Próximo painel
cmd-pane-prev = Painel anterior
cmd-pane-focus-left = Focar o painel à esquerda
cmd-pane-focus-right = Focar o painel à direita
cmd-pane-focus-up = Focar o painel acima
cmd-pane-focus-down = Focar o painel abaixo
cmd-pane-resize-left = Mover a borda do painel para a esquerda
cmd-pane-resize-right = Mover a borda do painel para a direita
cmd-pane-resize-up = Mover a borda do painel para cima
cmd-pane-resize-down = Mover a borda do painel para baixo
cmd-pane-swap-left = Trocar com o painel à esquerda
cmd-pane-swap-right = Trocar com o painel à direita
cmd-pane-swap-up = Trocar com o painel acima
cmd-pane-swap-down = Trocar com o painel abaixo
cmd-pane-zoom = Ampliar ou restaurar painel
cmd-pane-even = Igualar painéis
cmd-find-open = Localizar no painel
cmd-block-prev = Bloco anterior
cmd-block-next = Próximo bloco
cmd-palette-open = Paleta de comandos
cmd-settings-open = Configurações
cmd-keyboard-open = Atalhos de teclado
cmd-theme-choose = Escolher tema…
cmd-theme-next = Próximo tema
cmd-app-quit = Sair do Quorvane
cmd-titlebar-toggle = Mostrar ou ocultar a barra de título
cmd-activity-toggle = Mostrar ou ocultar a atividade
cmd-help-open = Ajuda
cmd-pane-rename = Renomear painel
cmd-pane-stack-new = Nova aba no painel
cmd-pane-stack-next = Próxima aba no painel
cmd-pane-stack-prev = Aba anterior no painel
cmd-pane-unstack = Mover para um painel próprio
cmd-pane-attach = Anexar arquivos…
cmd-attachments-open-folder = Abrir a pasta de anexos
cmd-viewer-toggle = Mostrar ou ocultar o visualizador de documentos
cmd-viewer-open-file = Abrir arquivo no visualizador
cmd-viewer-toggle-mode = Alternar Prévia / Bruto
cmd-viewer-toggle-wrap = Quebrar linhas no visualizador
cmd-sidebar-toggle = Mostrar ou ocultar a barra lateral
cmd-sidebar-focus = Focar a barra lateral
cmd-app-check-updates = Verificar atualizações
palette-title = Paleta de comandos
palette-placeholder = Digite um comando
palette-no-results = Nenhum comando correspondente
palette-edit-shortcuts = Editar atalhos
keys-search = Pesquisar atalhos
keys-reset-all = Redefinir tudo
keys-confirm-title = Atribuir atalho
keys-conflict = { $chord } é usado por “{ $command }”. Atribuí-lo aqui o remove de lá.
keys-shell-warning = { $chord } normalmente vai para o shell ou para o programa em execução. Atribuí-lo aqui tira esse atalho deles.
keys-assign-anyway = Atribuir mesmo assim
keys-cancel = Cancelar
keys-remove = Remover { $chord } de “{ $command }”
keys-none = Nenhum atalho
keys-add-for = Adicionar um atalho para “{ $command }”
keys-recording = Pressione as teclas… (Esc cancela)
keys-add = Adicionar
keys-reset = Redefinir
close-tab-title = Fechar esta aba?
close-pane-title = Fechar este painel?
close-running =
    { $count ->
        [one] Este comando ainda está em execução e será interrompido:
       *[other] Estes { $count } comandos ainda estão em execução e serão interrompidos:
    }
close-unknown-command = Um programa em execução
close-more = …e mais { $count }
close-cancel = Cancelar
close-tab-confirm = Fechar aba
close-pane-confirm = Fechar painel
quit-title = Sair do Quorvane?
quit-running =
    { $count ->
        [one] Este comando ainda está em execução e será interrompido:
       *[other] Estes { $count } comandos ainda estão em execução e serão interrompidos:
    }
quit-idle = Nada está em execução agora.
quit-only-running = Não perguntar de novo, a menos que algo esteja em execução
quit-cancel = Cancelar
quit-confirm = Sair
blocks-held =
    { $count ->
        [one] 1 comando aguarda espaço em disco
       *[other] { $count } comandos aguardam espaço em disco
    }
blocks-held-written = Os comandos que aguardavam espaço em disco foram registrados.
quit-held =
    { $count ->
        [one] 1 comando ainda aguarda espaço em disco para ser registrado; sair agora perde o registro dele.
       *[other] { $count } comandos ainda aguardam espaço em disco para serem registrados; sair agora perde os registros deles.
    }

## Sidebar

sidebar-label = Sessões e agentes
sidebar-title = Sessões
sidebar-hide = Ocultar barra lateral
sidebar-sessions-empty = Nenhuma sessão aberta.
sidebar-group-agents =
    { $count ->
        [one] { $count } agente
       *[other] { $count } agentes
    }
sidebar-group-panes =
    { $count ->
        [one] { $count } painel
       *[other] { $count } painéis
    }
sidebar-resize = Redimensionar barra lateral
sidebar-attention-count =
    { $count ->
        [one] { $count } precisa de você
       *[other] { $count } precisam de você
    }
sidebar-status-attention = Precisa da sua atenção
sidebar-status-working = Trabalhando
sidebar-status-waiting = Aguardando
sidebar-status-idle = Ocioso
sidebar-status-starting = Iniciando
sidebar-status-failed = Falha ao iniciar
sidebar-status-ended = Encerrado
sidebar-status-exited = Saiu com o código { $code }
sidebar-unknown-command = Um programa em execução
sidebar-rename = Renomear “{ $name }”
sidebar-rename-label = Novo nome para “{ $name }”
sidebar-close = Fechar “{ $name }”
sidebar-fold-chip = Fold
sidebar-open-fold = Abrir o fold { $name }
sidebar-open-fold-hint = Abrir este fold ao lado dos painéis ({ $keys }, ou clique duas vezes no cabeçalho)
sidebar-open-fold-hint-unbound = Abrir este fold ao lado dos painéis (também com um clique duplo no cabeçalho)

## App menu

menu-app = Quorvane
menu-file = Arquivo
menu-edit = Editar
menu-view = Visualizar
menu-window = Janela
menu-focus-pane = Focar painel
menu-resize-pane = Redimensionar painel
menu-swap-pane = Trocar painel
menu-go-to-tab = Ir para a aba
menu-about = Sobre o Quorvane
menu-services = Serviços
menu-hide = Ocultar o Quorvane
menu-hide-others = Ocultar os outros
menu-show-all = Mostrar tudo
menu-quit = Sair do Quorvane
menu-undo = Desfazer
menu-redo = Refazer
menu-cut = Recortar
menu-copy = Copiar
menu-paste = Colar
menu-select-all = Selecionar tudo
menu-fullscreen = Ativar/desativar tela cheia
menu-minimize = Minimizar
menu-zoom = Zoom
menu-bring-all-to-front = Trazer tudo para a frente
