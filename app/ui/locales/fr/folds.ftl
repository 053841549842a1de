# Folds: several agents working on one goal in one repository.

cmd-fold-new = Fold : Nouveau fold…
cmd-fold-panel = Fold : Afficher ou masquer les folds
cmd-fold-list = Fold : Afficher tous les folds

## The fold panel and the fold notices

fold-panel-title = Folds
fold-panel-new = Nouveau fold
fold-panel-close = Fermer les folds
fold-panel-empty = Aucun fold pour l’instant. Lancez-en un avec Nouveau fold.
fold-state-draft = Plan non approuvé
fold-state-active = Actif
fold-state-done = Terminé
fold-state-archived = Clos
fold-view-progress = { $merged } tâches fusionnées sur { $total }
fold-list-waiting =
    { $count ->
        [one] { $count } a besoin de vous
       *[other] { $count } ont besoin de vous
    }
fold-list-open = Ouvrir { $fold }
fold-list-open-button = Ouvrir
fold-list-ended = Clos ({ $count })
fold-notices = Notifications des folds
fold-notice-plan = Fold « { $fold } » : le plan attend votre approbation.
fold-notice-question = Fold « { $fold } » : { $member } a une question sur la tâche { $seq }.
fold-notice-review = Fold « { $fold } » : la tâche { $seq } est prête à être fusionnée.
fold-notice-finish = Le fold « { $fold } » est terminé : intégrez son travail dans votre dossier.
fold-notice-review-button = Examiner
fold-notice-dismiss = Ignorer

## The fold view: header, plan and callout

fold-new-loading = Recherche du dépôt…
fold-view-close = Fermer le fold
fold-view-dock = Ancrer à côté des panneaux
fold-view-page = Afficher en pleine page
fold-view-resize = Redimensionner la vue du fold
fold-view-all = Tous les folds
fold-view-all-hint = Afficher tous les folds, y compris les folds clos
fold-view-progress-label = Tâches fusionnées
fold-view-tasks = Tâches
fold-autopilot-ask = Demander
fold-autopilot-hands-off = Autonome
fold-autopilot-full = Total
fold-autopilot-ask-what = Les agents demandent avant chaque action qui nécessite une approbation.
fold-autopilot-hands-off-what = Les agents modifient des fichiers et lancent des commandes ordinaires dans leurs worktrees sans demander.
fold-autopilot-full-what = Les agents lancent toutes les commandes sans demander, y compris celles qui sortent de leurs worktrees.
fold-autopilot-chip = Pilote automatique : { $level }
fold-autopilot-chip-installs = installations autorisées
fold-panel-started-from = Démarré depuis { $branch }
fold-panel-plan = Plan
fold-panel-no-plan = Pas encore de plan. Le responsable l’écrit au démarrage.
fold-callout-title = Toutes les tâches sont fusionnées
fold-callout-body = Le travail combiné se trouve sur la branche d’intégration du fold. Intégrez-le dans { $base } dans votre dossier, ou essayez-le d’abord.
fold-callout-in-title = Le travail est dans votre dossier
fold-callout-in-body = Il a été fusionné dans { $base }. Essayez-le depuis votre dossier.
fold-action-try = Essayer
fold-action-try-first = Essayer d’abord
fold-action-approve-plan = Approuver le plan
fold-action-bring-in = Intégrer dans { $base }
fold-action-end = Clore le fold
fold-end-title = Clore ce fold ?
fold-end-body = Les agents n’en reçoivent plus de travail et il passe dans les folds clos.
fold-end-unmerged =
    { $count ->
        [one] { $count } tâche n’est pas encore fusionnée : son travail reste sur la branche de son agent.
       *[other] { $count } tâches ne sont pas encore fusionnées : leur travail reste sur les branches des agents.
    }
fold-end-close-panes = Fermer les panneaux du fold
fold-confirm-bring-title = Intégrer le travail du fold dans { $base } ?
fold-confirm-bring-body = Quorvane fusionne la branche d’intégration du fold dans { $base } dans votre dossier. Rien n’est compilé ni exécuté.
fold-stats-merged = fusionnées
fold-stats-working = agents au travail

