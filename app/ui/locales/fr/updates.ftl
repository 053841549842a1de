# Updates and the memory-tool installation notice.

## The first-run question of how updates arrive

update-onboarding-title = Garder { -brand-name } à jour ?
update-onboarding-body = Les mises à jour apportent des corrections et des correctifs de sécurité. Choisissez comment elles arrivent.
update-onboarding-recommended = recommandé
update-onboarding-automatic-detail = S’installe discrètement en arrière-plan. La nouvelle version démarre la prochaine fois que vous ouvrez { -brand-name } ; rien de ce qui tourne n’est interrompu.
update-onboarding-notify-detail = Vous prévient quand une mise à jour est disponible, et vous choisissez quand l’installer.
update-onboarding-off-detail = Ne vérifie jamais. Vous pouvez toujours vérifier depuis la palette de commandes.
update-onboarding-later = Vous pouvez changer cela à tout moment dans Paramètres → Mises à jour.
update-onboarding-continue = Continuer

## The update item of the status bar

update-available = Mise à jour { $version } disponible
update-install-now = Installer
update-installed = La mise à jour { $version } est prête et démarre la prochaine fois que vous ouvrez { -brand-name }
update-ready-on-quit = La mise à jour { $version } s’installe quand vous quittez
update-updated = Mis à jour vers { $version }
update-rolled-back = La version { $version } n’a pas démarré correctement, la version précédente a donc été restaurée
update-failed = Impossible de rechercher des mises à jour
update-failed-download = Impossible de télécharger la mise à jour
update-failed-install = Impossible d’installer la mise à jour
update-dismiss = Ignorer

## The update card

update-card-available-title = { -brand-name } { $version } est disponible
update-card-available-body = L’installer maintenant ? Elle prend effet après un redémarrage.
update-card-ready-title = { -brand-name } { $version } est prêt
update-card-ready-body = Redémarrez pour commencer à l’utiliser. Les commandes en cours sont listées avant toute fermeture.
update-card-restart = Redémarrer maintenant
update-card-later = Plus tard

## The memory-tools notice

memory-tools-installed-title = Outils de mémoire installés
memory-tools-updated-title = Outils de mémoire mis à jour
memory-tools-failed-title = Impossible de mettre à jour les outils de mémoire
memory-tools-done-body = Les agents disposent désormais de la mémoire partagée et des outils de fold de cette version. Redémarrez les sessions d’agents déjà en cours.
memory-tools-failed-body = Les agents risquent de perdre la mémoire partagée et les folds jusqu’à ce que ce soit corrigé : { $reason }. Copiez bin/quorvane-memory du dossier d’installation vers ~/.local/bin pour les installer à la main.
memory-tools-ok = OK
