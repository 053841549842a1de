tile-name = Tela de privacidade
tile-description = Cobre o Quorvane para que pessoas por perto não leiam sua tela, e pode escondê-lo do compartilhamento de tela.
cmd-hide = Ocultar o Quorvane
curtain-message = Oculto para proteger informações confidenciais. Clique ou pressione qualquer tecla para continuar.
setting-idle = Ocultar o Quorvane após estes minutos de inatividade (0 = nunca)
setting-away = Ocultar o Quorvane sempre que você mudar para outro aplicativo
setting-sharing = Deixar o Quorvane fora do compartilhamento de tela, de gravações e de capturas de tela
setting-message = Mostrar uma mensagem na cortina (desligado: só desfoque)
setting-transparency = Transparência da cortina em porcentagem (0 = opaca, 100 = só desfoque)
setting-lock = Exigir desbloqueio para voltar (escolha como em Configurações → Bloqueio de tela)
lock-not-set-up = O bloqueio de tela não está configurado, então o Quorvane foi ocultado sem bloqueio. Configure-o em Configurações → Bloqueio de tela.
