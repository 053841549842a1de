# The shell: title bar, welcome, help, status bar, terminal, tabs and panes, settings,
# commands and palette, keyboard shortcuts, close confirmation, sidebar and the app menu.

-brand-name = Quorvane

## Title bar and language

logo-alt = Logo de { -brand-name }
app-tagline = Votre terminal, pièce par pièce.
theme-mode-label = Clair ou sombre
theme-system = Système
theme-light = Clair
theme-dark = Sombre
language-label = Langue
language-system = Langue du système
activity-open = Activité
help-open = Aide
settings-open = Paramètres

## Welcome

welcome-eyebrow = Votre terminal
welcome-title = Bienvenue dans { -brand-name }
welcome-body = Aucun terminal n’est ouvert. Lancez-en un : votre shell de connexion, vos onglets et vos panneaux divisés sont prêts.
tile-theme-title = Apparence
tile-theme-body = Clair, sombre, ou comme votre système. Changez-le depuis la barre de titre.
tile-language-title = Langues
tile-language-body = { $count } langues, dont l’arabe écrit de droite à gauche.
tile-activity-title = Journal d’activité
tile-activity-body = Chaque action est enregistrée dans une chaîne de hachage que vous pouvez vérifier à tout moment.

## Help

help-close = Fermer l’aide
help-english-only = Cet article n’est disponible qu’en anglais pour le moment.

## Status bar and crash screen

status-core-native = Cœur connecté
status-core-preview = Aperçu dans le navigateur
status-schema = Schéma v{ $version }
status-version = Version { $version }
app-crash-title = Un problème est survenu
app-crash-body = Quorvane a rencontré une erreur en dessinant la fenêtre. Vos shells tournent toujours ; un rechargement les retrouve. Copier les détails nous aide à corriger le problème.
app-crash-copy = Copier les détails
app-crash-reload = Recharger la fenêtre

## Terminal

terminal-new = Nouveau terminal
terminal-label = Terminal
terminal-preview-banner = Aperçu dans le navigateur : un shell simulé. Essayez echo, true, false ou exit ; les vrais shells tournent dans l’application de bureau.
terminal-failed = Le shell n’a pas pu démarrer : { $reason }
terminal-ended = Le shell s’est terminé.
terminal-exited = Le shell s’est terminé avec le code { $code }.
terminal-restart = Redémarrer
terminal-close = Fermer le panneau
restored-divider = Restauré depuis { $time }
restored-hint = Ce panneau affiche sa sortie de la dernière session. Appuyez sur Entrée ou démarrez-le pour relancer son programme.
restored-start = Démarrer
find-label = Rechercher dans le terminal
find-placeholder = Rechercher
find-match-case = Respecter la casse
find-whole-word = Mot entier
find-regex = Expression régulière
find-previous = Résultat précédent
find-next = Résultat suivant
find-close = Fermer la recherche
find-results = { $current } sur { $total }
find-none = Aucun résultat
find-invalid = Expression régulière non valide

## Composer

composer-label = Saisie de commande
composer-placeholder = Tapez une commande · Entrée exécute · Maj+Entrée ajoute une ligne · Tab complète
composer-running = En cours · les touches vont au programme
completion-kind-command = Commande
completion-kind-subcommand = Sous-commande
completion-kind-option = Option
completion-kind-value = Valeur
completion-kind-file = Fichier
completion-kind-folder = Dossier
completion-kind-history = Depuis l’historique
paste-guard-title = Vérifier ce collage · lignes : { $count }
paste-guard-paste = Coller
paste-guard-cancel = Annuler
attach-list-label =
    { $count ->
        [one] { $count } fichier joint
       *[other] { $count } fichiers joints
    }
attach-open = Ouvrir « { $name } » dans la visionneuse
attach-remove = Retirer « { $name } »

## Document viewer

viewer-title = Visionneuse de documents
viewer-empty = Aucun document n’est ouvert. Cliquez sur un chemin de fichier dans un terminal, déposez un fichier ici ou ouvrez-en un.
viewer-open-file = Ouvrir un fichier…
viewer-hide = Masquer la visionneuse
viewer-error = Impossible de lire le document : { $reason }
viewer-loading = Chargement…
viewer-unsupported = Ce type de fichier ne peut pas être affiché ici.
viewer-too-large = Ce fichier est trop volumineux pour être affiché.
viewer-mode = Vue Markdown
viewer-mode-preview = Aperçu
viewer-mode-raw = Brut
viewer-format = Format du texte
viewer-format-wrap = Retour à la ligne
viewer-format-line-numbers = Numéros de ligne
viewer-format-readable = Largeur de lecture
viewer-format-size = Taille du texte
viewer-format-smaller = Texte plus petit
viewer-format-larger = Texte plus grand
viewer-format-reset = { $size } px, rétablir la valeur par défaut
viewer-tabs = Documents ouverts
viewer-tab-close = Fermer { $name }
viewer-resize = Redimensionner la visionneuse
viewer-remote-image = Image distante non chargée
viewer-image-missing = Image introuvable

