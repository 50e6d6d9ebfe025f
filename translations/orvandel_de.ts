<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>orv::DialogKit</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation>Über&amp;nehmen</translation>
    </message>
</context>
<context>
    <name>orv::RecordingFrame</name>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
</context>
<context>
    <name>orv::TCaptureForm</name>
    <message>
        <source>Copy File Path</source>
        <translation>Dateipfad kopieren</translation>
    </message>
    <message>
        <source>Show in Folder</source>
        <translation>Im Ordner anzeigen</translation>
    </message>
    <message>
        <source>Pin to Screen</source>
        <translation>Auf dem Bildschirm anheften</translation>
    </message>
    <message>
        <source>No Image</source>
        <translation>Kein Bild</translation>
    </message>
</context>
<context>
    <name>orv::TCaptureObjectForm</name>
    <message>
        <source>Capture Object</source>
        <translation>Objekt aufnehmen</translation>
    </message>
</context>
<context>
    <name>orv::TCaptureRectForm</name>
    <message>
        <source>In here you can see a<byte value="xd"/>
zoomed in portion<byte value="xd"/>
of your screen</source>
        <translation>Hier sehen Sie einen<byte value="xd"/>
vergrößerten Ausschnitt<byte value="xd"/>
Ihres Bildschirms</translation>
    </message>
</context>
<context>
    <name>orv::TEffectForm</name>
    <message>
        <source>&amp;Fit</source>
        <translation>&amp;Einpassen</translation>
    </message>
    <message>
        <source>Shows the whole picture; off shows it pixel for pixel</source>
        <translation>Zeigt das ganze Bild; aus zeigt es Pixel für Pixel</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Anwenden</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Stärke</translation>
    </message>
</context>
<context>
    <name>orv::TInputForm</name>
    <message>
        <source>Input Properties</source>
        <translation>Eingabe-Eigenschaften</translation>
    </message>
    <message>
        <source>Capture Options</source>
        <translation>Aufnahmeoptionen</translation>
    </message>
    <message>
        <source>H&amp;ide the program on capture</source>
        <translation>Programm bei der Aufnahme &amp;ausblenden</translation>
    </message>
    <message>
        <source>&amp;Beep on start capture</source>
        <translation>&amp;Signalton zu Beginn der Aufnahme</translation>
    </message>
    <message>
        <source>&amp;Defaults</source>
        <translation>&amp;Standardwerte</translation>
    </message>
    <message>
        <source>Refresh Time</source>
        <translation>Wartezeit</translation>
    </message>
    <message>
        <source>Enter time to wait for desktop &amp;repaint:</source>
        <translation>Wartezeit für das Neuzeichnen des &amp;Bildschirms:</translation>
    </message>
    <message>
        <source>milliseconds (20 recommended)</source>
        <translation>Millisekunden (20 empfohlen)</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Enable Timer-Activated Capture</source>
        <translation>Zeitgesteuerte Aufnahme aktivieren</translation>
    </message>
    <message>
        <source>Automatic timer-activated captures will start immediately after the next capture you perform.<byte value="xd"/>
<byte value="xd"/>
To stop the timer, press the hotkey again.</source>
        <translation>Zeitgesteuerte Aufnahmen beginnen sofort nach der nächsten Aufnahme, die Sie machen.<byte value="xd"/>
<byte value="xd"/>
Drücken Sie das Tastenkürzel erneut, um den Zeitgeber anzuhalten.</translation>
    </message>
    <message>
        <source>Frequency</source>
        <translation>Häufigkeit</translation>
    </message>
    <message>
        <source>&amp;Perform capture every:</source>
        <translation>Aufnahme &amp;alle:</translation>
    </message>
    <message>
        <source>Capture Timer</source>
        <translation>Zeitgeber</translation>
    </message>
    <message>
        <source>Rectangle dimensions (in pixels)</source>
        <translation>Rechteckmaße (in Pixeln)</translation>
    </message>
    <message>
        <source>Fixed Region</source>
        <translation>Fester Bereich</translation>
    </message>
    <message>
        <source>&quot;Current monitor&quot; captures the monitor under the mouse pointer. The command line&apos;s capture --monitor N captures monitor N:</source>
        <translation>„Aktueller Monitor“ nimmt den Monitor unter dem Mauszeiger auf. capture --monitor N auf der Befehlszeile nimmt Monitor N auf:</translation>
    </message>
    <message>
        <source>Use as &amp;fixed region</source>
        <translation>Als &amp;festen Bereich verwenden</translation>
    </message>
    <message>
        <source>Monitors</source>
        <translation>Monitore</translation>
    </message>
    <message>
        <source>&amp;Hours</source>
        <translation>&amp;Stunden</translation>
    </message>
    <message>
        <source>&amp;Minutes</source>
        <translation>&amp;Minuten</translation>
    </message>
    <message>
        <source>&amp;Seconds</source>
        <translation>Se&amp;kunden</translation>
    </message>
    <message>
        <source>Millisec&amp;onds</source>
        <translation>Milli&amp;sekunden</translation>
    </message>
    <message>
        <source>&amp;Width:</source>
        <translation>&amp;Breite:</translation>
    </message>
    <message>
        <source>&amp;Height:</source>
        <translation>&amp;Höhe:</translation>
    </message>
    <message>
        <source>Starting X:</source>
        <translation>Start X:</translation>
    </message>
    <message>
        <source>Starting Y:</source>
        <translation>Start Y:</translation>
    </message>
    <message>
        <source>%1: %2 x %3 at %4, %5</source>
        <translation>%1: %2 x %3 bei %4, %5</translation>
    </message>
    <message>
        <source>  - this window</source>
        <translation>  – dieses Fenster</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
