tile-name = Sichtschutz
tile-description = Deckt Quorvane ab, damit Menschen in der Nähe Ihren Bildschirm nicht lesen können, und kann es vor Bildschirmfreigaben verbergen.
cmd-hide = Quorvane verbergen
curtain-message = Zum Schutz vertraulicher Informationen verborgen. Klicken oder eine beliebige Taste drücken, um fortzufahren.
setting-idle = Quorvane nach so vielen Minuten ohne Aktivität verbergen (0 = nie)
setting-away = Quorvane verbergen, sobald Sie zu einer anderen App wechseln
setting-sharing = Quorvane bei Bildschirmfreigaben, Aufnahmen und Bildschirmfotos aussparen
setting-message = Eine Meldung auf dem Vorhang zeigen (aus: nur Unschärfe)
setting-transparency = Transparenz des Vorhangs in Prozent (0 = deckend, 100 = nur Unschärfe)
setting-lock = Zum Zurückkehren entsperren lassen (wie, legen Sie unter Einstellungen → Bildschirmsperre fest)
lock-not-set-up = Die Bildschirmsperre ist nicht eingerichtet, daher wurde Quorvane ohne Sperre verborgen. Richten Sie sie unter Einstellungen → Bildschirmsperre ein.