## Tabs and panes

tabs-label = Onglets du terminal
tab-new = Nouvel onglet
tab-close = Fermer l’onglet
tab-new-with = Nouvel onglet avec un profil
tab-rename-label = Nouveau nom pour l’onglet « { $name } »
tab-rename-hint = Double-cliquez pour renommer
pane-split-right = Diviser à droite
pane-split-down = Diviser en bas
pane-zoom = Agrandir le panneau
pane-unzoom = Restaurer le panneau
pane-resize = Redimensionner les panneaux
pane-divider-hint = Faites glisser pour redimensionner. Double-cliquez pour donner à ces panneaux la même taille.
pane-close = Fermer le panneau
stack-label = Onglets de ce panneau
stack-new = Nouvel onglet dans ce panneau
stack-close = Fermer « { $name } »
attach-files = Joindre des fichiers
profile-default-system = Shell par défaut du système
pane-placeholder = Le terminal démarre ici.
block-duration-ms = { $ms } ms
block-duration-s = { $s } s
block-duration-m = { $m } min { $s } s
block-duration-h = { $h } h { $m } min

## Settings

setting-appearance-theme-mosaic = Mosaïque
setting-appearance-theme-paper = Papier
setting-appearance-theme-deep-sea = Grands fonds
setting-appearance-theme-ember = Braise
setting-appearance-theme-orchid = Orchidée

## Commands, palette, keyboard shortcuts and close confirmation

cmd-category-tabs = Onglets
cmd-category-panes = Panneaux
cmd-category-terminal = Terminal
cmd-category-app = Application
cmd-tab-new = Nouvel onglet
cmd-tab-close = Fermer l’onglet
cmd-tab-reopen = Rouvrir l’onglet fermé
cmd-tab-next = Onglet suivant
cmd-tab-prev = Onglet précédent
cmd-tab-move-left = Déplacer l’onglet à gauche
cmd-tab-move-right = Déplacer l’onglet à droite
cmd-tab-rename = Renommer l’onglet
cmd-tab-goto = Aller à l’onglet { $n }
cmd-pane-split-right = Diviser le panneau à droite
cmd-pane-split-down = Diviser le panneau en bas
cmd-pane-close = Fermer le panneau
cmd-pane-next = Panneau suivant
cmd-pane-prev = Panneau précédent
cmd-pane-focus-left = Activer le panneau de gauche
cmd-pane-focus-right = Activer le panneau de droite
cmd-pane-focus-up = Activer le panneau du dessus
cmd-pane-focus-down = Activer le panneau du dessous
cmd-pane-resize-left = Déplacer le bord du panneau à gauche
cmd-pane-resize-right = Déplacer le bord du panneau à droite
cmd-pane-resize-up = Déplacer le bord du panneau vers le haut
cmd-pane-resize-down = Déplacer le bord du panneau vers le bas
cmd-pane-swap-left = Échanger avec le panneau de gauche
cmd-pane-swap-right = Échanger avec le panneau de droite
cmd-pane-swap-up = Échanger avec le panneau du dessus
cmd-pane-swap-down = Échanger avec le panneau du dessous
cmd-pane-zoom = Agrandir ou restaurer le panneau
cmd-pane-even = Égaliser les panneaux
cmd-find-open = Rechercher dans le panneau
cmd-block-prev = Bloc précédent
cmd-block-next = Bloc suivant
cmd-palette-open = Palette de commandes
cmd-settings-open = Paramètres
cmd-keyboard-open = Raccourcis clavier
cmd-theme-choose = Choisir un thème…
cmd-theme-next = Thème suivant
cmd-app-quit = Quitter Quorvane
cmd-titlebar-toggle = Afficher ou masquer la barre de titre
cmd-activity-toggle = Afficher ou masquer l’activité
cmd-help-open = Aide
cmd-pane-rename = Renommer le panneau
cmd-pane-stack-new = Nouvel onglet dans le panneau
cmd-pane-stack-next = Onglet suivant du panneau
cmd-pane-stack-prev = Onglet précédent du panneau
cmd-pane-unstack = Déplacer dans son propre panneau
cmd-pane-attach = Joindre des fichiers…
cmd-attachments-open-folder = Ouvrir le dossier des pièces jointes
cmd-viewer-toggle = Afficher ou masquer la visionneuse de documents
cmd-viewer-open-file = Ouvrir un fichier dans la visionneuse
cmd-viewer-toggle-mode = Basculer Aperçu / Brut
cmd-viewer-toggle-wrap = Retour à la ligne dans la visionneuse
cmd-sidebar-toggle = Afficher ou masquer la barre latérale
cmd-sidebar-focus = Activer la barre latérale
cmd-app-check-updates = Rechercher des mises à jour
palette-title = Palette de commandes
palette-placeholder = Tapez une commande
palette-no-results = Aucune commande correspondante
palette-edit-shortcuts = Modifier les raccourcis
keys-search = Rechercher des raccourcis
keys-reset-all = Tout réinitialiser
keys-confirm-title = Attribuer le raccourci
keys-conflict = { $chord } est utilisé par « { $command } ». L’attribuer ici le retire de là-bas.
keys-shell-warning = { $chord } va normalement au shell ou au programme en cours. L’attribuer ici le leur retire.
keys-assign-anyway = Attribuer quand même
keys-cancel = Annuler
keys-remove = Retirer { $chord } de « { $command } »
keys-none = Aucun raccourci
keys-add-for = Ajouter un raccourci pour « { $command } »
keys-recording = Appuyez sur des touches… (Échap annule)
keys-add = Ajouter
keys-reset = Réinitialiser
close-tab-title = Fermer cet onglet ?
close-pane-title = Fermer ce panneau ?
close-running =
    { $count ->
        [one] Cette commande est toujours en cours et sera arrêtée :
       *[other] Ces { $count } commandes sont toujours en cours et seront arrêtées :
    }