</context>
<context>
    <name>orv::TJPEGForm</name>
    <message>
        <source>JPEG Options</source>
        <translation>JPEG-Optionen</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Qualität</translation>
    </message>
    <message>
        <source>&amp;Grayscale</source>
        <translation>&amp;Graustufen</translation>
    </message>
    <message>
        <source>If checked, the image will be saved in grayscale format</source>
        <translation>Wenn aktiviert, wird das Bild in Graustufen gespeichert</translation>
    </message>
    <message>
        <source>&amp;Progressive Encoding</source>
        <translation>&amp;Progressive Kodierung</translation>
    </message>
    <message>
        <source>If checked, the image will be displayed using progressive encoding</source>
        <translation>Wenn aktiviert, wird das Bild progressiv kodiert angezeigt</translation>
    </message>
    <message>
        <source>JPEG &amp;Quality:</source>
        <translation>JPEG-&amp;Qualität:</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>orv::TMainForm</name>
    <message>
        <source>Hotkey is not active. You cannot capture the %1</source>
        <translation>Tastenkürzel ist nicht aktiv. Sie können %1 nicht aufnehmen</translation>
    </message>
    <message>
        <source>&amp;Input</source>
        <translation>&amp;Eingabe</translation>
    </message>
    <message>
        <source>Captures the checked input now</source>
        <translation>Nimmt die ausgewählte Eingabe jetzt auf</translation>
    </message>
    <message>
        <source>Select an area of the frozen screen, mark it up and deliver it in one overlay</source>
        <translation>Einen Bereich des eingefrorenen Bildschirms auswählen, beschriften und in einem Schritt ausgeben</translation>
    </message>
    <message>
        <source>Records the screen as a video or an animated GIF</source>
        <translation>Zeichnet den Bildschirm als Video oder animiertes GIF auf</translation>
    </message>
    <message>
        <source>&amp;Output</source>
        <translation>&amp;Ausgabe</translation>
    </message>
    <message>
        <source>Optio&amp;ns</source>
        <translation>O&amp;ptionen</translation>
    </message>
    <message>
        <source>I&amp;mage</source>
        <translation>&amp;Bild</translation>
    </message>
    <message>
        <source>&amp;Effects</source>
        <translation>Effe&amp;kte</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>Werkzeugleiste</translation>
    </message>
    <message>
        <source>Save|Saves the current image</source>
        <translation>Speichern|Speichert das aktuelle Bild</translation>
    </message>
    <message>
        <source>Close|Closes the current image</source>
        <translation>Schließen|Schließt das aktuelle Bild</translation>
    </message>
    <message>
        <source>Save Settings|Saves the program settings</source>
        <translation>Einstellungen speichern|Speichert die Programmeinstellungen</translation>
    </message>
    <message>
        <source>Capture Now|Captures the checked input now</source>
        <translation>Jetzt aufnehmen|Nimmt die ausgewählte Eingabe jetzt auf</translation>
    </message>
    <message>
        <source>Hotkey|Determines whether the hotkey is active or not</source>
        <translation>Tastenkürzel|Legt fest, ob das Tastenkürzel aktiv ist</translation>
    </message>
    <message>
        <source>Preview|Preview the image before accepting capture</source>
        <translation>Vorschau|Zeigt das Bild vor dem Übernehmen der Aufnahme</translation>
    </message>
    <message>
        <source>Undo|Undoes the last operation</source>
        <translation>Rückgängig|Macht den letzten Vorgang rückgängig</translation>
    </message>
    <message>
        <source>Wizard|Starts the capture wizard</source>
        <translation>Assistent|Startet den Aufnahmeassistenten</translation>
    </message>
    <message>
        <source>Help|Quick help</source>
        <translation>Hilfe|Kurzhilfe</translation>
    </message>
    <message>
        <source>Exit|Closes the program</source>
        <translation>Beenden|Beendet das Programm</translation>
    </message>
    <message>
        <source>No Image</source>
        <translation>Kein Bild</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Aufzeichnen</translation>
    </message>
    <message>
        <source>Desktop</source>
        <translation>Desktop</translation>
    </message>
    <message>
        <source>Active window</source>
        <translation>Aktives Fenster</translation>
    </message>
    <message>
        <source>Region</source>
        <translation>Bereich</translation>
    </message>
    <message>
        <source>X,Y,Width,Height</source>
        <translation>X,Y,Breite,Höhe</translation>
    </message>
    <message>
        <source> frames a second</source>
        <translation> Bilder pro Sekunde</translation>
    </message>
    <message>
        <source>Draw the mouse pointer</source>
        <translation>Mauszeiger zeichnen</translation>
    </message>
    <message>
        <source>&amp;Input:</source>
        <translation>&amp;Eingabe:</translation>
    </message>
    <message>
        <source>Re&amp;gion:</source>
        <translation>Be&amp;reich:</translation>
    </message>
    <message>
        <source>&amp;Frame rate:</source>
        <translation>Bild&amp;rate:</translation>
    </message>
    <message>
        <source>F&amp;ormat:</source>
        <translation>&amp;Format:</translation>
    </message>
    <message>
        <source>&amp;Quality:</source>
        <translation>&amp;Qualität:</translation>
    </message>
    <message>
        <source>&amp;Sound:</source>
        <translation>&amp;Ton:</translation>
    </message>
    <message>
        <source>Fol&amp;der:</source>
        <translation>Or&amp;dner:</translation>
    </message>
    <message>
        <source>&amp;Record</source>
        <translation>&amp;Aufzeichnen</translation>
    </message>
    <message>
        <source>The region is X,Y,Width,Height, for example 0,0,640,480</source>
        <translation>Der Bereich ist X,Y,Breite,Höhe, zum Beispiel 0,0,640,480</translation>
    </message>
    <message>
        <source>The recorder did not start: %1</source>
        <translation>Die Aufzeichnung ist nicht gestartet: %1</translation>
    </message>
    <message>
        <source>Stop Re&amp;cording</source>
        <translation>Aufzeichnung be&amp;enden</translation>
    </message>
    <message>
        <source>Recording - click to stop</source>
        <translation>Aufzeichnung – zum Beenden klicken</translation>
    </message>
    <message>
        <source>Recording to %1</source>
        <translation>Aufzeichnung nach %1</translation>
    </message>
    <message>
        <source>Re&amp;cord...</source>
        <translation>Bildschirm auf&amp;zeichnen...</translation>
    </message>
    <message>
        <source>&amp;Window</source>
        <translation>&amp;Fenster</translation>
    </message>
    <message>
        <source>Press %1 to capture the %2</source>
        <translation>%1 drücken, um %2 aufzunehmen</translation>
    </message>
    <message>
        <source>desktop</source>
        <translation>den Desktop</translation>
    </message>
    <message>
        <source>Snap hotkey %1 is held by another program</source>
        <translation>Das Tastenkürzel %1 zum Aufnehmen und Beschriften ist von einem anderen Programm belegt</translation>
    </message>
    <message>
        <source>%1: choose another in Program Preferences.</source>
        <translation>%1: Wählen Sie in den Programmeinstellungen ein anderes.</translation>
    </message>
    <message>
        <source> and </source>
        <translation> und </translation>
    </message>
    <message>
        <source>Unable to register the hotkey %1</source>
        <translation>Das Tastenkürzel %1 kann nicht registriert werden</translation>
    </message>
    <message>
        <source>Unable to register the hotkeys %1</source>
        <translation>Die Tastenkürzel %1 können nicht registriert werden</translation>
    </message>
    <message>
        <source>. Another program holds them, most likely another Orvandel (started with --new-instance).<byte value="xd"/><byte value="xd"/>Close the other program to use them here, or choose other hotkeys in Program Preferences.</source>
        <translation>. Ein anderes Programm belegt sie, wahrscheinlich ein weiteres Orvandel (mit --new-instance gestartet).<byte value="xd"/><byte value="xd"/>Schließen Sie das andere Programm, um sie hier zu verwenden, oder wählen Sie in den Programmeinstellungen andere Tastenkürzel.</translation>
    </message>
    <message>
        <source>Hotkeys held by another program: %1</source>
        <translation>Tastenkürzel von einem anderen Programm belegt: %1</translation>
    </message>
    <message>
        <source>Hotkey Error</source>
        <translation>Tastenkürzel-Fehler</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Enter Capture Comment</source>
        <translation>Kommentar zur Aufnahme eingeben</translation>
    </message>
    <message>
        <source>Comment:</source>
        <translation>Kommentar:</translation>
    </message>
    <message>
        <source>Unable to capture %1 because no hotkey is defined</source>
        <translation>%1 kann nicht aufgenommen werden, weil kein Tastenkürzel festgelegt ist</translation>
    </message>
    <message>
        <source>Orvandel is still running; right-click the tray icon to exit</source>
        <translation>Orvandel läuft weiter; zum Beenden mit der rechten Maustaste auf das Symbol im Benachrichtigungsfeld klicken</translation>
    </message>
    <message>
        <source>&amp;Open Image</source>
        <translation>Bild ö&amp;ffnen</translation>
    </message>
    <message>
        <source>Sa&amp;ve Image</source>
        <translation>Bild s&amp;peichern</translation>
    </message>
    <message>
        <source>&amp;Desktop</source>
        <translation>&amp;Desktop</translation>
    </message>
    <message>
        <source>&amp;Active Window</source>
        <translation>&amp;Aktives Fenster</translation>
    </message>
    <message>
        <source>&amp;Fixed Region</source>
        <translation>&amp;Fester Bereich</translation>
    </message>
    <message>
        <source>A&amp;rea</source>
        <translation>Be&amp;reich</translation>
    </message>
    <message>
        <source>O&amp;bject</source>
        <translation>&amp;Objekt</translation>
    </message>
    <message>
        <source>Current &amp;monitor</source>
        <translation>Aktueller &amp;Monitor</translation>
    </message>
    <message>
        <source>Capture &amp;Now</source>
        <translation>&amp;Jetzt aufnehmen</translation>
    </message>
    <message>
        <source>Snap and A&amp;nnotate</source>
        <translation>Aufnehmen und &amp;beschriften</translation>
    </message>
    <message>
        <source>&amp;HotKey Is Active</source>
        <translation>&amp;Tastenkürzel aktiv</translation>
    </message>
    <message>
        <source>&amp;Show Last Capture</source>
        <translation>&amp;Letzte Aufnahme zeigen</translation>
    </message>
    <message>
        <source>&amp;Properties</source>
        <translation>&amp;Eigenschaften</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Printer</source>
        <translation>Dru&amp;cker</translation>
    </message>
    <message>
        <source>&amp;Clipboard</source>
        <translation>&amp;Zwischenablage</translation>
    </message>
    <message>
        <source>&amp;Catalog</source>
        <translation>&amp;Katalog</translation>
    </message>
    <message>
        <source>Pre&amp;view Window</source>
        <translation>&amp;Vorschaufenster</translation>
    </message>
    <message>
        <source>Build &amp;Slideshow...</source>
        <translation>&amp;Diaschau erstellen...</translation>
    </message>
    <message>
        <source>&amp;Program Preferences...</source>
        <translation>&amp;Programmeinstellungen...</translation>
    </message>
    <message>
        <source>&amp;Save All Settings Now</source>
        <translation>Alle Einstellungen jetzt &amp;speichern</translation>
    </message>
    <message>
        <source>Insert &amp;Text...</source>
        <translation>&amp;Text einfügen...</translation>
    </message>
    <message>
        <source>Inserts text on the captured image</source>
        <translation>Fügt Text in das aufgenommene Bild ein</translation>
    </message>
    <message>
        <source>Edit &amp;Image...</source>
        <translation>Bild &amp;bearbeiten...</translation>
    </message>
    <message>
        <source>Edit the image using various drawing tools</source>
        <translation>Bearbeitet das Bild mit verschiedenen Zeichenwerkzeugen</translation>
    </message>
    <message>
        <source>&amp;Undo Last Operation</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Resize</source>
        <translation>&amp;Größe ändern</translation>
    </message>
    <message>
        <source>Copy Te&amp;xt</source>
        <translation>Te&amp;xt kopieren</translation>
    </message>
    <message>
        <source>Copies the text in the image, or in the part selected with the mouse</source>
        <translation>Kopiert den Text im Bild oder im mit der Maus ausgewählten Teil</translation>
    </message>
    <message>
        <source>&amp;Help Contents</source>
        <translation>&amp;Inhalt</translation>
    </message>
    <message>
        <source>Home Page</source>
        <translation>Homepage</translation>
    </message>
    <message>
        <source>Technical Support</source>
        <translation>Technische Unterstützung</translation>
    </message>
    <message>
        <source>Customer Service</source>
        <translation>Kundendienst</translation>
    </message>
    <message>
        <source>&amp;Quick Help</source>
        <translation>&amp;Kurzhilfe</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>&amp;Über...</translation>
    </message>
    <message>
        <source>Open Image</source>
        <translation>Bild öffnen</translation>
    </message>
    <message>
        <source>Untitled%1</source>
        <translation>Unbenannt%1</translation>
    </message>
    <message>
        <source>Help Contents</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>The manual &quot;%1&quot; is missing.</source>
        <translation>Das Handbuch „%1“ fehlt.</translation>
    </message>
    <message>
        <source>No web browser was found to open<byte value="xd"/>%1<byte value="xd"/><byte value="xd"/>Install a web browser, or open the address in one you have.</source>
        <translation>Es wurde kein Webbrowser gefunden, um<byte value="xd"/>%1<byte value="xd"/>zu öffnen.<byte value="xd"/><byte value="xd"/>Installieren Sie einen Webbrowser oder öffnen Sie die Adresse in einem vorhandenen.</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Monitor %1 (%2)</source>
        <translation>Monitor %1 (%2)</translation>
    </message>
    <message>
        <source>MKV (H.264, or FFV1 when lossless)</source>
        <translation>MKV (H.264, oder FFV1 bei verlustfrei)</translation>
    </message>
    <message>
        <source>Animated GIF</source>
        <translation>Animiertes GIF</translation>
    </message>
    <message>
        <source>Small file</source>
        <translation>Kleine Datei</translation>
    </message>
    <message>
        <source>Balanced</source>
        <translation>Ausgewogen</translation>
    </message>
    <message>
        <source>Lossless</source>
        <translation>Verlustfrei</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation>Mikrofon</translation>
    </message>
    <message>
        <source>Desktop sound</source>
        <translation>Desktop-Ton</translation>
    </message>
    <message>
        <source>Both</source>
        <translation>Beides</translation>
    </message>
    <message>
        <source>Recorded %1</source>
        <translation>%1 aufgezeichnet</translation>
    </message>
    <message>
        <source>The recording failed: %1</source>
        <translation>Die Aufzeichnung ist fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>&amp;Restore</source>
        <translation>&amp;Wiederherstellen</translation>
    </message>
    <message>
        <source>&amp;Snap and Annotate</source>
        <translation>&amp;Aufnehmen und beschriften</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Tile &amp;Horizontal</source>
        <translation>&amp;Horizontal anordnen</translation>
    </message>
    <message>
        <source>Tile &amp;Vertical</source>
        <translation>&amp;Vertikal anordnen</translation>
    </message>
    <message>
        <source>Ca&amp;scade</source>
        <translation>Ü&amp;berlappend</translation>
    </message>
    <message>
        <source>&amp;Arrange All</source>
        <translation>&amp;Alle anordnen</translation>
    </message>
    <message>
        <source>&amp;Minimize All</source>
        <translation>Alle &amp;minimieren</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>C&amp;lose All</source>
        <translation>Alle schl&amp;ießen</translation>
    </message>
    <message>
        <source>MP4 (H.264)</source>
        <translation>MP4 (H.264)</translation>
    </message>
    <message>
        <source>WebM (VP9)</source>
        <translation>WebM (VP9)</translation>
    </message>
    <message>
        <source>More tools</source>
        <translation>Weitere Werkzeuge</translation>
    </message>
    <message>
        <source>Shows the tool bar&apos;s buttons that do not fit</source>
        <translation>Zeigt die Schaltflächen der Werkzeugleiste, die keinen Platz haben</translation>
    </message>
    <message>
        <source>No program to open the manual was found.<byte value="xd"/><byte value="xd"/>The manual is the file<byte value="xd"/>%1<byte value="xd"/><byte value="xd"/>Install a PDF viewer or a web browser, or open the file with one you have.</source>
        <translation>Es wurde kein Programm zum Öffnen des Handbuchs gefunden.<byte value="xd"/><byte value="xd"/>Das Handbuch ist die Datei<byte value="xd"/>%1<byte value="xd"/><byte value="xd"/>Installieren Sie einen PDF-Betrachter oder einen Webbrowser, oder öffnen Sie die Datei mit einem vorhandenen Programm.</translation>
    </message>
    <message>
        <source>Area (drag it on the screen)</source>
        <translation>Bereich (auf dem Bildschirm aufziehen)</translation>
    </message>
    <message>
        <source>Highlight mouse clicks</source>
        <translation>Mausklicks hervorheben</translation>
    </message>
    <message>
        <source>There is no monitor %1 now: recording the desktop</source>
        <translation>Es gibt jetzt keinen Bildschirm %1: die ganze Arbeitsfläche wird aufgezeichnet</translation>
    </message>
    <message>
        <source>Recording cancelled</source>
        <translation>Aufzeichnung abgebrochen</translation>
    </message>
    <message>
        <source>Cannot make the folder %1</source>
        <translation>Der Ordner %1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>Record an Area</source>
        <translation>Bereich aufzeichnen</translation>
    </message>
    <message>
        <source>There is no active window to record</source>
        <translation>Es gibt kein aktives Fenster zum Aufnehmen</translation>
    </message>
    <message>
        <source>The rectangle to record lies outside the screen</source>
        <translation>Das aufzunehmende Rechteck liegt außerhalb des Bildschirms</translation>
    </message>
