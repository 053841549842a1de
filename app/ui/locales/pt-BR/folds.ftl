# Folds: several agents working on one goal in one repository.

cmd-fold-new = Fold: Novo fold…
cmd-fold-panel = Fold: Mostrar ou ocultar folds
cmd-fold-list = Fold: Mostrar todos os folds

## The fold panel and the fold notices

fold-panel-title = Folds
fold-panel-new = Novo fold
fold-panel-close = Fechar folds
fold-panel-empty = Nenhum fold ainda. Comece um com Novo fold.
fold-state-draft = Plano não aprovado
fold-state-active = Ativo
fold-state-done = Concluído
fold-state-archived = Encerrado
fold-view-progress = { $merged } de { $total } tarefas mescladas
fold-list-waiting =
    { $count ->
        [one] { $count } precisa de você
       *[other] { $count } precisam de você
    }
fold-list-open = Abrir { $fold }
fold-list-open-button = Abrir
fold-list-ended = Encerrados ({ $count })
fold-notices = Avisos dos folds
fold-notice-plan = Fold “{ $fold }”: o plano está pronto para sua aprovação.
fold-notice-question = Fold “{ $fold }”: { $member } tem uma pergunta sobre a tarefa { $seq }.
fold-notice-review = Fold “{ $fold }”: a tarefa { $seq } está pronta para mesclar.
fold-notice-finish = O fold “{ $fold }” está concluído: traga o trabalho dele para a sua pasta.
fold-notice-review-button = Revisar
fold-notice-dismiss = Dispensar

## The fold view: header, plan and callout

fold-new-loading = Procurando o repositório…
fold-view-close = Fechar fold
fold-view-dock = Encaixar ao lado dos painéis
fold-view-page = Mostrar como página
fold-view-resize = Redimensionar a visão do fold
fold-view-all = Todos os folds
fold-view-all-hint = Mostrar todos os folds, inclusive os encerrados
fold-view-progress-label = Tarefas mescladas
fold-view-tasks = Tarefas
fold-autopilot-ask = Perguntar
fold-autopilot-hands-off = Sem intervenção
fold-autopilot-full = Total
fold-autopilot-ask-what = Os agentes perguntam antes de cada ação que precisa de aprovação.
fold-autopilot-hands-off-what = Os agentes editam arquivos e executam comandos comuns nas suas worktrees sem perguntar.
fold-autopilot-full-what = Os agentes executam qualquer comando sem perguntar, inclusive os que vão além das suas worktrees.
fold-autopilot-chip = Piloto automático: { $level }
fold-autopilot-chip-installs = instalações permitidas
fold-panel-started-from = Iniciado a partir de { $branch }
fold-panel-plan = Plano
fold-panel-no-plan = Ainda não há plano. O líder o escreve quando começa.
fold-callout-title = Todas as tarefas foram mescladas
fold-callout-body = O trabalho combinado está na branch de integração do fold. Traga-o para { $base } na sua pasta ou experimente antes.
fold-callout-in-title = O trabalho está na sua pasta
fold-callout-in-body = Ele foi mesclado em { $base }. Experimente a partir da sua pasta.
fold-action-try = Experimentar
fold-action-try-first = Experimentar antes
fold-action-approve-plan = Aprovar plano
fold-action-bring-in = Trazer para { $base }
fold-action-end = Encerrar fold
fold-end-title = Encerrar este fold?
fold-end-body = Os agentes deixam de receber trabalho dele e ele vai para os folds encerrados.
fold-end-unmerged =
    { $count ->
        [one] { $count } tarefa ainda não foi mesclada: o trabalho dela fica na branch do seu agente.
       *[other] { $count } tarefas ainda não foram mescladas: o trabalho delas fica nas branches dos agentes.
    }
fold-end-close-panes = Fechar os painéis do fold
fold-confirm-bring-title = Trazer o trabalho do fold para { $base }?
fold-confirm-bring-body = O Quorvane mescla a branch de integração do fold em { $base } na sua pasta. Nada é compilado nem executado.
fold-stats-merged = mescladas
fold-stats-working = agentes trabalhando