close-unknown-command = Un programme en cours
close-more = …et { $count } de plus
close-cancel = Annuler
close-tab-confirm = Fermer l’onglet
close-pane-confirm = Fermer le panneau
quit-title = Quitter Quorvane ?
quit-running =
    { $count ->
        [one] Cette commande est toujours en cours et sera arrêtée :
       *[other] Ces { $count } commandes sont toujours en cours et seront arrêtées :
    }
quit-idle = Rien ne tourne en ce moment.
quit-only-running = Ne plus demander sauf si quelque chose tourne
quit-cancel = Annuler
quit-confirm = Quitter
blocks-held =
    { $count ->
        [one] 1 commande attend de l’espace disque
       *[other] { $count } commandes attendent de l’espace disque
    }
blocks-held-written = Les commandes qui attendaient de l’espace disque sont enregistrées.
quit-held =
    { $count ->
        [one] 1 commande attend encore de l’espace disque pour être enregistrée ; quitter maintenant perd son enregistrement.
       *[other] { $count } commandes attendent encore de l’espace disque pour être enregistrées ; quitter maintenant perd leurs enregistrements.
    }

## Sidebar

sidebar-label = Sessions et agents
sidebar-title = Sessions
sidebar-hide = Masquer la barre latérale
sidebar-sessions-empty = Aucune session ouverte.
sidebar-group-agents =
    { $count ->
        [one] { $count } agent
       *[other] { $count } agents
    }
sidebar-group-panes =
    { $count ->
        [one] { $count } panneau
       *[other] { $count } panneaux
    }
sidebar-resize = Redimensionner la barre latérale
sidebar-attention-count =
    { $count ->
        [one] { $count } a besoin de vous
       *[other] { $count } ont besoin de vous
    }
sidebar-status-attention = Requiert votre attention
sidebar-status-working = Au travail
sidebar-status-waiting = En attente
sidebar-status-idle = Inactif
sidebar-status-starting = Démarrage
sidebar-status-failed = Échec du démarrage
sidebar-status-ended = Terminé
sidebar-status-exited = Terminé avec le code { $code }
sidebar-unknown-command = Un programme en cours
sidebar-rename = Renommer « { $name } »
sidebar-rename-label = Nouveau nom pour « { $name } »
sidebar-close = Fermer « { $name } »
sidebar-fold-chip = Fold
sidebar-open-fold = Ouvrir le fold { $name }
sidebar-open-fold-hint = Ouvrir ce fold à côté des panneaux ({ $keys }, ou double-cliquez sur l’en-tête)
sidebar-open-fold-hint-unbound = Ouvrir ce fold à côté des panneaux (aussi par un double-clic sur l’en-tête)

## App menu

menu-app = Quorvane
menu-file = Fichier
menu-edit = Édition
menu-view = Présentation
menu-window = Fenêtre
menu-focus-pane = Activer un panneau
menu-resize-pane = Redimensionner un panneau
menu-swap-pane = Échanger un panneau
menu-go-to-tab = Aller à l’onglet
menu-about = À propos de Quorvane
menu-services = Services
menu-hide = Masquer Quorvane
menu-hide-others = Masquer les autres
menu-show-all = Tout afficher
menu-quit = Quitter Quorvane
menu-undo = Annuler
menu-redo = Rétablir
menu-cut = Couper
menu-copy = Copier
menu-paste = Coller
menu-select-all = Tout sélectionner
menu-fullscreen = Activer/désactiver le plein écran
menu-minimize = Placer dans le Dock
menu-zoom = Réduire/agrandir
menu-bring-all-to-front = Tout ramener au premier plan