</context>
<context>
    <name>orv::TOptionsForm</name>
    <message>
        <source>Program Preferences</source>
        <translation>Programmeinstellungen</translation>
    </message>
    <message>
        <source>Hotkeys</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message>
        <source>General options</source>
        <translation>Allgemeine Optionen</translation>
    </message>
    <message>
        <source>Always &amp;save settings on exit</source>
        <translation>Einstellungen beim Beenden immer &amp;speichern</translation>
    </message>
    <message>
        <source>&amp;Use tray icon</source>
        <translation>Symbol im &amp;Benachrichtigungsfeld verwenden</translation>
    </message>
    <message>
        <source>A&amp;uto-save capture (see note below)</source>
        <translation>Aufnahme automatisch s&amp;ichern (siehe Hinweis unten)</translation>
    </message>
    <message>
        <source>Annotation options</source>
        <translation>Beschriftung</translation>
    </message>
    <message>
        <source>&amp;Write date and time on capture</source>
        <translation>&amp;Datum und Uhrzeit auf die Aufnahme schreiben</translation>
    </message>
    <message>
        <source>&amp;Prompt for capture comment</source>
        <translation>Nach einem &amp;Kommentar zur Aufnahme fragen</translation>
    </message>
    <message>
        <source>Audible alert when</source>
        <translation>Signalton beim</translation>
    </message>
    <message>
        <source>&amp;Hiding/Unhiding the program</source>
        <translation>&amp;Aus- und Einblenden des Programms</translation>
    </message>
    <message>
        <source>Mouse cursor</source>
        <translation>Mauszeiger</translation>
    </message>
    <message>
        <source>Include the mouse &amp;cursor in captures</source>
        <translation>Maus&amp;zeiger in Aufnahmen einschließen</translation>
    </message>
    <message>
        <source>Desktop, window, fixed-region and monitor captures; never area or object selections</source>
        <translation>Desktop-, Fenster-, Bereichs- und Monitoraufnahmen; nie bei Bereichs- oder Objektauswahl</translation>
    </message>
    <message>
        <source>Note:  Auto-saving feature is recommended when using the capture timer.</source>
        <translation>Hinweis: Automatisches Speichern wird bei zeitgesteuerten Aufnahmen empfohlen.</translation>
    </message>
    <message>
        <source>Program Options</source>
        <translation>Programmoptionen</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>Benachrichtigungen</translation>
    </message>
    <message>
        <source>Show a &amp;notification after each capture</source>
        <translation>Nach jeder Aufnahme eine &amp;Benachrichtigung zeigen</translation>
    </message>
    <message>
        <source>A timer run is told once, when it ends.</source>
        <translation>Eine zeitgesteuerte Serie wird einmal gemeldet, wenn sie endet.</translation>
    </message>
    <message>
        <source>Saved files</source>
        <translation>Gespeicherte Dateien</translation>
    </message>
    <message>
        <source>&amp;Wait until new files are on the disk</source>
        <translation>&amp;Warten, bis neue Dateien auf dem Datenträger sind</translation>
    </message>
    <message>
        <source>A replaced file is always on the disk before the old one goes.</source>
        <translation>Eine ersetzte Datei ist immer auf dem Datenträger, bevor die alte verschwindet.</translation>
    </message>
    <message>
        <source>Desktop</source>
        <translation>Desktop</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Copy text from an area hotkey</source>
        <translation>Tastenkürzel „Text aus einem Bereich kopieren“</translation>
    </message>
    <message>
        <source>Recognition languages</source>
        <translation>Erkennungssprachen</translation>
    </message>
    <message>
        <source>Capture hotkey</source>
        <translation>Tastenkürzel für die Aufnahme</translation>
    </message>
    <message>
        <source>Hide/Unhide hotkey</source>
        <translation>Tastenkürzel zum Aus-/Einblenden</translation>
    </message>
    <message>
        <source>Repeat Last Capture hotkey</source>
        <translation>Tastenkürzel „Letzte Aufnahme wiederholen“</translation>
    </message>
    <message>
        <source>Snap and Annotate hotkey</source>
        <translation>Tastenkürzel „Aufnehmen und beschriften“</translation>
    </message>
    <message>
        <source>CTRL</source>
        <translation>STRG</translation>
    </message>
    <message>
        <source>SHIFT</source>
        <translation>UMSCHALT</translation>
    </message>
    <message>
        <source>ALT</source>
        <translation>ALT</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>The system&apos;s language</source>
        <translation>Sprache des Systems</translation>
    </message>
    <message>
        <source>English</source>
        <translation>Englisch</translation>
    </message>
    <message>
        <source>Takes effect when the program starts again.</source>
        <translation>Wirkt beim nächsten Programmstart.</translation>
    </message>
    <message>
        <source>Hotkey Error</source>
        <translation>Tastenkürzel-Fehler</translation>
    </message>
    <message>
        <source><byte value="xd"/><byte value="xd"/>Please choose another key.</source>
        <translation><byte value="xd"/><byte value="xd"/>Bitte wählen Sie eine andere Taste.</translation>
    </message>
    <message>
        <source>More languages come as packages named tesseract-ocr- and the language (tesseract-ocr-fra, ...).</source>
        <translation>Weitere Sprachen gibt es als Pakete mit dem Namen tesseract-ocr- und der Sprache (tesseract-ocr-deu, ...).</translation>
    </message>
    <message>
        <source>No language data is installed: install tesseract-ocr-eng.</source>
        <translation>Es sind keine Sprachdaten installiert: Installieren Sie tesseract-ocr-eng.</translation>
    </message>
    <message>
        <source>Start/Stop Recording hotkey (the last recording&apos;s choices)</source>
        <translation>Tastenkürzel „Aufzeichnung starten/beenden“ (Einstellungen der letzten Aufzeichnung)</translation>
    </message>