## The board and the tasks

fold-column-waiting = Esperando você
fold-column-todo = A fazer
fold-column-progress = Em andamento
fold-column-done = Concluído
fold-status-draft = Rascunho
fold-status-open = Aberta
fold-status-working = Em andamento
fold-status-blocked = Tem uma pergunta
fold-status-review = Pronta para mesclar
fold-status-merged = Mesclada
fold-status-dropped = Descartada
fold-panel-add-task = Adicionar tarefa
fold-panel-add-task-button = Adicionar
fold-panel-no-tasks = Nenhuma tarefa ainda.
fold-task-title = Título
fold-task-body = O que deve ser feito (opcional)
fold-task-for-label = Para
fold-task-anyone = Qualquer um
fold-task-owner = Assumida por { $member }
fold-task-for = Destinada a { $member }
fold-task-brief = Instruções
fold-task-question = Pergunta
fold-task-summary = Entregue
fold-task-history = Histórico
fold-task-history-earlier =
    { $count ->
        [one] { $count } nota anterior
       *[other] { $count } notas anteriores
    }
fold-task-read = Ler tudo
fold-reader-back = Voltar ao quadro
fold-show-more = Mostrar mais
fold-show-less = Mostrar menos
fold-note-progress = relatou progresso:
fold-note-question = perguntou:
fold-note-answer = respondeu:
fold-note-changes = pediu alterações:
fold-note-summary = resumiu:
fold-you = Você
fold-send = Enviar
fold-cancel = Cancelar
fold-write-answer = Escreva sua resposta
fold-write-changes = O que deve mudar?
fold-action-approve = Aprovar
fold-action-answer = Responder
fold-action-merge = Mesclar
fold-action-changes = Pedir alterações
fold-action-drop = Descartar
fold-action-complete = Marcar como concluída
fold-action-complete-hint = Fechar a tarefa como concluída quando o trabalho dela já está no fold
fold-confirm-complete-title = Marcar a tarefa { $seq } como concluída?
fold-confirm-complete-body = Ela é fechada como mesclada sem uma mesclagem própria. Use isto quando outras tarefas já trouxeram o trabalho dela.
fold-confirm-drop-title = Descartar a tarefa { $seq }?
fold-confirm-drop-body = Ninguém mais trabalha nela. O trabalho que já está na branch de um agente continua lá.
fold-confirm-drop = Descartar tarefa
fold-done-approved = Plano aprovado. Os agentes já podem assumir tarefas.
fold-done-approved-task = Tarefa { $seq } aprovada.
fold-done-task-added = Tarefa adicionada.
fold-done-answered = Tarefa { $seq } respondida.
fold-done-changes = Tarefa { $seq } devolvida com a sua nota.
fold-done-completed = Tarefa { $seq } marcada como concluída.
fold-done-dropped = Tarefa { $seq } descartada.
fold-done-merged = Tarefa { $seq } mesclada.
fold-done-conflict = A tarefa { $seq } tem conflitos em { $files }. Nada foi mesclado; peça ao responsável que mescle a branch de integração e entregue de novo.
fold-done-conflict-sent = A tarefa { $seq } tem conflitos em { $files }. Nada foi mesclado; ela voltou para { $member } resolver e entregar de novo.
fold-done-brought-in = O trabalho do fold agora está em { $base } na sua pasta.
fold-done-bring-conflict = Não foi possível trazer: { $files } também mudou na sua branch. Nada foi alterado.
fold-done-ended = Fold encerrado. As branches e worktrees dele foram mantidas.
fold-done-ended-closed = Fold encerrado e painéis fechados. As branches e worktrees dele foram mantidas.

## Members

