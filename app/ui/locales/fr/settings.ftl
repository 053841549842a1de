# The settings sheet: its pages, one label and description per setting, the labels of the
# settings' choices, and the profiles editor.

## Sheet

settings-title = Paramètres
settings-search = Rechercher dans les paramètres
settings-modified-only = Modifiés uniquement
settings-reset = Rétablir la valeur par défaut
settings-no-results = Aucun paramètre ne correspond à votre recherche.
settings-issues = Certaines entrées de votre fichier de paramètres ont été ignorées.
settings-file-unread-at = Le fichier de réglages n’a pas pu être lu (ligne { $line }, colonne { $column }). Les dernières valeurs valides sont utilisées.
settings-file-unread = Le fichier de réglages n’a pas pu être lu. Les dernières valeurs valides sont utilisées.
settings-file-open = Ouvrir les réglages
settings-file-dismiss = Ignorer
settings-close = Fermer les paramètres
settings-invalid = Non enregistré : { $reason }
settings-modified = Modifié
settings-category-appearance = Apparence
settings-category-terminal = Terminal
settings-category-profiles = Profils
settings-category-keyboard = Clavier
settings-category-updates = Mises à jour
settings-category-tiles = Tuiles
settings-category-lock = Verrouillage de l’écran

## Appearance

setting-appearance-theme-mode-label = Clair ou sombre
setting-appearance-theme-mode-description = Clair, sombre, ou comme votre système d’exploitation. S’applique à tous les thèmes.
setting-appearance-theme-label = Thème
setting-appearance-theme-description = Les couleurs de { -brand-name }. Chaque thème a une apparence claire et une apparence sombre ; le paramètre Clair ou sombre choisit celle que vous voyez.
setting-locale-label = Langue
setting-locale-description = La langue des menus et des messages. Langue du système suit votre système d’exploitation.
setting-appearance-tile-overlays-label = Afficher les superpositions des tuiles
setting-appearance-tile-overlays-description = Permet aux tuiles de dessiner de petites animations au-dessus de vos panneaux, comme un animal de bureau. Elles ne prennent jamais votre saisie et ne voient pas le contenu de votre terminal.
setting-appearance-tile-sounds-label = Jouer les sons des tuiles
setting-appearance-tile-sounds-description = Permet aux tuiles de jouer de courts sons, comme l’aboiement d’un animal de bureau. Désactivez cette option pour couper le son de toutes les tuiles.

## Terminal