</context>
<context>
    <name>orv::TOutputForm</name>
    <message>
        <source>Output Properties</source>
        <translation>Ausgabe-Eigenschaften</translation>
    </message>
    <message>
        <source>Note:  Be careful when using timer-activated captures and printing the output.  If the delay between captures is too small, you may not be able to reach printing the file and the next output will contain the printer dialog.</source>
        <translation>Hinweis: Vorsicht bei zeitgesteuerten Aufnahmen mit Druckausgabe. Ist die Pause zwischen den Aufnahmen zu kurz, kommen Sie eventuell nicht zum Drucken, und die nächste Aufnahme enthält den Druckdialog.</translation>
    </message>
    <message>
        <source>Capture Options</source>
        <translation>Aufnahmeoptionen</translation>
    </message>
    <message>
        <source>&amp;Beep on finish capture</source>
        <translation>Signalton am &amp;Ende der Aufnahme</translation>
    </message>
    <message>
        <source>Printer Options</source>
        <translation>Druckeroptionen</translation>
    </message>
    <message>
        <source>Always show print &amp;dialog before printing</source>
        <translation>Vor dem Drucken immer den Druck&amp;dialog zeigen</translation>
    </message>
    <message>
        <source>Printer &amp;Setup</source>
        <translation>Drucker&amp;einrichtung</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>File Format</source>
        <translation>Dateiformat</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Optionen</translation>
    </message>
    <message>
        <source>File Name</source>
        <translation>Dateiname</translation>
    </message>
    <message>
        <source>As&amp;k for file name</source>
        <translation>Nach &amp;Dateinamen fragen</translation>
    </message>
    <message>
        <source>&amp;Fixed file name</source>
        <translation>&amp;Fester Dateiname</translation>
    </message>
    <message>
        <source>&amp;Name:</source>
        <translation>&amp;Name:</translation>
    </message>
    <message>
        <source>Au&amp;tomatic file name</source>
        <translation>Au&amp;tomatischer Dateiname</translation>
    </message>
    <message>
        <source>&amp;Prefix:</source>
        <translation>&amp;Präfix:</translation>
    </message>
    <message>
        <source>O&amp;utput Folder:</source>
        <translation>A&amp;usgabeordner:</translation>
    </message>
    <message>
        <source>Choose output folder</source>
        <translation>Ausgabeordner wählen</translation>
    </message>
    <message>
        <source>Image File</source>
        <translation>Bilddatei</translation>
    </message>
    <message>
        <source>&amp;Catalog Folder:</source>
        <translation>&amp;Katalogordner:</translation>
    </message>
    <message>
        <source>Choose catalog folder</source>
        <translation>Katalogordner wählen</translation>
    </message>
    <message>
        <source>How to name files added to the catalog</source>
        <translation>Benennung der Dateien im Katalog</translation>
    </message>
    <message>
        <source>&amp;Automatic file name (IMAGE-xxxx.BMP)</source>
        <translation>&amp;Automatischer Dateiname (IMAGE-xxxx.BMP)</translation>
    </message>
    <message>
        <source>Catalog</source>
        <translation>Katalog</translation>
    </message>
    <message>
        <source>&amp;Automatic file name (IMAGE-xxxx.%1)</source>
        <translation>&amp;Automatischer Dateiname (IMAGE-xxxx.%1)</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Durchsuchen</translation>
    </message>
    <message>
        <source>BMP - Windows Bitmap</source>
        <translation>BMP – Windows-Bitmap</translation>
    </message>
    <message>
        <source>JPG - JPEG Image</source>
        <translation>JPG – JPEG-Bild</translation>
    </message>
    <message>
        <source>TIFF - Tagged Image Format</source>
        <translation>TIFF – Tagged Image Format</translation>
    </message>
    <message>
        <source>PNG - Portable Network Graphics</source>
        <translation>PNG – Portable Network Graphics</translation>
    </message>
    <message>
        <source>Create Folder</source>
        <translation>Ordner erstellen</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Output folder does not exists.<byte value="xd"/><byte value="xd"/>Would you like to create it now?</source>
        <translation>Der Ausgabeordner existiert nicht.<byte value="xd"/><byte value="xd"/>Möchten Sie ihn jetzt erstellen?</translation>
    </message>
    <message>
        <source>Unable to create output folder.</source>
        <translation>Der Ausgabeordner kann nicht erstellt werden.</translation>
    </message>
    <message>
        <source>Catalog folder does not exists.<byte value="xd"/><byte value="xd"/>Would you like to create it now?</source>
        <translation>Der Katalogordner existiert nicht.<byte value="xd"/><byte value="xd"/>Möchten Sie ihn jetzt erstellen?</translation>
    </message>
    <message>
        <source>Unable to create catalog folder.</source>
        <translation>Der Katalogordner kann nicht erstellt werden.</translation>
    </message>
