# Command blocks drawn over each terminal pane: their status, bar and actions, the banner shown
# when a shell sends no shell-integration marks, and the searchable history panel.

## Block bar

block-status-running = Em execução
block-status-ok = Concluído
block-status-failed = Falhou com o código de saída { $code }
block-status-interrupted = Interrompido
block-status-interactive = Programa interativo
block-select = Selecionar o bloco de { $command }
block-branch = Branch do Git { $branch }
block-copy-output = Copiar saída
block-copy-command = Copiar comando
block-rerun = Executar novamente
block-rerun-refused = Não foi possível executar de novo
block-bookmark = Adicionar marcador
block-unbookmark = Remover marcador
block-rename = Renomear
block-rename-field = Nome deste bloco
block-toolbar-label = Bloco { $command }
block-label-title = { $label }: { $command }
block-command-unknown = Comando desconhecido
block-output-omitted = [… { $size } { $unit } de saída não guardados …]

## Banner

blocks-unavailable = Este shell não envia marcas de integração, então seus comandos não aparecem como blocos.
blocks-learn-more = Saiba mais
blocks-dismiss = Dispensar

## History panel

history-title = Histórico de comandos
history-search = Pesquisar no histórico de comandos
history-count =
    { $count ->
        [one] { $count } comando
       *[other] { $count } comandos
    }
history-empty = Nenhum comando corresponde.
history-tag-here = esta pasta
history-tag-shell = histórico do shell
history-hint = Enter ou Tab insere, { $run } executa, Escape fecha.
