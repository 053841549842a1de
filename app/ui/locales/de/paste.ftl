# The composer’s paste guard.

paste-guard-join = Zu einer Zeile verbinden
paste-guard-wrapped = Das sieht aus wie ein Befehl, der auf mehrere Zeilen umbrochen wurde, wie KI-Agenten lange Befehle anzeigen. Verbinden Sie ihn, um ihn als einen Befehl auszuführen.
paste-joined-note = Zu einer Zeile verbunden · Zeilen: { $count }
paste-joined-keep = Zeilen beibehalten
paste-joined-dismiss = Schließen
paste-risk-rm-root = Löscht Dateien ab dem Stamm- oder Home-Ordner.
paste-risk-pipe-to-shell = Führt ein aus dem Internet geladenes Skript aus.
paste-risk-sudo = Läuft mit Administratorrechten (sudo).
paste-risk-disk-write = Schreibt direkt auf einen Datenträger oder formatiert ihn.
paste-risk-chmod-root = Ändert die Berechtigungen jeder Datei im System.
paste-risk-fork-bomb = Startet Prozesse, bis der Computer nicht mehr reagiert.
paste-risk-hidden-chars = Enthält unsichtbare Zeichen, die verbergen können, was wirklich ausgeführt wird.