</context>
<context>
    <name>orv::TPinForm</name>
    <message>
        <source>Pinned Capture</source>
        <translation>Angeheftete Aufnahme</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>&amp;Save...</source>
        <translation>&amp;Speichern...</translation>
    </message>
    <message>
        <source>&amp;Open as Capture Window</source>
        <translation>Als Aufnahme&amp;fenster öffnen</translation>
    </message>
    <message>
        <source>C&amp;lose</source>
        <translation>Schl&amp;ießen</translation>
    </message>
</context>
<context>
    <name>orv::TPreviewForm</name>
    <message>
        <source>Preview Output</source>
        <translation>Vorschau der Ausgabe</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>Werkzeugleiste</translation>
    </message>
    <message>
        <source>Accept Capture</source>
        <translation>Aufnahme übernehmen</translation>
    </message>
    <message>
        <source>Accept the capture</source>
        <translation>Übernimmt die Aufnahme</translation>
    </message>
    <message>
        <source>Don&apos;t Accept Capture</source>
        <translation>Aufnahme verwerfen</translation>
    </message>
    <message>
        <source>Does not accept the capture</source>
        <translation>Verwirft die Aufnahme</translation>
    </message>
    <message>
        <source>Fit to Window</source>
        <translation>In Fenster einpassen</translation>
    </message>
    <message>
        <source>Shows the whole capture; off shows it pixel for pixel</source>
        <translation>Zeigt die ganze Aufnahme; aus zeigt sie Pixel für Pixel</translation>
    </message>