## The board and the tasks

fold-column-waiting = En attente de vous
fold-column-todo = À faire
fold-column-progress = En cours
fold-column-done = Terminé
fold-status-draft = Brouillon
fold-status-open = Ouverte
fold-status-working = En cours
fold-status-blocked = A une question
fold-status-review = Prête à fusionner
fold-status-merged = Fusionnée
fold-status-dropped = Abandonnée
fold-panel-add-task = Ajouter une tâche
fold-panel-add-task-button = Ajouter
fold-panel-no-tasks = Aucune tâche pour l’instant.
fold-task-title = Titre
fold-task-body = Ce qu’il faut faire (facultatif)
fold-task-for-label = Pour
fold-task-anyone = N’importe qui
fold-task-owner = Prise par { $member }
fold-task-for = Destinée à { $member }
fold-task-brief = Consigne
fold-task-question = Question
fold-task-summary = Rendu
fold-task-history = Historique
fold-task-history-earlier =
    { $count ->
        [one] { $count } note antérieure
       *[other] { $count } notes antérieures
    }
fold-task-read = Lire en entier
fold-reader-back = Retour au tableau
fold-show-more = Afficher plus
fold-show-less = Afficher moins
fold-note-progress = a signalé une avancée :
fold-note-question = a demandé :
fold-note-answer = a répondu :
fold-note-changes = a demandé des modifications :
fold-note-summary = a résumé :
fold-you = Vous
fold-send = Envoyer
fold-cancel = Annuler
fold-write-answer = Écrivez votre réponse
fold-write-changes = Que faut-il changer ?
fold-action-approve = Approuver
fold-action-answer = Répondre
fold-action-merge = Fusionner
fold-action-changes = Demander des modifications
fold-action-drop = Abandonner
fold-action-complete = Marquer comme terminée
fold-action-complete-hint = Clore la tâche comme terminée quand son travail est déjà dans le fold
fold-confirm-complete-title = Marquer la tâche { $seq } comme terminée ?
fold-confirm-complete-body = Elle est close comme fusionnée sans fusion propre. Utilisez cette option quand d’autres tâches ont déjà apporté son travail.
fold-confirm-drop-title = Abandonner la tâche { $seq } ?
fold-confirm-drop-body = Plus personne n’y travaille. Le travail déjà sur la branche d’un agent y reste.
fold-confirm-drop = Abandonner la tâche
fold-done-approved = Plan approuvé. Les agents peuvent maintenant prendre des tâches.
fold-done-approved-task = Tâche { $seq } approuvée.
fold-done-task-added = Tâche ajoutée.
fold-done-answered = Réponse envoyée pour la tâche { $seq }.
fold-done-changes = Tâche { $seq } renvoyée avec votre note.
fold-done-completed = Tâche { $seq } marquée comme terminée.
fold-done-dropped = Tâche { $seq } abandonnée.
fold-done-merged = Tâche { $seq } fusionnée.
fold-done-conflict = La tâche { $seq } est en conflit dans { $files }. Rien n’a été fusionné ; demandez à son responsable de fusionner la branche d’intégration puis de la rendre à nouveau.
fold-done-conflict-sent = La tâche { $seq } est en conflit dans { $files }. Rien n’a été fusionné ; elle a été renvoyée à { $member } pour résoudre le conflit et la rendre à nouveau.
fold-done-brought-in = Le travail du fold est maintenant dans { $base } dans votre dossier.
fold-done-bring-conflict = Impossible de l’intégrer : { $files } a aussi changé dans votre branche. Rien n’a été modifié.
fold-done-ended = Fold clos. Ses branches et ses worktrees sont conservés.
fold-done-ended-closed = Fold clos et ses panneaux fermés. Ses branches et ses worktrees sont conservés.

## Members