fold-panel-members = Membros
fold-panel-lead = líder
fold-panel-add-member = Adicionar um agente
fold-panel-add-member-pick = Escolher…
fold-member-idle = aguardando no prompt
fold-member-busy = trabalhando
fold-member-unknown = sem relato ainda
fold-pane-closed = painel fechado
fold-pane-stopped = parado
fold-member-on-task = na tarefa { $seq }
fold-member-rename = Renomear { $member }
fold-member-rename-label = Novo nome para { $member }
fold-member-rename-save = Salvar
fold-member-actions = Ações para { $member }
fold-action-open-agent = Abrir
fold-action-start-agent = Iniciar
fold-action-nudge = Cutucar
fold-action-stop-agent = Parar agente
fold-action-remove = Remover
fold-action-message-of = Mensagem para { $member }
fold-action-show-pane-of = Mostrar o painel de { $member }
fold-confirm-remove-title = Remover { $member } do fold?
fold-confirm-remove-body = O trabalho que ele começou volta para as tarefas abertas, e as tarefas destinadas a ele ficam para qualquer um. O painel dele fecha. A cópia do projeto e o histórico dele são mantidos.
fold-add-agent-confirm = Adicionar outro { $agent } a “{ $fold }”? Ele recebe sua própria cópia do projeto e um novo painel, e começa na hora. O líder decide no que ele trabalha.
fold-add-agent-button = Adicionar { $agent }
fold-done-member = { $member } adicionado.
fold-done-removed = { $member } removido do fold. O trabalho começado voltou para os outros.
fold-done-renamed = Renomeado para { $member }.
fold-done-started = O agente de { $member } foi iniciado de novo.
fold-done-opened = Painel aberto para { $member } e agente iniciado.
fold-done-nudged = { $member } foi cutucado.
fold-done-stopped = Pedimos a { $member } que pare.
fold-done-message = Enviado para { $member }.
fold-message-not-running = O agente de { $member } não está em execução: inicie-o primeiro e depois envie a mensagem.
fold-message-placeholder = Diga algo a { $member }: uma dica, uma correção, uma pergunta…
fold-message-hint = Vai direto para o agente, não para a lista de tarefas.

## Activity: one sentence per kind of event; $who is empty for your own.

fold-view-activity = Atividade
fold-view-no-activity = Nada aconteceu ainda.
fold-event-create = Iniciou o fold.
fold-event-plan-write = Escreveu o plano.
fold-event-plan-approve = Aprovou o plano.
fold-event-task-create =
    { $you ->
        [yes] Adicionou a tarefa { $seq }.
       *[other] Rascunhou a tarefa { $seq }.
    }
fold-event-task-approve = Aprovou a tarefa { $seq }.
fold-event-task-assign = Atribuiu a tarefa { $seq } a { $member }.
fold-event-task-claim = Assumiu a tarefa { $seq }.
fold-event-task-progress = Relatou progresso na tarefa { $seq }.
fold-event-task-block = Fez uma pergunta sobre a tarefa { $seq }.
fold-event-task-answer = Respondeu à pergunta da tarefa { $seq }.
fold-event-task-done = Entregou a tarefa { $seq }.
fold-event-task-release = Devolveu a tarefa { $seq }.
fold-event-task-drop = Descartou a tarefa { $seq }.
fold-event-task-complete = Marcou a tarefa { $seq } como concluída.
fold-event-merge = Mesclou a tarefa { $seq }.
fold-event-merge-changes = Pediu alterações na tarefa { $seq }.
fold-event-merge-conflict = A mesclagem da tarefa { $seq } teve um conflito.
fold-event-member-add = Adicionou { $member } ao fold.
fold-event-member-rename = Renomeou { $member }.
fold-event-member-message = Enviou uma mensagem para { $member }.
fold-event-member-remove = Removeu { $member } do fold.
fold-event-bring-in = Trouxe o trabalho do fold.
fold-event-bring-in-conflict = Trazer o trabalho teve um conflito.
fold-event-archive = Encerrou o fold.
fold-event-other = Atualizou o fold.