</context>
<context>
    <name>orv::TQuickHelpForm</name>
    <message>
        <source>Quick Help</source>
        <translation>Kurzhilfe</translation>
    </message>
    <message>
        <source>1.  Select the input type you wish to capture from the INPUT menu.</source>
        <translation>1.  Wählen Sie im Menü EINGABE aus, was Sie aufnehmen möchten.</translation>
    </message>
    <message>
        <source>2.  Select the desired output device from the OUTPUT menu. FILE writes a file at once only with Auto-save on (Program Preferences); otherwise the capture opens in a window, and Save Image writes it.</source>
        <translation>2.  Wählen Sie im Menü AUSGABE das gewünschte Ziel. DATEI schreibt nur mit automatischem Speichern (Programmeinstellungen) sofort eine Datei; sonst öffnet sich die Aufnahme in einem Fenster, und „Bild speichern“ schreibt sie.</translation>
    </message>
    <message>
        <source>3.  To capture the selected input, define a capture hotkey from the OPTIONS menu and press it.</source>
        <translation>3.  Um die gewählte Eingabe aufzunehmen, legen Sie im Menü OPTIONEN ein Tastenkürzel fest und drücken es.</translation>
    </message>
    <message>
        <source>3.  To capture the selected input, press %1.</source>
        <translation>3.  Um die gewählte Eingabe aufzunehmen, drücken Sie %1.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>orv::TResizeForm</name>
    <message>
        <source>Resize</source>
        <translation>Größe ändern</translation>
    </message>
    <message>
        <source> Image </source>
        <translation> Bild </translation>
    </message>
    <message>
        <source>&amp;Percent of original size:</source>
        <translation>&amp;Prozent der Originalgröße:</translation>
    </message>
    <message>
        <source>&amp;Width, in pixels:</source>
        <translation>&amp;Breite in Pixeln:</translation>
    </message>
    <message>
        <source>&amp;Height, in pixels:</source>
        <translation>&amp;Höhe in Pixeln:</translation>
    </message>
    <message>
        <source> Options </source>
        <translation> Optionen </translation>
    </message>
    <message>
        <source>&amp;Keep aspect ratio</source>
        <translation>Seitenverhältnis &amp;beibehalten</translation>
    </message>
    <message>
        <source>&amp;Radius:</source>
        <translation>&amp;Radius:</translation>
    </message>
    <message>
        <source> Resample </source>
        <translation> Neu berechnen </translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Percent of original size</source>
        <translation>Prozent der Originalgröße</translation>
    </message>
</context>
<context>
    <name>orv::TSnapForm</name>
    <message>
        <source>Snap and Annotate</source>
        <translation>Aufnehmen und beschriften</translation>
    </message>
    <message>
        <source>Colour</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Undo (Ctrl+Z)</source>
        <translation>Rückgängig (Strg+Z)</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Redo (Ctrl+Shift+Z)</source>
        <translation>Wiederholen (Strg+Umschalt+Z)</translation>
    </message>
    <message>
        <source>Adjust selection</source>
        <translation>Auswahl anpassen</translation>
    </message>
    <message>
        <source>Pen</source>
        <translation>Stift</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Linie</translation>
    </message>
    <message>
        <source>Arrow</source>
        <translation>Pfeil</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>Rechteck</translation>
    </message>
    <message>
        <source>Ellipse</source>
        <translation>Ellipse</translation>
    </message>
    <message>
        <source>Highlighter</source>
        <translation>Textmarker</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Numbered marker</source>
        <translation>Nummerierte Markierung</translation>
    </message>
    <message>
        <source>Pixelate</source>
        <translation>Verpixeln</translation>
    </message>
    <message>
        <source>Blur</source>
        <translation>Weichzeichnen</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Copy to the clipboard (Enter, Ctrl+C)</source>
        <translation>In die Zwischenablage kopieren (Eingabe, Strg+C)</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Save with the automatic name (Ctrl+S)</source>
        <translation>Mit dem automatischen Namen speichern (Strg+S)</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <source>Save as (Ctrl+Shift+S)</source>
        <translation>Speichern unter (Strg+Umschalt+S)</translation>
    </message>
    <message>
        <source>Pin</source>
        <translation>Anheften</translation>
    </message>
    <message>
        <source>Pin to the screen (Ctrl+P)</source>
        <translation>Auf dem Bildschirm anheften (Strg+P)</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Open as a capture window (Ctrl+O)</source>
        <translation>Als Aufnahmefenster öffnen (Strg+O)</translation>
    </message>
    <message>
        <source>Copy the text in the selection (Ctrl+T)</source>
        <translation>Den Text in der Auswahl kopieren (Strg+T)</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Close without delivering (Esc)</source>
        <translation>Schließen ohne Ausgabe (Esc)</translation>
    </message>
    <message>
        <source>Other...</source>
        <translation>Andere...</translation>
    </message>
    <message>
        <source>Colour (C)</source>
        <translation>Farbe (C)</translation>
    </message>
    <message>
        <source>Width %1 pixels (%2)</source>
        <translation>Breite %1 Pixel (%2)</translation>
    </message>
</context>
<context>
    <name>orv::TTextEffectForm</name>
    <message>
        <source>Add Text</source>
        <translation>Text hinzufügen</translation>
    </message>
    <message>
        <source>Add Text To Image</source>
        <translation>Text zum Bild hinzufügen</translation>
    </message>
    <message>
        <source>Enter text:</source>
        <translation>Text eingeben:</translation>
    </message>
    <message>
        <source>Font name:</source>
        <translation>Schriftart:</translation>
    </message>
    <message>
        <source>Font size:</source>
        <translation>Schriftgröße:</translation>
    </message>
    <message>
        <source>Text color:</source>
        <translation>Textfarbe:</translation>
    </message>
    <message>
        <source>Format options:</source>
        <translation>Formatierung:</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Fett</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Kursiv</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Unterstrichen</translation>
    </message>
    <message>
        <source>Strikeout</source>
        <translation>Durchgestrichen</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Anwenden</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Place Your Text Here</source>
        <translation>Ihr Text hier</translation>
    </message>
</context>
<context>
    <name>orv::TWizardForm</name>
    <message>
        <source>Capture Wizard</source>
        <translation>Aufnahmeassistent</translation>
    </message>
    <message>
        <source>&amp;More Info...</source>
        <translation>&amp;Weitere Informationen...</translation>
    </message>
    <message>
        <source>Welcome!</source>
        <translation>Willkommen!</translation>
    </message>
    <message>
        <source>This wizard will step you through the basic Orvandel concepts. It will help you to select options needed to perform simple capture of images.</source>
        <translation>Dieser Assistent führt Sie durch die Grundbegriffe von Orvandel. Er hilft Ihnen, die Optionen für eine einfache Bildschirmaufnahme zu wählen.</translation>
    </message>
    <message>
        <source>The basics for capturing images are:</source>
        <translation>Die Grundlagen der Bildschirmaufnahme:</translation>
    </message>
    <message>
        <source>Select Input</source>
        <translation>Eingabe wählen</translation>
    </message>
    <message>
        <source>First of all, select what you want to capture. Here are the options available:</source>
        <translation>Wählen Sie zuerst, was Sie aufnehmen möchten. Diese Möglichkeiten gibt es:</translation>
    </message>
    <message>
        <source>I want to capture a</source>
        <translation>Ich möchte aufnehmen:</translation>
    </message>
    <message>
        <source>Screen - capture everything you see on your screen</source>
        <translation>Bildschirm – alles aufnehmen, was Sie auf dem Bildschirm sehen</translation>
    </message>
    <message>
        <source>Active Window - capture only the active window</source>
        <translation>Aktives Fenster – nur das aktive Fenster aufnehmen</translation>
    </message>
    <message>
        <source>Region - capture a fixed region of your screen</source>
        <translation>Bereich – einen festen Bereich des Bildschirms aufnehmen</translation>
    </message>
    <message>
        <source>Select Output</source>
        <translation>Ausgabe wählen</translation>
    </message>
    <message>
        <source>Next, select what you want to do with the capture:</source>
        <translation>Wählen Sie als Nächstes, was mit der Aufnahme geschehen soll:</translation>
    </message>
    <message>
        <source>I want to send my capture to a</source>
        <translation>Ich möchte meine Aufnahme senden an:</translation>
    </message>
    <message>
        <source>Printer - the default printer</source>
        <translation>Drucker – den Standarddrucker</translation>
    </message>
    <message>
        <source>Graphics file - save capture as PNG, JPEG, TIFF or BMP image</source>
        <translation>Grafikdatei – die Aufnahme als PNG-, JPEG-, TIFF- oder BMP-Bild speichern</translation>
    </message>
    <message>
        <source>Clipboard - paste the capture into another program</source>
        <translation>Zwischenablage – die Aufnahme in ein anderes Programm einfügen</translation>
    </message>
    <message>
        <source>Catalog folder - store capture for later viewing and management</source>
        <translation>Katalogordner – die Aufnahme zum späteren Ansehen und Verwalten ablegen</translation>
    </message>
    <message>
        <source>Start Capture</source>
        <translation>Aufnahme starten</translation>
    </message>
    <message>
        <source>Now you&apos;re ready to do your first capture. Remember, to do a capture you just press the Orvandel hotkey! Using Orvandel is that simple!</source>
        <translation>Jetzt sind Sie bereit für Ihre erste Aufnahme. Denken Sie daran: Für eine Aufnahme drücken Sie einfach das Orvandel-Tastenkürzel! So einfach ist Orvandel!</translation>
    </message>
    <message>
        <source>Your current capture hotkey is</source>
        <translation>Ihr aktuelles Tastenkürzel für die Aufnahme ist</translation>
    </message>
    <message>
        <source>&amp;Change Hotkey...</source>
        <translation>Tastenkürzel &amp;ändern...</translation>
    </message>
    <message>
        <source>Finished!</source>
        <translation>Fertig!</translation>
    </message>
    <message>
        <source>Now that you know the basics, be sure to use Orvandel at its best. You can find more information about what it can do in the program&apos;s help file.</source>
        <translation>Jetzt kennen Sie die Grundlagen – nutzen Sie Orvandel voll aus. Mehr über seine Möglichkeiten finden Sie im Handbuch des Programms.</translation>
    </message>
    <message>
        <source>&lt; &amp;Back</source>
        <translation>&lt; &amp;Zurück</translation>
    </message>
    <message>
        <source>&amp;Next &gt;</source>
        <translation>&amp;Weiter &gt;</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>&amp;Finish</source>
        <translation>&amp;Fertigstellen</translation>
    </message>
    <message>
        <source>Captures are saved as PNG unless you choose<byte value="xd"/>
