tile-name = Écran de confidentialité
tile-description = Couvre Quorvane pour que les personnes à proximité ne puissent pas lire votre écran, et peut le masquer lors d’un partage d’écran.
cmd-hide = Masquer Quorvane
curtain-message = Masqué pour protéger des informations sensibles. Cliquez ou appuyez sur une touche pour continuer.
setting-idle = Masquer Quorvane après ce nombre de minutes d’inactivité (0 = jamais)
setting-away = Masquer Quorvane dès que vous passez à une autre application
setting-sharing = Exclure Quorvane du partage d’écran, des enregistrements et des captures d’écran
setting-message = Afficher un message sur le rideau (désactivé : flou seulement)
setting-transparency = Transparence du rideau en pourcentage (0 = opaque, 100 = flou seulement)
setting-lock = Exiger un déverrouillage pour revenir (choisissez comment dans Paramètres → Verrouillage de l’écran)
lock-not-set-up = Le verrouillage de l’écran n’est pas configuré, Quorvane a donc été masqué sans verrou. Configurez-le dans Paramètres → Verrouillage de l’écran.