setting-terminal-font-family-label = Police
setting-terminal-font-family-description = Une liste de polices CSS, comme "Fira Code", monospace. Laissez vide pour la valeur par défaut, la même police que VS Code.
setting-terminal-font-family-placeholder = Par défaut : { $font } (comme dans VS Code)
setting-terminal-font-size-label = Taille de police
setting-terminal-font-size-description = Taille du texte dans le terminal, en pixels (8–32).
setting-terminal-line-height-label = Hauteur de ligne
setting-terminal-line-height-description = Espace entre les lignes, en multiple de la taille de police (1–2).
setting-terminal-cursor-style-label = Forme du curseur
setting-terminal-cursor-style-description = La façon dont le curseur de texte est dessiné.
setting-terminal-cursor-style-bar = Barre
setting-terminal-cursor-style-block = Bloc
setting-terminal-cursor-style-underline = Soulignement
setting-terminal-cursor-blink-label = Curseur clignotant
setting-terminal-cursor-blink-description = Fait clignoter le curseur. Désactivé quand votre système demande de réduire les animations.
setting-terminal-scrollback-label = Lignes d’historique
setting-terminal-scrollback-description = Nombre de lignes que chaque panneau conserve (1 000–100 000).
setting-terminal-restore-sessions-label = Restaurer les sessions
setting-terminal-restore-sessions-description = Rouvre vos onglets, divisions et sorties récentes au démarrage de { -brand-name }. Les shells repartent de zéro.
setting-terminal-shell-integration-label = Intégration du shell
setting-terminal-shell-integration-description = Permet à { -brand-name } de voir où commencent chaque invite et chaque commande, pour que les commandes deviennent des blocs. S’applique aux nouveaux terminaux.
setting-blocks-max-output-megabytes-label = Sortie maximale par bloc (Mo)
setting-blocks-max-output-megabytes-description = Quantité de sortie enregistrée pour chaque commande. Au-delà, la première moitié et la plus récente sont conservées.
setting-blocks-highlight-commands-label = Mettre en évidence les commandes
setting-blocks-highlight-commands-description = Donne à chaque invite et commande une bande claire, pour que ce que vous avez tapé se détache de la sortie.
setting-composer-enabled-label = Éditeur de commandes
setting-composer-enabled-description = Écrivez les commandes dans l’éditeur de { -brand-name } sous le terminal. Ctrl+Shift+Space le désactive pour un panneau.
setting-composer-paste-guard-label = Vérifier les collages avant de les insérer
setting-composer-paste-guard-description = Affiche un aperçu des collages de plusieurs lignes ou contenant des commandes risquées avant qu’ils n’atteignent l’éditeur de commandes.
setting-composer-hide-while-running-label = Masquer l’éditeur de commandes pendant l’exécution d’une commande
setting-composer-hide-while-running-description = Laisse la place au programme pendant qu’une commande s’exécute ; les agents d’IA et les programmes plein écran obtiennent l’espace immédiatement. L’éditeur de commandes revient à l’invite suivante.
setting-composer-suggestions-label = Suggérer depuis l’historique
setting-composer-suggestions-description = Affiche en gris la suite d’une commande antérieure correspondante pendant la saisie. → la prend, ⌥→ (Ctrl+→) un mot, Esc la masque.
setting-composer-tab-accepts-suggestion-label = Tab accepte les suggestions
setting-composer-tab-accepts-suggestion-description = Quand une suggestion grise s’affiche, Tab la prend. Ctrl+Space ouvre toujours la liste de complétion. Désactivez pour réserver Tab à la complétion.
setting-composer-shell-history-label = Utiliser l’historique de mon shell
setting-composer-shell-history-description = Suggère aussi des commandes du fichier d’historique de votre shell (zsh, bash ou fish). Il est lu uniquement sur cet ordinateur, jamais stocké ni envoyé. Les fichiers d’historique peuvent contenir des mots de passe ou des jetons tapés en ligne de commande.
setting-terminal-confirm-close-label = Confirmer avant de fermer
setting-terminal-confirm-close-description = Demande avant de fermer un panneau ou un onglet où une commande tourne encore.
setting-terminal-fold-wakeups-label = Réveiller les agents des folds
setting-terminal-fold-wakeups-description = Quand un agent d’un fold termine son tour et qu’un nouveau travail l’attend, tape une courte ligne dans son panneau pour lui dire de regarder. Jamais dans le panneau où vous tapez.
setting-app-confirm-quit-label = Confirmer avant de quitter
setting-app-confirm-quit-description = Demande avant que { -brand-name } ne quitte ({ $keys }, fermeture de la fenêtre, Alt+F4). Appuyer à nouveau sur le raccourci pour quitter pendant la question quitte immédiatement.
setting-app-confirm-quit-description-unbound = Demande avant que { -brand-name } ne quitte (fermeture de la fenêtre, Alt+F4). Appuyer à nouveau sur le raccourci pour quitter pendant la question quitte immédiatement.
setting-app-confirm-quit-always = Toujours
setting-app-confirm-quit-running = Seulement pendant l’exécution de commandes
setting-app-confirm-quit-never = Jamais

## Profiles and keyboard

setting-terminal-default-profile-label = Profil par défaut
setting-terminal-default-profile-description = Le profil avec lequel démarrent les nouveaux onglets.
setting-terminal-profiles-label = Profils
setting-terminal-profiles-description = Des façons nommées de démarrer un terminal.
setting-keyboard-bindings-label = Raccourcis clavier
setting-keyboard-bindings-description = Vos propres raccourcis pour les commandes. Modifiez-les sur la page Clavier.
profiles-empty = Aucun profil pour l’instant. Sans profil, les nouveaux onglets démarrent le shell par défaut de votre système.
profile-add = Ajouter un profil
profile-edit = Modifier
profile-remove = Supprimer
profile-save = Enregistrer le profil
profile-cancel = Annuler
profile-name = Nom
profile-shell = Shell
profile-args = Arguments, un par ligne
profile-cwd = Dossier de départ
profile-env = Environnement, un NAME=value par ligne
profile-error-name = Saisissez un nom.
profile-error-shell = Saisissez un shell.
profile-error-env = La ligne { $line } n’est pas de la forme NAME=value.

## Updates

setting-updates-mode-label = Mises à jour
setting-updates-mode-description = Comment { -brand-name } reste à jour. Automatique installe les mises à jour discrètement, et la nouvelle version démarre la prochaine fois que vous ouvrez { -brand-name }. Les terminaux en cours ne sont jamais redémarrés.
setting-updates-mode-automatic = Automatique
setting-updates-mode-notify = Me prévenir
setting-updates-mode-off = Désactivées
setting-updates-channel-label = Canal de mise à jour
setting-updates-channel-description = Stable reçoit des versions testées. Bêta reçoit les nouveautés plus tôt et peut avoir quelques défauts.
setting-updates-channel-stable = Stable
setting-updates-channel-beta = Bêta
