# Updates and the memory-tool installation notice.

## The first-run question of how updates arrive

update-onboarding-title = Manter o { -brand-name } atualizado?
update-onboarding-body = As atualizações trazem correções e patches de segurança. Escolha como elas chegam.
update-onboarding-recommended = recomendado
update-onboarding-automatic-detail = Instala discretamente em segundo plano. A nova versão começa na próxima vez que você abrir o { -brand-name }; nada em execução é interrompido.
update-onboarding-notify-detail = Avisa quando há uma atualização disponível, e você escolhe quando instalá-la.
update-onboarding-off-detail = Nunca verifica. Você ainda pode verificar pela paleta de comandos.
update-onboarding-later = Você pode mudar isso a qualquer momento em Configurações → Atualizações.
update-onboarding-continue = Continuar

## The update item of the status bar

update-available = Atualização { $version } disponível
update-install-now = Instalar
update-installed = A atualização { $version } está pronta e começa na próxima vez que você abrir o { -brand-name }
update-ready-on-quit = A atualização { $version } será instalada quando você sair
update-updated = Atualizado para { $version }
update-rolled-back = A versão { $version } não iniciou corretamente, então a versão anterior foi restaurada
update-failed = Não foi possível verificar se há atualizações
update-failed-download = Não foi possível baixar a atualização
update-failed-install = Não foi possível instalar a atualização
update-dismiss = Dispensar

## The update card

update-card-available-title = { -brand-name } { $version } está disponível
update-card-available-body = Instalar agora? Ela entra em vigor após reiniciar.
update-card-ready-title = { -brand-name } { $version } está pronto
update-card-ready-body = Reinicie para começar a usar. Os comandos em execução são listados antes de qualquer coisa ser fechada.
update-card-restart = Reiniciar agora
update-card-later = Mais tarde

## The memory-tools notice

memory-tools-installed-title = Ferramentas de memória instaladas
memory-tools-updated-title = Ferramentas de memória atualizadas
memory-tools-failed-title = Não foi possível atualizar as ferramentas de memória
memory-tools-done-body = Os agentes agora têm a memória compartilhada e as ferramentas de folds desta versão. Reinicie as sessões de agentes que já estão em execução.
memory-tools-failed-body = Os agentes podem perder a memória compartilhada e os folds até que isso seja corrigido: { $reason }. Copie bin/quorvane-memory da pasta de instalação para ~/.local/bin para instalá-las manualmente.
memory-tools-ok = OK
