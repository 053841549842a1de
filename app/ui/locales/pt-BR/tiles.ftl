# Tiles: extensions, their consent and their panel.

cmd-category-tiles = Peças

## Permissions a tile asks for, on the consent sheet.

tile-perm-window-curtain = Cobrir o Quorvane com uma cortina de privacidade
tile-perm-window-protect = Deixar o Quorvane fora do compartilhamento de tela, de gravações e de capturas de tela
tile-perm-unavailable = { $permission } (requer uma versão mais recente do Quorvane)

## The curtain a tile draws over the window, and tile notices.

tiles-curtain-label = O { -brand-name } está oculto
tiles-curtain-default = O { -brand-name } está oculto. Clique ou pressione qualquer tecla para voltar.
tiles-curtain-by = Ocultado por { $name }
tiles-notices = Avisos das peças
tiles-notice-dismiss = Dispensar
tiles-pending =
    { $count ->
        [one] Uma peça está esperando a sua aprovação.
       *[other] { $count } peças estão esperando a sua aprovação.
    }
tiles-pending-review = Revisar

## The tiles panel in Settings.

tiles-intro = As peças adicionam recursos ao { -brand-name }. As peças integradas vêm com o aplicativo; as suas ficam na pasta de peças.
tiles-open-folder = Abrir a pasta de peças
tiles-reload = Recarregar peças
tiles-empty = Nenhuma peça encontrada.
tiles-source-bundled = Integrada
tiles-source-local = Local
tiles-source-trial = Em teste
tiles-trial-note = Experimentada a partir de um fold: não instalada, some quando o { -brand-name } reinicia.
tiles-stop-trying = Parar de experimentar
tiles-status-ready = Ativada
tiles-status-running = Ativada, em execução
tiles-status-off = Desativada
tiles-status-consent = Esperando a sua aprovação para poder rodar
tiles-status-removed = Removida — restaure-a para usá-la de novo
tiles-status-error = Não foi possível carregar: { $reason }
tiles-enabled = Ativar ou desativar { $name }
tiles-review = Revisar e permitir…
tiles-remove = Remover
tiles-restore = Restaurar
tiles-permissions = Permissões
tiles-no-permissions = Esta peça não pede nenhuma permissão.
tiles-log = Registro ({ $count })
tiles-setting-number = Digite um número igual ou maior que 0.

## The consent sheet.

tiles-consent-title = Permitir { $name }?
tiles-consent-intro = { $name } ({ $id }, versão { $version }) é uma peça da sua pasta de peças. Só a permita se você confiar na origem dela.
tiles-consent-adds = Ela adiciona
tiles-consent-command = Um comando: { $title }
tiles-consent-setting = Uma configuração: { $description }
tiles-consent-listens = Ela é avisada sobre: { $event }
tiles-consent-asks = Ela pede para
tiles-consent-nothing = Ela não adiciona nada e não pede nada.
tiles-consent-allow = Permitir
tiles-consent-cancel = Agora não

## What a tile is told about, on the consent sheet.

tile-event-app-ready = A inicialização do { -brand-name }
tile-event-window-focused = O { -brand-name } vindo para a frente
tile-event-window-blurred = Você trocando para outro aplicativo
tile-event-user-idle = Você longe do teclado
tile-event-user-active = A sua volta
tile-event-setting-changed = Mudanças nas próprias configurações dela
tile-event-curtain-dismissed = O fechamento da cortina de privacidade dela
tile-event-overlay-pointer = Os seus cliques e arrastos nas imagens dela
tile-event-overlay-layout = Mudanças no tamanho e na posição dos seus painéis
tile-event-overlay-hidden = Você ocultando as imagens dela