another format in the Output properties.<byte value="xd"/>
<byte value="xd"/>
To customize output options, click the Properties<byte value="xd"/>
item from the Output menu.</source>
        <translation>Aufnahmen werden als PNG gespeichert, sofern Sie<byte value="xd"/>
in den Ausgabe-Eigenschaften kein anderes Format wählen.<byte value="xd"/>
<byte value="xd"/>
Um die Ausgabeoptionen anzupassen, wählen Sie<byte value="xd"/>
im Menü Ausgabe den Eintrag Eigenschaften.</translation>
    </message>
    <message>
        <source>You can use several combinations of keys<byte value="xd"/>
to define your capture hotkey. There are also<byte value="xd"/>
available hotkeys for hiding/unhiding Orvandel<byte value="xd"/>
and also to repeat the last capture performed.<byte value="xd"/>
<byte value="xd"/>
Press the Change Hotkey button to modify these<byte value="xd"/>
hotkeys.</source>
        <translation>Sie können verschiedene Tastenkombinationen<byte value="xd"/>
als Tastenkürzel für die Aufnahme festlegen. Außerdem<byte value="xd"/>
gibt es Tastenkürzel zum Aus- und Einblenden von Orvandel<byte value="xd"/>
und zum Wiederholen der letzten Aufnahme.<byte value="xd"/>
<byte value="xd"/>
Mit der Schaltfläche „Tastenkürzel ändern“ passen Sie<byte value="xd"/>
diese Tastenkürzel an.</translation>
    </message>
    <message>
        <source>You can find out more about the program from<byte value="xd"/>
the help file that comes as plain text. However,<byte value="xd"/>
you can also click the Program Information item<byte value="xd"/>
in the Help menu for support.<byte value="xd"/>
<byte value="xd"/>
The Help menu offers help to those that are new<byte value="xd"/>
to using Orvandel. Be sure to check it out.</source>
        <translation>Mehr über das Programm erfahren Sie<byte value="xd"/>
im Handbuch. Sie können auch<byte value="xd"/>
im Menü Hilfe die Programminformationen<byte value="xd"/>
für Unterstützung aufrufen.<byte value="xd"/>
<byte value="xd"/>
Das Menü Hilfe bietet Hilfe für alle, die<byte value="xd"/>
Orvandel neu verwenden. Schauen Sie hinein.</translation>
    </message>
    <message>
        <source>Select what you want to capture (Input)</source>
        <translation>Wählen, was aufgenommen wird (Eingabe)</translation>
    </message>
    <message>
        <source>Select where you want the capture to go to (Output)</source>
        <translation>Wählen, wohin die Aufnahme geht (Ausgabe)</translation>
    </message>
    <message>
        <source>Press the program &quot;Hotkey&quot; whenever you want to do a capture.</source>
        <translation>Das „Tastenkürzel“ des Programms drücken, wann immer Sie etwas aufnehmen möchten.</translation>
    </message>
    <message>
        <source>More Information</source>
        <translation>Weitere Informationen</translation>
    </message>
