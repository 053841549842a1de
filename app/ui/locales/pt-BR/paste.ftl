# The composer’s paste guard.

paste-guard-join = Juntar em uma linha
paste-guard-wrapped = Parece um comando quebrado em várias linhas, como os agentes de IA mostram comandos longos. Junte-o para executá-lo como um único comando.
paste-joined-note = Juntado em uma linha · linhas: { $count }
paste-joined-keep = Manter as linhas
paste-joined-dismiss = Fechar
paste-risk-rm-root = Apaga arquivos a partir da raiz ou da pasta pessoal.
paste-risk-pipe-to-shell = Executa um script baixado da internet.
paste-risk-sudo = É executado com privilégios de administrador (sudo).
paste-risk-disk-write = Grava diretamente em um disco ou o formata.
paste-risk-chmod-root = Altera as permissões de todos os arquivos do sistema.
paste-risk-fork-bomb = Inicia processos até o computador parar de responder.
paste-risk-hidden-chars = Contém caracteres invisíveis que podem esconder o que realmente é executado.