fold-panel-members = Membres
fold-panel-lead = responsable
fold-panel-add-member = Ajouter un agent
fold-panel-add-member-pick = Choisir…
fold-member-idle = attend à son invite
fold-member-busy = au travail
fold-member-unknown = pas encore de rapport
fold-pane-closed = panneau fermé
fold-pane-stopped = arrêté
fold-member-on-task = sur la tâche { $seq }
fold-member-rename = Renommer { $member }
fold-member-rename-label = Nouveau nom pour { $member }
fold-member-rename-save = Enregistrer
fold-member-actions = Actions pour { $member }
fold-action-open-agent = Ouvrir
fold-action-start-agent = Démarrer
fold-action-nudge = Relancer
fold-action-stop-agent = Arrêter l’agent
fold-action-remove = Retirer
fold-action-message-of = Écrire à { $member }
fold-action-show-pane-of = Afficher le panneau de { $member }
fold-confirm-remove-title = Retirer { $member } du fold ?
fold-confirm-remove-body = Le travail qu’il a commencé retourne aux tâches ouvertes, et les tâches qui lui étaient destinées deviennent ouvertes à tous. Son panneau se ferme. Sa copie du projet et son historique sont conservés.
fold-add-agent-confirm = Ajouter un autre { $agent } à « { $fold } » ? Il reçoit sa propre copie du projet et un nouveau panneau, et démarre aussitôt. Le responsable décide de son travail.
fold-add-agent-button = Ajouter { $agent }
fold-done-member = { $member } ajouté.
fold-done-removed = { $member } retiré du fold. Son travail commencé est retourné aux autres.
fold-done-renamed = Renommé en { $member }.
fold-done-started = Agent de { $member } redémarré.
fold-done-opened = Panneau ouvert pour { $member } et agent démarré.
fold-done-nudged = { $member } relancé.
fold-done-stopped = Arrêt demandé à { $member }.
fold-done-message = Envoyé à { $member }.
fold-message-not-running = L’agent de { $member } ne tourne pas : démarrez-le d’abord, puis envoyez le message.
fold-message-placeholder = Dites quelque chose à { $member } : un indice, une correction, une question…
fold-message-hint = Le message va directement à l’agent, pas dans la liste des tâches.

## Activity: one sentence per kind of event; $who is empty for your own.

fold-view-activity = Activité
fold-view-no-activity = Rien ne s’est encore passé.
fold-event-create = A lancé le fold.
fold-event-plan-write = A écrit le plan.
fold-event-plan-approve = A approuvé le plan.
fold-event-task-create =
    { $you ->
        [yes] A ajouté la tâche { $seq }.
       *[other] A rédigé la tâche { $seq }.
    }
fold-event-task-approve = A approuvé la tâche { $seq }.
fold-event-task-assign = A confié la tâche { $seq } à { $member }.
fold-event-task-claim = A pris la tâche { $seq }.
fold-event-task-progress = A signalé une avancée sur la tâche { $seq }.
fold-event-task-block = A posé une question sur la tâche { $seq }.
fold-event-task-answer = A répondu à la question sur la tâche { $seq }.
fold-event-task-done = A rendu la tâche { $seq }.
fold-event-task-release = A rendu la main sur la tâche { $seq }.
fold-event-task-drop = A abandonné la tâche { $seq }.
fold-event-task-complete = A marqué la tâche { $seq } comme terminée.
fold-event-merge = A fusionné la tâche { $seq }.
fold-event-merge-changes = A demandé des modifications sur la tâche { $seq }.
fold-event-merge-conflict = La fusion de la tâche { $seq } a rencontré un conflit.
fold-event-member-add = A ajouté { $member } au fold.
fold-event-member-rename = A renommé { $member }.
fold-event-member-message = A envoyé un message à { $member }.
fold-event-member-remove = A retiré { $member } du fold.
fold-event-bring-in = A intégré le travail du fold.
fold-event-bring-in-conflict = L’intégration du travail a rencontré un conflit.
fold-event-archive = A clos le fold.
fold-event-other = A mis à jour le fold.