</context>
<context>
    <name>orv::TWriteForm</name>
    <message>
        <source>Create Slideshow</source>
        <translation>Diaschau erstellen</translation>
    </message>
    <message>
        <source>  Create Slideshow</source>
        <translation>  Diaschau erstellen</translation>
    </message>
    <message>
        <source>We will start by adding the images that will comprise our slideshow. To add an image, click the Add button below. Once you are ready, you can go to step 2 of the process.</source>
        <translation>Fügen Sie zuerst die Bilder hinzu, aus denen die Diaschau bestehen soll. Klicken Sie dazu unten auf „Bilddatei(en) hinzufügen“. Danach können Sie zu Schritt 2 weitergehen.</translation>
    </message>
    <message>
        <source>Delete Selected from List</source>
        <translation>Ausgewählte aus der Liste entfernen</translation>
    </message>
    <message>
        <source>Add Image File(s)</source>
        <translation>Bilddatei(en) hinzufügen</translation>
    </message>
    <message>
        <source>Clear List</source>
        <translation>Liste leeren</translation>
    </message>
    <message>
        <source>1: Images</source>
        <translation>1: Bilder</translation>
    </message>
    <message>
        <source>Next, let&apos;s add the wavefile for our video.</source>
        <translation>Fügen Sie als Nächstes die Wave-Datei für das Video hinzu.</translation>
    </message>
    <message>
        <source>Wave File: </source>
        <translation>Wave-Datei: </translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Durchsuchen</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Abspielen</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>0 sec</source>
        <translation>0 s</translation>
    </message>
    <message>
        <source>2: Wave File</source>
        <translation>2: Wave-Datei</translation>
    </message>
    <message>
        <source>Compress Options (if available)</source>
        <translation>Kompressionsoptionen (falls vorhanden)</translation>
    </message>
    <message>
        <source>On-the-fly compression</source>
        <translation>Komprimierung während des Schreibens</translation>
    </message>
    <message>
        <source>Stretch Images</source>
        <translation>Bilder strecken</translation>
    </message>
    <message>
        <source>Frame Width</source>
        <translation>Bildbreite</translation>
    </message>
    <message>
        <source>Frame Height</source>
        <translation>Bildhöhe</translation>
    </message>
    <message>
        <source>Frame Time [ms]</source>
        <translation>Bilddauer [ms]</translation>
    </message>
    <message>
        <source>Pixel Format</source>
        <translation>Pixelformat</translation>
    </message>
    <message>
        <source>Compression</source>
        <translation>Kompression</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Qualität</translation>
    </message>
    <message>
        <source>Note: The codecs come from libavcodec. MPEG-4 Part 2 wants even frame sizes; FFV1 and HuffYUV are lossless and take any size, but make large files.</source>
        <translation>Hinweis: Die Codecs stammen aus libavcodec. MPEG-4 Part 2 braucht gerade Bildmaße; FFV1 und HuffYUV sind verlustfrei und nehmen jede Größe, erzeugen aber große Dateien.</translation>
    </message>
    <message>
        <source>3: AVI Settings</source>
        <translation>3: AVI-Einstellungen</translation>
    </message>
    <message>
        <source>No File</source>
        <translation>Keine Datei</translation>
    </message>
    <message>
        <source>Choose Output AVI Filename</source>
        <translation>Name der AVI-Ausgabedatei wählen</translation>
    </message>
    <message>
        <source>Write</source>
        <translation>Schreiben</translation>
    </message>
    <message>
        <source>4: Write</source>
        <translation>4: Schreiben</translation>
    </message>
    <message>
        <source>Preview In Media Player</source>
        <translation>Im Medienspieler ansehen</translation>
    </message>
    <message>
        <source>5: Watch</source>
        <translation>5: Ansehen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>... Initializing Video</source>
        <translation>... Video wird vorbereitet</translation>
    </message>
    <message>
        <source>... Adding Video Frames</source>
        <translation>... Videobilder werden hinzugefügt</translation>
    </message>
    <message>
        <source>... Writing Final File</source>
        <translation>... Datei wird fertiggestellt</translation>
    </message>
    <message>
        <source>... Done</source>
        <translation>... Fertig</translation>
    </message>
    <message>
        <source>24 Bit</source>
        <translation>24 Bit</translation>
    </message>
    <message>
        <source>32 Bit</source>
        <translation>32 Bit</translation>
    </message>
    <message>
        <source>Highest</source>
        <translation>Höchste</translation>
    </message>
    <message>
        <source>Very High</source>
        <translation>Sehr hoch</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Hoch</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Mittel</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Niedrig</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Wave Files</source>
        <translation>Wave-Dateien</translation>
    </message>
    <message>
        <source>Avi-Files</source>
        <translation>AVI-Dateien</translation>
    </message>
    <message>
        <source>Choose an output file name first!</source>
        <translation>Wählen Sie zuerst einen Namen für die Ausgabedatei!</translation>
    </message>
    <message>
        <source>No images selected.</source>
        <translation>Keine Bilder ausgewählt.</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>File exists, overwrite?</source>
        <translation>Die Datei existiert. Überschreiben?</translation>
    </message>
    <message>
        <source>AVI file not found!</source>
        <translation>AVI-Datei nicht gefunden!</translation>
    </message>
    <message>
        <source>  1 Bit </source>
        <translation>  1 Bit </translation>
    </message>
    <message>
        <source>  4 Bit  </source>
        <translation>  4 Bit  </translation>
    </message>
    <message>
        <source>  8 Bit</source>
        <translation>  8 Bit</translation>
    </message>
</context>
<context>
    <name>orv::TfmGraphicsResource</name>
    <message>
        <source>Edit Image</source>
        <translation>Bild bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Image</source>
        <translation>&amp;Bild</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Breite</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Höhe</translation>
    </message>
    <message>
        <source>Pixel Format</source>
        <translation>Pixelformat</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Anwenden</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>&amp;Cut</source>
        <translation>A&amp;usschneiden</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Einfügen</translation>
    </message>
    <message>
        <source>&amp;Select All</source>
        <translation>&amp;Alles auswählen</translation>
    </message>
    <message>
        <source>Tool Palettes</source>
        <translation>Werkzeugpaletten</translation>
    </message>
    <message>
        <source>Drawing Tools</source>
        <translation>Zeichenwerkzeuge</translation>
    </message>
    <message>
        <source>Colors</source>
        <translation>Farben</translation>
    </message>
    <message>
        <source>Line width:</source>
        <translation>Linienbreite:</translation>
    </message>
    <message>
        <source>Draw arrows</source>
        <translation>Pfeile zeichnen</translation>
    </message>
    <message>
        <source>Select Rectangle</source>
        <translation>Rechteck auswählen</translation>
    </message>
    <message>
        <source>Select Shape</source>
        <translation>Form auswählen</translation>
    </message>
    <message>
        <source>Dropper</source>
        <translation>Pipette</translation>
    </message>
    <message>
        <source>Flood Fill</source>
        <translation>Füllen</translation>
    </message>
    <message>
        <source>Magnifier</source>
        <translation>Lupe</translation>
    </message>
    <message>
        <source>Pencil</source>
        <translation>Bleistift</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Linie</translation>
    </message>
    <message>
        <source>Frame Rectangle</source>
        <translation>Rechteckrahmen</translation>
    </message>
    <message>
        <source>Filled Rectangle</source>
        <translation>Gefülltes Rechteck</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>Rechteck</translation>
    </message>
    <message>
        <source>Round Frame Rectangle</source>
        <translation>Abgerundeter Rechteckrahmen</translation>
    </message>
    <message>
        <source>Filled Round Rectangle</source>
        <translation>Gefülltes abgerundetes Rechteck</translation>
    </message>
    <message>
        <source>Round Rectangle</source>
        <translation>Abgerundetes Rechteck</translation>
    </message>
    <message>
        <source>Framed Elllipse</source>
        <translation>Ellipsenrahmen</translation>
    </message>
    <message>
        <source>Filled Ellipse</source>
        <translation>Gefüllte Ellipse</translation>
    </message>
    <message>
        <source>Ellipse</source>
        <translation>Ellipse</translation>
    </message>
    <message>
        <source>1 Bit</source>
        <translation>1 Bit</translation>
    </message>
    <message>
        <source>4 Bit</source>
        <translation>4 Bit</translation>
    </message>
    <message>
        <source>8 Bit</source>
        <translation>8 Bit</translation>
    </message>
    <message>
        <source>24 Bit</source>
        <translation>24 Bit</translation>
    </message>
    <message>
        <source>32 Bit</source>
        <translation>32 Bit</translation>
    </message>
    <message>
        <source>&amp;Colors Palette</source>
        <translation>&amp;Farbpalette</translation>
    </message>
    <message>
        <source>&amp;Drawing Tools Palette</source>
        <translation>&amp;Zeichenwerkzeugpalette</translation>
    </message>
    <message>
        <source>Drawing tool</source>
        <translation>Zeichenwerkzeug</translation>
    </message>
    <message>
        <source>Foreground colour</source>
        <translation>Vordergrundfarbe</translation>
    </message>
    <message>
        <source>Background colour</source>
        <translation>Hintergrundfarbe</translation>
    </message>
    <message>
        <source>Colour palette</source>
        <translation>Farbpalette</translation>
    </message>
    <message>
        <source>Left click picks the foreground colour, right click the background colour</source>
        <translation>Linksklick wählt die Vordergrundfarbe, Rechtsklick die Hintergrundfarbe</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Helligkeit</translation>
    </message>
    <message>
        <source>Line width</source>
        <translation>Linienbreite</translation>
    </message>
</context>
</TS>
