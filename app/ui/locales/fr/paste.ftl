# The composer’s paste guard.

paste-guard-join = Joindre en une seule ligne
paste-guard-wrapped = Cela ressemble à une commande coupée sur plusieurs lignes, comme les agents d’IA affichent les longues commandes. Joignez-la pour l’exécuter comme une seule commande.
paste-joined-note = Jointe en une seule ligne · lignes : { $count }
paste-joined-keep = Garder les lignes
paste-joined-dismiss = Fermer
paste-risk-rm-root = Supprime des fichiers à partir de la racine ou du dossier personnel.
paste-risk-pipe-to-shell = Exécute un script téléchargé depuis Internet.
paste-risk-sudo = S’exécute avec les droits d’administrateur (sudo).
paste-risk-disk-write = Écrit directement sur un disque ou le formate.
paste-risk-chmod-root = Modifie les autorisations de tous les fichiers du système.
paste-risk-fork-bomb = Lance des processus jusqu’à ce que l’ordinateur ne réponde plus.
paste-risk-hidden-chars = Contient des caractères invisibles qui peuvent masquer ce qui s’exécute réellement.
