<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>orv::DialogKit</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation>&amp;Appliquer</translation>
    </message>
</context>
<context>
    <name>orv::RecordingFrame</name>
    <message>
        <source>Stop</source>
        <translation>Arrêter</translation>
    </message>
</context>
<context>
    <name>orv::TCaptureForm</name>
    <message>
        <source>Copy File Path</source>
        <translation>Copier le chemin du fichier</translation>
    </message>
    <message>
        <source>Show in Folder</source>
        <translation>Afficher dans le dossier</translation>
    </message>
    <message>
        <source>Pin to Screen</source>
        <translation>Épingler à l&apos;écran</translation>
    </message>
    <message>
        <source>No Image</source>
        <translation>Aucune image</translation>
    </message>
</context>
<context>
    <name>orv::TCaptureObjectForm</name>
    <message>
        <source>Capture Object</source>
        <translation>Capturer un objet</translation>
    </message>
</context>
<context>
    <name>orv::TCaptureRectForm</name>
    <message>
        <source>In here you can see a<byte value="xd"/>
zoomed in portion<byte value="xd"/>
of your screen</source>
        <translation>Vous voyez ici une<byte value="xd"/>
partie agrandie<byte value="xd"/>
de votre écran</translation>
    </message>
</context>
<context>
    <name>orv::TEffectForm</name>
    <message>
        <source>&amp;Fit</source>
        <translation>&amp;Ajuster</translation>
    </message>
    <message>
        <source>Shows the whole picture; off shows it pixel for pixel</source>
        <translation>Affiche l&apos;image entière ; désactivé, l&apos;affiche pixel par pixel</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Appliquer</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Intensité</translation>
    </message>
</context>
<context>
    <name>orv::TInputForm</name>
    <message>
        <source>Input Properties</source>
        <translation>Propriétés de l&apos;entrée</translation>
    </message>
    <message>
        <source>Capture Options</source>
        <translation>Options de capture</translation>
    </message>
    <message>
        <source>H&amp;ide the program on capture</source>
        <translation>&amp;Masquer le programme pendant la capture</translation>
    </message>
    <message>
        <source>&amp;Beep on start capture</source>
        <translation>&amp;Bip au début de la capture</translation>
    </message>
    <message>
        <source>&amp;Defaults</source>
        <translation>&amp;Valeurs par défaut</translation>
    </message>
    <message>
        <source>Refresh Time</source>
        <translation>Temps d&apos;attente</translation>
    </message>
    <message>
        <source>Enter time to wait for desktop &amp;repaint:</source>
        <translation>Temps d&apos;attente pour le &amp;rafraîchissement du bureau :</translation>
    </message>
    <message>
        <source>milliseconds (20 recommended)</source>
        <translation>millisecondes (20 recommandé)</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Général</translation>
    </message>
    <message>
        <source>Enable Timer-Activated Capture</source>
        <translation>Activer la capture programmée</translation>
    </message>
    <message>
        <source>Automatic timer-activated captures will start immediately after the next capture you perform.<byte value="xd"/>
<byte value="xd"/>
To stop the timer, press the hotkey again.</source>
        <translation>Les captures programmées commenceront juste après votre prochaine capture.<byte value="xd"/>
<byte value="xd"/>
Pour arrêter la minuterie, appuyez de nouveau sur le raccourci.</translation>
    </message>
    <message>
        <source>Frequency</source>
        <translation>Fréquence</translation>
    </message>
    <message>
        <source>&amp;Perform capture every:</source>
        <translation>&amp;Effectuer une capture toutes les :</translation>
    </message>
    <message>
        <source>&amp;Hours</source>
        <translation>&amp;Heures</translation>
    </message>
    <message>
        <source>&amp;Minutes</source>
        <translation>&amp;Minutes</translation>
    </message>
    <message>
        <source>&amp;Seconds</source>
        <translation>&amp;Secondes</translation>
    </message>
    <message>
        <source>Millisec&amp;onds</source>
        <translation>Millisec&amp;ondes</translation>
    </message>
    <message>
        <source>Capture Timer</source>
        <translation>Minuterie</translation>
    </message>
    <message>
        <source>Rectangle dimensions (in pixels)</source>
        <translation>Dimensions du rectangle (en pixels)</translation>
    </message>
    <message>
        <source>&amp;Width:</source>
        <translation>&amp;Largeur :</translation>
    </message>
    <message>
        <source>&amp;Height:</source>
        <translation>&amp;Hauteur :</translation>
    </message>
    <message>
        <source>Starting X:</source>
        <translation>X de départ :</translation>
    </message>
    <message>
        <source>Starting Y:</source>
        <translation>Y de départ :</translation>
    </message>
    <message>
        <source>Fixed Region</source>
        <translation>Zone fixe</translation>
    </message>
    <message>
        <source>&quot;Current monitor&quot; captures the monitor under the mouse pointer. The command line&apos;s capture --monitor N captures monitor N:</source>
        <translation>« Moniteur actuel » capture le moniteur sous le pointeur de la souris. capture --monitor N en ligne de commande capture le moniteur N :</translation>
    </message>
    <message>
        <source>%1: %2 x %3 at %4, %5</source>
        <translation>%1 : %2 x %3 à %4, %5</translation>
    </message>
    <message>
        <source>  - this window</source>
        <translation>  – cette fenêtre</translation>
    </message>
    <message>
        <source>Use as &amp;fixed region</source>
        <translation>Utiliser comme zone &amp;fixe</translation>
    </message>
    <message>
        <source>Monitors</source>
        <translation>Moniteurs</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Avertissement</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
</context>
<context>
    <name>orv::TJPEGForm</name>
    <message>
        <source>JPEG Options</source>
        <translation>Options JPEG</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Qualité</translation>
    </message>
    <message>
        <source>&amp;Grayscale</source>
        <translation>Niveaux de &amp;gris</translation>
    </message>
    <message>
        <source>If checked, the image will be saved in grayscale format</source>
        <translation>Si coché, l&apos;image est enregistrée en niveaux de gris</translation>
    </message>
    <message>
        <source>&amp;Progressive Encoding</source>
        <translation>Codage &amp;progressif</translation>
    </message>
    <message>
        <source>If checked, the image will be displayed using progressive encoding</source>
        <translation>Si coché, l&apos;image s&apos;affiche avec un codage progressif</translation>
    </message>
    <message>
        <source>JPEG &amp;Quality:</source>
        <translation>&amp;Qualité JPEG :</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>orv::TMainForm</name>
    <message>
        <source>Press %1 to capture the %2</source>
        <translation>Appuyez sur %1 pour capturer %2</translation>
    </message>
    <message>
        <source>desktop</source>
        <translation>le bureau</translation>
    </message>
    <message>
        <source>Snap hotkey %1 is held by another program</source>
        <translation>Le raccourci %1 de capture et annotation est pris par un autre programme</translation>
    </message>
    <message>
        <source>%1: choose another in Program Preferences.</source>
        <translation>%1 : choisissez-en un autre dans les préférences du programme.</translation>
    </message>
    <message>
        <source> and </source>
        <translation> et </translation>
    </message>
    <message>
        <source>Unable to register the hotkey %1</source>
        <translation>Impossible d&apos;enregistrer le raccourci %1</translation>
    </message>
    <message>
        <source>Unable to register the hotkeys %1</source>
        <translation>Impossible d&apos;enregistrer les raccourcis %1</translation>
    </message>
    <message>
        <source>. Another program holds them, most likely another Orvandel (started with --new-instance).<byte value="xd"/><byte value="xd"/>Close the other program to use them here, or choose other hotkeys in Program Preferences.</source>
        <translation>. Un autre programme les utilise, très probablement un autre Orvandel (lancé avec --new-instance).<byte value="xd"/><byte value="xd"/>Fermez l&apos;autre programme pour les utiliser ici, ou choisissez d&apos;autres raccourcis dans les préférences du programme.</translation>
    </message>
    <message>
        <source>Hotkeys held by another program: %1</source>
        <translation>Raccourcis pris par un autre programme : %1</translation>
    </message>
    <message>
        <source>Hotkey Error</source>
        <translation>Erreur de raccourci</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Enter Capture Comment</source>
        <translation>Saisir un commentaire pour la capture</translation>
    </message>
    <message>
        <source>Comment:</source>
        <translation>Commentaire :</translation>
    </message>
    <message>
        <source>Unable to capture %1 because no hotkey is defined</source>
        <translation>Impossible de capturer %1 : aucun raccourci n&apos;est défini</translation>
    </message>
    <message>
        <source>Hotkey is not active. You cannot capture the %1</source>
        <translation>Le raccourci n&apos;est pas actif. Vous ne pouvez pas capturer %1</translation>
    </message>
    <message>
        <source>Orvandel is still running; right-click the tray icon to exit</source>
        <translation>Orvandel est toujours en cours d&apos;exécution ; cliquez avec le bouton droit sur l&apos;icône de la zone de notification pour quitter</translation>
    </message>
    <message>
        <source>&amp;Input</source>
        <translation>&amp;Entrée</translation>
    </message>
    <message>
        <source>&amp;Open Image</source>
        <translation>&amp;Ouvrir une image</translation>
    </message>
    <message>
        <source>Sa&amp;ve Image</source>
        <translation>&amp;Enregistrer l&apos;image</translation>
    </message>
    <message>
        <source>&amp;Desktop</source>
        <translation>&amp;Bureau</translation>
    </message>
    <message>
        <source>&amp;Active Window</source>
        <translation>Fenêtre &amp;active</translation>
    </message>
    <message>
        <source>&amp;Fixed Region</source>
        <translation>&amp;Zone fixe</translation>
    </message>
    <message>
        <source>A&amp;rea</source>
        <translation>Zone &amp;libre</translation>
    </message>
    <message>
        <source>O&amp;bject</source>
        <translation>Ob&amp;jet</translation>
    </message>
    <message>
        <source>Current &amp;monitor</source>
        <translation>&amp;Moniteur actuel</translation>
    </message>
    <message>
        <source>Capture &amp;Now</source>
        <translation>Capturer main&amp;tenant</translation>
    </message>
    <message>
        <source>Captures the checked input now</source>
        <translation>Capture maintenant l&apos;entrée cochée</translation>
    </message>
    <message>
        <source>Snap and A&amp;nnotate</source>
        <translation>Capturer et a&amp;nnoter</translation>
    </message>
    <message>
        <source>Select an area of the frozen screen, mark it up and deliver it in one overlay</source>
        <translation>Sélectionner une zone de l&apos;écran figé, l&apos;annoter et la livrer en une seule fois</translation>
    </message>
    <message>
        <source>Re&amp;cord...</source>
        <translation>Enregistrer l&apos;é&amp;cran...</translation>
    </message>
    <message>
        <source>Records the screen as a video or an animated GIF</source>
        <translation>Enregistre l&apos;écran en vidéo ou en GIF animé</translation>
    </message>
    <message>
        <source>&amp;HotKey Is Active</source>
        <translation>Raccourci &amp;global actif</translation>
    </message>
    <message>
        <source>&amp;Show Last Capture</source>
        <translation>Afficher la &amp;dernière capture</translation>
    </message>
    <message>
        <source>&amp;Properties</source>
        <translation>&amp;Propriétés</translation>
    </message>
    <message>
        <source>&amp;Output</source>
        <translation>&amp;Sortie</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;Printer</source>
        <translation>&amp;Imprimante</translation>
    </message>
    <message>
        <source>&amp;Clipboard</source>
        <translation>&amp;Presse-papiers</translation>
    </message>
    <message>
        <source>&amp;Catalog</source>
        <translation>&amp;Catalogue</translation>
    </message>
    <message>
        <source>Pre&amp;view Window</source>
        <translation>Fenêtre d&apos;&amp;aperçu</translation>
    </message>
    <message>
        <source>Optio&amp;ns</source>
        <translation>O&amp;ptions</translation>
    </message>
    <message>
        <source>Build &amp;Slideshow...</source>
        <translation>Créer un &amp;diaporama...</translation>
    </message>
    <message>
        <source>&amp;Program Preferences...</source>
        <translation>&amp;Préférences du programme...</translation>
    </message>
    <message>
        <source>&amp;Save All Settings Now</source>
        <translation>&amp;Enregistrer tous les réglages maintenant</translation>
    </message>
    <message>
        <source>I&amp;mage</source>
        <translation>&amp;Image</translation>
    </message>
    <message>
        <source>Insert &amp;Text...</source>
        <translation>Insérer du &amp;texte...</translation>
    </message>
    <message>
        <source>Inserts text on the captured image</source>
        <translation>Insère du texte dans l&apos;image capturée</translation>
    </message>
    <message>
        <source>Edit &amp;Image...</source>
        <translation>&amp;Modifier l&apos;image...</translation>
    </message>
    <message>
        <source>Edit the image using various drawing tools</source>
        <translation>Modifie l&apos;image avec divers outils de dessin</translation>
    </message>
    <message>
        <source>&amp;Undo Last Operation</source>
        <translation>&amp;Annuler la dernière opération</translation>
    </message>
    <message>
        <source>&amp;Resize</source>
        <translation>&amp;Redimensionner</translation>
    </message>
    <message>
        <source>Copy Te&amp;xt</source>
        <translation>&amp;Copier le texte</translation>
    </message>
    <message>
        <source>Copies the text in the image, or in the part selected with the mouse</source>
        <translation>Copie le texte de l&apos;image, ou de la partie sélectionnée à la souris</translation>
    </message>
    <message>
        <source>&amp;Effects</source>
        <translation>E&amp;ffets</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <source>&amp;Help Contents</source>
        <translation>&amp;Sommaire de l&apos;aide</translation>
    </message>
    <message>
        <source>Home Page</source>
        <translation>Page d&apos;accueil</translation>
    </message>
    <message>
        <source>Technical Support</source>
        <translation>Assistance technique</translation>
    </message>
    <message>
        <source>Customer Service</source>
        <translation>Service client</translation>
    </message>
    <message>
        <source>&amp;Quick Help</source>
        <translation>Aide &amp;rapide</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>À &amp;propos...</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>Barre d&apos;outils</translation>
    </message>
    <message>
        <source>Save|Saves the current image</source>
        <translation>Enregistrer|Enregistre l&apos;image courante</translation>
    </message>
    <message>
        <source>Close|Closes the current image</source>
        <translation>Fermer|Ferme l&apos;image courante</translation>
    </message>
    <message>
        <source>Save Settings|Saves the program settings</source>
        <translation>Enregistrer les réglages|Enregistre les réglages du programme</translation>
    </message>
    <message>
        <source>Capture Now|Captures the checked input now</source>
        <translation>Capturer maintenant|Capture maintenant l&apos;entrée cochée</translation>
    </message>
    <message>
        <source>Hotkey|Determines whether the hotkey is active or not</source>
        <translation>Raccourci|Indique si le raccourci est actif ou non</translation>
    </message>
    <message>
        <source>Preview|Preview the image before accepting capture</source>
        <translation>Aperçu|Affiche l&apos;image avant d&apos;accepter la capture</translation>
    </message>
    <message>
        <source>Undo|Undoes the last operation</source>
        <translation>Annuler|Annule la dernière opération</translation>
    </message>
    <message>
        <source>Wizard|Starts the capture wizard</source>
        <translation>Assistant|Lance l&apos;assistant de capture</translation>
    </message>
    <message>
        <source>Help|Quick help</source>
        <translation>Aide|Aide rapide</translation>
    </message>
    <message>
        <source>Exit|Closes the program</source>
        <translation>Quitter|Ferme le programme</translation>
    </message>
    <message>
        <source>No Image</source>
        <translation>Aucune image</translation>
    </message>
    <message>
        <source>Open Image</source>
        <translation>Ouvrir une image</translation>
    </message>
    <message>
        <source>Untitled%1</source>
        <translation>Sans titre %1</translation>
    </message>
    <message>
        <source>Help Contents</source>
        <translation>Sommaire de l&apos;aide</translation>
    </message>
    <message>
        <source>The manual &quot;%1&quot; is missing.</source>
        <translation>Le manuel « %1 » est introuvable.</translation>
    </message>
    <message>
        <source>No web browser was found to open<byte value="xd"/>%1<byte value="xd"/><byte value="xd"/>Install a web browser, or open the address in one you have.</source>
        <translation>Aucun navigateur web n&apos;a été trouvé pour ouvrir<byte value="xd"/>%1<byte value="xd"/><byte value="xd"/>Installez un navigateur web, ou ouvrez l&apos;adresse dans celui que vous avez.</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Enregistrer l&apos;écran</translation>
    </message>
    <message>
        <source>Desktop</source>
        <translation>Bureau</translation>
    </message>
    <message>
        <source>Active window</source>
        <translation>Fenêtre active</translation>
    </message>
    <message>
        <source>Monitor %1 (%2)</source>
        <translation>Moniteur %1 (%2)</translation>
    </message>
    <message>
        <source>Region</source>
        <translation>Zone</translation>
    </message>
    <message>
        <source>X,Y,Width,Height</source>
        <translation>X,Y,Largeur,Hauteur</translation>
    </message>
    <message>
        <source> frames a second</source>
        <translation> images par seconde</translation>
    </message>
    <message>
        <source>MKV (H.264, or FFV1 when lossless)</source>
        <translation>MKV (H.264, ou FFV1 si sans perte)</translation>
    </message>
    <message>
        <source>Animated GIF</source>
        <translation>GIF animé</translation>
    </message>
    <message>
        <source>Small file</source>
        <translation>Petit fichier</translation>
    </message>
    <message>
        <source>Balanced</source>
        <translation>Équilibré</translation>
    </message>
    <message>
        <source>Lossless</source>
        <translation>Sans perte</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Aucun</translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation>Microphone</translation>
    </message>
    <message>
        <source>Desktop sound</source>
        <translation>Son du bureau</translation>
    </message>
    <message>
        <source>Both</source>
        <translation>Les deux</translation>
    </message>
    <message>
        <source>Draw the mouse pointer</source>
        <translation>Dessiner le pointeur de la souris</translation>
    </message>
    <message>
        <source>&amp;Input:</source>
        <translation>&amp;Entrée :</translation>
    </message>
    <message>
        <source>Re&amp;gion:</source>
        <translation>&amp;Zone :</translation>
    </message>
    <message>
        <source>&amp;Frame rate:</source>
        <translation>&amp;Fréquence d&apos;images :</translation>
    </message>
    <message>
        <source>F&amp;ormat:</source>
        <translation>F&amp;ormat :</translation>
    </message>
    <message>
        <source>&amp;Quality:</source>
        <translation>&amp;Qualité :</translation>
    </message>
    <message>
        <source>&amp;Sound:</source>
        <translation>&amp;Son :</translation>
    </message>
    <message>
        <source>Fol&amp;der:</source>
        <translation>&amp;Dossier :</translation>
    </message>
    <message>
        <source>&amp;Record</source>
        <translation>&amp;Enregistrer</translation>
    </message>
    <message>
        <source>The region is X,Y,Width,Height, for example 0,0,640,480</source>
        <translation>La zone s&apos;écrit X,Y,Largeur,Hauteur, par exemple 0,0,640,480</translation>
    </message>
    <message>
        <source>The recorder did not start: %1</source>
        <translation>L&apos;enregistreur n&apos;a pas démarré : %1</translation>
    </message>
    <message>
        <source>Stop Re&amp;cording</source>
        <translation>Arrêter l&apos;enre&amp;gistrement</translation>
    </message>
    <message>
        <source>Recording - click to stop</source>
        <translation>Enregistrement – cliquer pour arrêter</translation>
    </message>
    <message>
        <source>Recording to %1</source>
        <translation>Enregistrement dans %1</translation>
    </message>
    <message>
        <source>Recorded %1</source>
        <translation>%1 enregistré</translation>
    </message>
    <message>
        <source>The recording failed: %1</source>
        <translation>L&apos;enregistrement a échoué : %1</translation>
    </message>
    <message>
        <source>&amp;Restore</source>
        <translation>&amp;Restaurer</translation>
    </message>
    <message>
        <source>&amp;Snap and Annotate</source>
        <translation>&amp;Capturer et annoter</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&amp;Window</source>
        <translation>Fe&amp;nêtre</translation>
    </message>
    <message>
        <source>Tile &amp;Horizontal</source>
        <translation>Mosaïque &amp;horizontale</translation>
    </message>
    <message>
        <source>Tile &amp;Vertical</source>
        <translation>Mosaïque &amp;verticale</translation>
    </message>
    <message>
        <source>Ca&amp;scade</source>
        <translation>&amp;Cascade</translation>
    </message>
    <message>
        <source>&amp;Arrange All</source>
        <translation>&amp;Tout réorganiser</translation>
    </message>
    <message>
        <source>&amp;Minimize All</source>
        <translation>Tout ré&amp;duire</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Fermer</translation>
    </message>
    <message>
        <source>C&amp;lose All</source>
        <translation>Fermer to&amp;ut</translation>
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
        <translation>Autres outils</translation>
    </message>
    <message>
        <source>Shows the tool bar&apos;s buttons that do not fit</source>
        <translation>Affiche les boutons de la barre d&apos;outils qui ne tiennent pas</translation>
    </message>
    <message>
        <source>No program to open the manual was found.<byte value="xd"/><byte value="xd"/>The manual is the file<byte value="xd"/>%1<byte value="xd"/><byte value="xd"/>Install a PDF viewer or a web browser, or open the file with one you have.</source>
        <translation>Aucun programme pour ouvrir le manuel n&apos;a été trouvé.<byte value="xd"/><byte value="xd"/>Le manuel est le fichier<byte value="xd"/>%1<byte value="xd"/><byte value="xd"/>Installez un lecteur PDF ou un navigateur web, ou ouvrez le fichier avec un programme dont vous disposez.</translation>
    </message>
    <message>
        <source>Area (drag it on the screen)</source>
        <translation>Zone (à tracer sur l&apos;écran)</translation>
    </message>
    <message>
        <source>Highlight mouse clicks</source>
        <translation>Mettre en évidence les clics de souris</translation>
    </message>
    <message>
        <source>There is no monitor %1 now: recording the desktop</source>
        <translation>Il n&apos;y a plus d&apos;écran %1 : enregistrement du bureau entier</translation>
    </message>
    <message>
        <source>Recording cancelled</source>
        <translation>Enregistrement annulé</translation>
    </message>
    <message>
        <source>Cannot make the folder %1</source>
        <translation>Impossible de créer le dossier %1</translation>
    </message>
    <message>
        <source>Record an Area</source>
        <translation>Enregistrer une zone</translation>
    </message>
    <message>
        <source>There is no active window to record</source>
        <translation>Il n&apos;y a aucune fenêtre active à enregistrer</translation>
    </message>
    <message>
        <source>The rectangle to record lies outside the screen</source>
        <translation>Le rectangle à enregistrer se trouve hors de l&apos;écran</translation>
    </message>
</context>
<context>
    <name>orv::TOptionsForm</name>
    <message>
        <source>Program Preferences</source>
        <translation>Préférences du programme</translation>
    </message>
    <message>
        <source>Capture hotkey</source>
        <translation>Raccourci de capture</translation>
    </message>
    <message>
        <source>Hide/Unhide hotkey</source>
        <translation>Raccourci Masquer/Afficher</translation>
    </message>
    <message>
        <source>Repeat Last Capture hotkey</source>
        <translation>Raccourci « Répéter la dernière capture »</translation>
    </message>
    <message>
        <source>Snap and Annotate hotkey</source>
        <translation>Raccourci « Capturer et annoter »</translation>
    </message>
    <message>
        <source>CTRL</source>
        <translation>CTRL</translation>
    </message>
    <message>
        <source>SHIFT</source>
        <translation>MAJ</translation>
    </message>
    <message>
        <source>ALT</source>
        <translation>ALT</translation>
    </message>
    <message>
        <source>Hotkeys</source>
        <translation>Raccourcis</translation>
    </message>
    <message>
        <source>General options</source>
        <translation>Options générales</translation>
    </message>
    <message>
        <source>Always &amp;save settings on exit</source>
        <translation>Toujours &amp;enregistrer les réglages en quittant</translation>
    </message>
    <message>
        <source>&amp;Use tray icon</source>
        <translation>&amp;Utiliser l&apos;icône de notification</translation>
    </message>
    <message>
        <source>A&amp;uto-save capture (see note below)</source>
        <translation>Enregistrement a&amp;utomatique des captures (voir la note)</translation>
    </message>
    <message>
        <source>Annotation options</source>
        <translation>Options d&apos;annotation</translation>
    </message>
    <message>
        <source>&amp;Write date and time on capture</source>
        <translation>É&amp;crire la date et l&apos;heure sur la capture</translation>
    </message>
    <message>
        <source>&amp;Prompt for capture comment</source>
        <translation>&amp;Demander un commentaire pour la capture</translation>
    </message>
    <message>
        <source>Audible alert when</source>
        <translation>Signal sonore lors du</translation>
    </message>
    <message>
        <source>&amp;Hiding/Unhiding the program</source>
        <translation>&amp;Masquage et de l&apos;affichage du programme</translation>
    </message>
    <message>
        <source>Mouse cursor</source>
        <translation>Pointeur de la souris</translation>
    </message>
    <message>
        <source>Include the mouse &amp;cursor in captures</source>
        <translation>Inclure le &amp;pointeur de la souris dans les captures</translation>
    </message>
    <message>
        <source>Desktop, window, fixed-region and monitor captures; never area or object selections</source>
        <translation>Captures du bureau, d&apos;une fenêtre, d&apos;une zone fixe et d&apos;un moniteur ; jamais pour les sélections de zone ou d&apos;objet</translation>
    </message>
    <message>
        <source>Note:  Auto-saving feature is recommended when using the capture timer.</source>
        <translation>Note : l&apos;enregistrement automatique est recommandé avec la minuterie de capture.</translation>
    </message>
    <message>
        <source>Program Options</source>
        <translation>Options du programme</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>Notifications</translation>
    </message>
    <message>
        <source>Show a &amp;notification after each capture</source>
        <translation>Afficher une &amp;notification après chaque capture</translation>
    </message>
    <message>
        <source>A timer run is told once, when it ends.</source>
        <translation>Une série programmée est signalée une fois, à sa fin.</translation>
    </message>
    <message>
        <source>Saved files</source>
        <translation>Fichiers enregistrés</translation>
    </message>
    <message>
        <source>&amp;Wait until new files are on the disk</source>
        <translation>&amp;Attendre que les nouveaux fichiers soient sur le disque</translation>
    </message>
    <message>
        <source>A replaced file is always on the disk before the old one goes.</source>
        <translation>Un fichier remplacé est toujours sur le disque avant que l&apos;ancien disparaisse.</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>The system&apos;s language</source>
        <translation>Langue du système</translation>
    </message>
    <message>
        <source>English</source>
        <translation>Anglais</translation>
    </message>
    <message>
        <source>Takes effect when the program starts again.</source>
        <translation>Prend effet au prochain démarrage du programme.</translation>
    </message>
    <message>
        <source>Desktop</source>
        <translation>Bureau</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Texte</translation>
    </message>
    <message>
        <source>Hotkey Error</source>
        <translation>Erreur de raccourci</translation>
    </message>
    <message>
        <source><byte value="xd"/><byte value="xd"/>Please choose another key.</source>
        <translation><byte value="xd"/><byte value="xd"/>Veuillez choisir une autre touche.</translation>
    </message>
    <message>
        <source>Copy text from an area hotkey</source>
        <translation>Raccourci « Copier le texte d&apos;une zone »</translation>
    </message>
    <message>
        <source>Recognition languages</source>
        <translation>Langues de reconnaissance</translation>
    </message>
    <message>
        <source>More languages come as packages named tesseract-ocr- and the language (tesseract-ocr-fra, ...).</source>
        <translation>D&apos;autres langues existent en paquets nommés tesseract-ocr- suivi de la langue (tesseract-ocr-fra, ...).</translation>
    </message>
    <message>
        <source>No language data is installed: install tesseract-ocr-eng.</source>
        <translation>Aucune donnée de langue n&apos;est installée : installez tesseract-ocr-eng.</translation>
    </message>
    <message>
        <source>Start/Stop Recording hotkey (the last recording&apos;s choices)</source>
        <translation>Raccourci Démarrer/Arrêter l&apos;enregistrement (choix du dernier enregistrement)</translation>
    </message>
</context>
<context>
    <name>orv::TOutputForm</name>
    <message>
        <source>Output Properties</source>
        <translation>Propriétés de la sortie</translation>
    </message>
    <message>
        <source>Note:  Be careful when using timer-activated captures and printing the output.  If the delay between captures is too small, you may not be able to reach printing the file and the next output will contain the printer dialog.</source>
        <translation>Note : attention aux captures programmées avec impression. Si le délai entre deux captures est trop court, vous n&apos;aurez peut-être pas le temps d&apos;imprimer et la capture suivante contiendra la boîte de dialogue d&apos;impression.</translation>
    </message>
    <message>
        <source>Capture Options</source>
        <translation>Options de capture</translation>
    </message>
    <message>
        <source>&amp;Beep on finish capture</source>
        <translation>&amp;Bip à la fin de la capture</translation>
    </message>
    <message>
        <source>Printer Options</source>
        <translation>Options de l&apos;imprimante</translation>
    </message>
    <message>
        <source>Always show print &amp;dialog before printing</source>
        <translation>Toujours afficher la boîte de &amp;dialogue avant d&apos;imprimer</translation>
    </message>
    <message>
        <source>Printer &amp;Setup</source>
        <translation>&amp;Configuration de l&apos;imprimante</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Général</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Parcourir</translation>
    </message>
    <message>
        <source>File Format</source>
        <translation>Format de fichier</translation>
    </message>
    <message>
        <source>BMP - Windows Bitmap</source>
        <translation>BMP – Bitmap Windows</translation>
    </message>
    <message>
        <source>JPG - JPEG Image</source>
        <translation>JPG – Image JPEG</translation>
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
        <source>&amp;Options</source>
        <translation>&amp;Options</translation>
    </message>
    <message>
        <source>File Name</source>
        <translation>Nom de fichier</translation>
    </message>
    <message>
        <source>As&amp;k for file name</source>
        <translation>&amp;Demander le nom du fichier</translation>
    </message>
    <message>
        <source>&amp;Fixed file name</source>
        <translation>Nom de fichier &amp;fixe</translation>
    </message>
    <message>
        <source>&amp;Name:</source>
        <translation>&amp;Nom :</translation>
    </message>
    <message>
        <source>Au&amp;tomatic file name</source>
        <translation>Nom de fichier au&amp;tomatique</translation>
    </message>
    <message>
        <source>&amp;Prefix:</source>
        <translation>&amp;Préfixe :</translation>
    </message>
    <message>
        <source>O&amp;utput Folder:</source>
        <translation>Dossier de so&amp;rtie :</translation>
    </message>
    <message>
        <source>Choose output folder</source>
        <translation>Choisir le dossier de sortie</translation>
    </message>
    <message>
        <source>Image File</source>
        <translation>Fichier image</translation>
    </message>
    <message>
        <source>&amp;Catalog Folder:</source>
        <translation>Dossier du &amp;catalogue :</translation>
    </message>
    <message>
        <source>Choose catalog folder</source>
        <translation>Choisir le dossier du catalogue</translation>
    </message>
    <message>
        <source>How to name files added to the catalog</source>
        <translation>Nommage des fichiers ajoutés au catalogue</translation>
    </message>
    <message>
        <source>&amp;Automatic file name (IMAGE-xxxx.BMP)</source>
        <translation>Nom de fichier &amp;automatique (IMAGE-xxxx.BMP)</translation>
    </message>
    <message>
        <source>Catalog</source>
        <translation>Catalogue</translation>
    </message>
    <message>
        <source>&amp;Automatic file name (IMAGE-xxxx.%1)</source>
        <translation>Nom de fichier &amp;automatique (IMAGE-xxxx.%1)</translation>
    </message>
    <message>
        <source>Create Folder</source>
        <translation>Créer le dossier</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Output folder does not exists.<byte value="xd"/><byte value="xd"/>Would you like to create it now?</source>
        <translation>Le dossier de sortie n&apos;existe pas.<byte value="xd"/><byte value="xd"/>Voulez-vous le créer maintenant ?</translation>
    </message>
    <message>
        <source>Unable to create output folder.</source>
        <translation>Impossible de créer le dossier de sortie.</translation>
    </message>
    <message>
        <source>Catalog folder does not exists.<byte value="xd"/><byte value="xd"/>Would you like to create it now?</source>
        <translation>Le dossier du catalogue n&apos;existe pas.<byte value="xd"/><byte value="xd"/>Voulez-vous le créer maintenant ?</translation>
    </message>
    <message>
        <source>Unable to create catalog folder.</source>
        <translation>Impossible de créer le dossier du catalogue.</translation>
    </message>
</context>
<context>
    <name>orv::TPinForm</name>
    <message>
        <source>Pinned Capture</source>
        <translation>Capture épinglée</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copier</translation>
    </message>
    <message>
        <source>&amp;Save...</source>
        <translation>&amp;Enregistrer...</translation>
    </message>
    <message>
        <source>&amp;Open as Capture Window</source>
        <translation>&amp;Ouvrir comme fenêtre de capture</translation>
    </message>
    <message>
        <source>C&amp;lose</source>
        <translation>&amp;Fermer</translation>
    </message>
</context>
<context>
    <name>orv::TPreviewForm</name>
    <message>
        <source>Preview Output</source>
        <translation>Aperçu de la sortie</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>Barre d&apos;outils</translation>
    </message>
    <message>
        <source>Accept Capture</source>
        <translation>Accepter la capture</translation>
    </message>
    <message>
        <source>Accept the capture</source>
        <translation>Accepte la capture</translation>
    </message>
    <message>
        <source>Don&apos;t Accept Capture</source>
        <translation>Refuser la capture</translation>
    </message>
    <message>
        <source>Does not accept the capture</source>
        <translation>Refuse la capture</translation>
    </message>
    <message>
        <source>Fit to Window</source>
        <translation>Ajuster à la fenêtre</translation>
    </message>
    <message>
        <source>Shows the whole capture; off shows it pixel for pixel</source>
        <translation>Affiche la capture entière ; désactivé, l&apos;affiche pixel par pixel</translation>
    </message>
</context>
<context>
    <name>orv::TQuickHelpForm</name>
    <message>
        <source>Quick Help</source>
        <translation>Aide rapide</translation>
    </message>
    <message>
        <source>3.  To capture the selected input, define a capture hotkey from the OPTIONS menu and press it.</source>
        <translation>3.  Pour capturer l&apos;entrée choisie, définissez un raccourci de capture dans le menu OPTIONS et appuyez dessus.</translation>
    </message>
    <message>
        <source>3.  To capture the selected input, press %1.</source>
        <translation>3.  Pour capturer l&apos;entrée choisie, appuyez sur %1.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>1.  Select the input type you wish to capture from the INPUT menu.</source>
        <translation>1.  Choisissez dans le menu ENTRÉE ce que vous voulez capturer.</translation>
    </message>
    <message>
        <source>2.  Select the desired output device from the OUTPUT menu. FILE writes a file at once only with Auto-save on (Program Preferences); otherwise the capture opens in a window, and Save Image writes it.</source>
        <translation>2.  Choisissez la destination dans le menu SORTIE. FICHIER n&apos;écrit un fichier immédiatement qu&apos;avec l&apos;enregistrement automatique (préférences du programme) ; sinon la capture s&apos;ouvre dans une fenêtre, et « Enregistrer l&apos;image » l&apos;écrit.</translation>
    </message>
</context>
<context>
    <name>orv::TResizeForm</name>
    <message>
        <source>Resize</source>
        <translation>Redimensionner</translation>
    </message>
    <message>
        <source> Image </source>
        <translation> Image </translation>
    </message>
    <message>
        <source>&amp;Percent of original size:</source>
        <translation>&amp;Pourcentage de la taille d&apos;origine :</translation>
    </message>
    <message>
        <source>&amp;Width, in pixels:</source>
        <translation>&amp;Largeur, en pixels :</translation>
    </message>
    <message>
        <source>&amp;Height, in pixels:</source>
        <translation>&amp;Hauteur, en pixels :</translation>
    </message>
    <message>
        <source> Options </source>
        <translation> Options </translation>
    </message>
    <message>
        <source>&amp;Keep aspect ratio</source>
        <translation>&amp;Conserver les proportions</translation>
    </message>
    <message>
        <source>&amp;Radius:</source>
        <translation>&amp;Rayon :</translation>
    </message>
    <message>
        <source> Resample </source>
        <translation> Rééchantillonnage </translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Percent of original size</source>
        <translation>Pourcentage de la taille d&apos;origine</translation>
    </message>
</context>
<context>
    <name>orv::TSnapForm</name>
    <message>
        <source>Adjust selection</source>
        <translation>Ajuster la sélection</translation>
    </message>
    <message>
        <source>Pen</source>
        <translation>Stylo</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Ligne</translation>
    </message>
    <message>
        <source>Arrow</source>
        <translation>Flèche</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>Rectangle</translation>
    </message>
    <message>
        <source>Ellipse</source>
        <translation>Ellipse</translation>
    </message>
    <message>
        <source>Highlighter</source>
        <translation>Surligneur</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Texte</translation>
    </message>
    <message>
        <source>Numbered marker</source>
        <translation>Marqueur numéroté</translation>
    </message>
    <message>
        <source>Pixelate</source>
        <translation>Pixeliser</translation>
    </message>
    <message>
        <source>Blur</source>
        <translation>Flou</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copier</translation>
    </message>
    <message>
        <source>Copy to the clipboard (Enter, Ctrl+C)</source>
        <translation>Copier dans le presse-papiers (Entrée, Ctrl+C)</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Save with the automatic name (Ctrl+S)</source>
        <translation>Enregistrer avec le nom automatique (Ctrl+S)</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Enregistrer sous</translation>
    </message>
    <message>
        <source>Save as (Ctrl+Shift+S)</source>
        <translation>Enregistrer sous (Ctrl+Maj+S)</translation>
    </message>
    <message>
        <source>Pin</source>
        <translation>Épingler</translation>
    </message>
    <message>
        <source>Pin to the screen (Ctrl+P)</source>
        <translation>Épingler à l&apos;écran (Ctrl+P)</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Open as a capture window (Ctrl+O)</source>
        <translation>Ouvrir comme fenêtre de capture (Ctrl+O)</translation>
    </message>
    <message>
        <source>Copy the text in the selection (Ctrl+T)</source>
        <translation>Copier le texte de la sélection (Ctrl+T)</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Close without delivering (Esc)</source>
        <translation>Fermer sans livrer (Échap)</translation>
    </message>
    <message>
        <source>Snap and Annotate</source>
        <translation>Capturer et annoter</translation>
    </message>
    <message>
        <source>Colour</source>
        <translation>Couleur</translation>
    </message>
    <message>
        <source>Other...</source>
        <translation>Autre...</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Undo (Ctrl+Z)</source>
        <translation>Annuler (Ctrl+Z)</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Rétablir</translation>
    </message>
    <message>
        <source>Redo (Ctrl+Shift+Z)</source>
        <translation>Rétablir (Ctrl+Maj+Z)</translation>
    </message>
    <message>
        <source>Colour (C)</source>
        <translation>Couleur (C)</translation>
    </message>
    <message>
        <source>Width %1 pixels (%2)</source>
        <translation>Largeur %1 pixels (%2)</translation>
    </message>
</context>
<context>
    <name>orv::TTextEffectForm</name>
    <message>
        <source>Place Your Text Here</source>
        <translation>Votre texte ici</translation>
    </message>
    <message>
        <source>Add Text</source>
        <translation>Ajouter du texte</translation>
    </message>
    <message>
        <source>Add Text To Image</source>
        <translation>Ajouter du texte à l&apos;image</translation>
    </message>
    <message>
        <source>Enter text:</source>
        <translation>Saisissez le texte :</translation>
    </message>
    <message>
        <source>Font name:</source>
        <translation>Police :</translation>
    </message>
    <message>
        <source>Font size:</source>
        <translation>Taille de police :</translation>
    </message>
    <message>
        <source>Text color:</source>
        <translation>Couleur du texte :</translation>
    </message>
    <message>
        <source>Format options:</source>
        <translation>Mise en forme :</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Gras</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Italique</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Souligné</translation>
    </message>
    <message>
        <source>Strikeout</source>
        <translation>Barré</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Appliquer</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>orv::TWizardForm</name>
    <message>
        <source>Captures are saved as PNG unless you choose<byte value="xd"/>
another format in the Output properties.<byte value="xd"/>
<byte value="xd"/>
To customize output options, click the Properties<byte value="xd"/>
item from the Output menu.</source>
        <translation>Les captures sont enregistrées en PNG, sauf si vous<byte value="xd"/>
choisissez un autre format dans les propriétés de sortie.<byte value="xd"/>
<byte value="xd"/>
Pour personnaliser la sortie, cliquez sur Propriétés<byte value="xd"/>
dans le menu Sortie.</translation>
    </message>
    <message>
        <source>You can use several combinations of keys<byte value="xd"/>
to define your capture hotkey. There are also<byte value="xd"/>
available hotkeys for hiding/unhiding Orvandel<byte value="xd"/>
and also to repeat the last capture performed.<byte value="xd"/>
<byte value="xd"/>
Press the Change Hotkey button to modify these<byte value="xd"/>
hotkeys.</source>
        <translation>Vous pouvez combiner plusieurs touches<byte value="xd"/>
pour définir votre raccourci de capture. Il existe aussi<byte value="xd"/>
des raccourcis pour masquer/afficher Orvandel<byte value="xd"/>
et pour répéter la dernière capture.<byte value="xd"/>
<byte value="xd"/>
Le bouton « Changer de raccourci » permet<byte value="xd"/>
de les modifier.</translation>
    </message>
    <message>
        <source>You can find out more about the program from<byte value="xd"/>
the help file that comes as plain text. However,<byte value="xd"/>
you can also click the Program Information item<byte value="xd"/>
in the Help menu for support.<byte value="xd"/>
<byte value="xd"/>
The Help menu offers help to those that are new<byte value="xd"/>
to using Orvandel. Be sure to check it out.</source>
        <translation>Le manuel vous en dit plus<byte value="xd"/>
sur le programme. Vous pouvez aussi<byte value="xd"/>
ouvrir les informations du programme<byte value="xd"/>
dans le menu Aide.<byte value="xd"/>
<byte value="xd"/>
Le menu Aide aide ceux qui découvrent<byte value="xd"/>
Orvandel. N&apos;hésitez pas à le consulter.</translation>
    </message>
    <message>
        <source>Capture Wizard</source>
        <translation>Assistant de capture</translation>
    </message>
    <message>
        <source>&amp;More Info...</source>
        <translation>&amp;Plus d&apos;informations...</translation>
    </message>
    <message>
        <source>Welcome!</source>
        <translation>Bienvenue !</translation>
    </message>
    <message>
        <source>This wizard will step you through the basic Orvandel concepts. It will help you to select options needed to perform simple capture of images.</source>
        <translation>Cet assistant vous présente les notions de base d&apos;Orvandel. Il vous aide à choisir les options nécessaires à une capture d&apos;image simple.</translation>
    </message>
    <message>
        <source>The basics for capturing images are:</source>
        <translation>Les bases de la capture d&apos;images :</translation>
    </message>
    <message>
        <source>Select what you want to capture (Input)</source>
        <translation>Choisir ce que vous voulez capturer (Entrée)</translation>
    </message>
    <message>
        <source>Select where you want the capture to go to (Output)</source>
        <translation>Choisir où va la capture (Sortie)</translation>
    </message>
    <message>
        <source>Press the program &quot;Hotkey&quot; whenever you want to do a capture.</source>
        <translation>Appuyer sur le « raccourci » du programme chaque fois que vous voulez capturer.</translation>
    </message>
    <message>
        <source>Select Input</source>
        <translation>Choisir l&apos;entrée</translation>
    </message>
    <message>
        <source>First of all, select what you want to capture. Here are the options available:</source>
        <translation>Choisissez d&apos;abord ce que vous voulez capturer. Voici les possibilités :</translation>
    </message>
    <message>
        <source>I want to capture a</source>
        <translation>Je veux capturer</translation>
    </message>
    <message>
        <source>Screen - capture everything you see on your screen</source>
        <translation>Écran – capturer tout ce que vous voyez à l&apos;écran</translation>
    </message>
    <message>
        <source>Active Window - capture only the active window</source>
        <translation>Fenêtre active – capturer uniquement la fenêtre active</translation>
    </message>
    <message>
        <source>Region - capture a fixed region of your screen</source>
        <translation>Zone – capturer une zone fixe de l&apos;écran</translation>
    </message>
    <message>
        <source>Select Output</source>
        <translation>Choisir la sortie</translation>
    </message>
    <message>
        <source>Next, select what you want to do with the capture:</source>
        <translation>Choisissez ensuite ce que vous voulez faire de la capture :</translation>
    </message>
    <message>
        <source>I want to send my capture to a</source>
        <translation>Je veux envoyer ma capture vers</translation>
    </message>
    <message>
        <source>Printer - the default printer</source>
        <translation>Imprimante – l&apos;imprimante par défaut</translation>
    </message>
    <message>
        <source>Graphics file - save capture as PNG, JPEG, TIFF or BMP image</source>
        <translation>Fichier image – enregistrer la capture en image PNG, JPEG, TIFF ou BMP</translation>
    </message>
    <message>
        <source>Clipboard - paste the capture into another program</source>
        <translation>Presse-papiers – coller la capture dans un autre programme</translation>
    </message>
    <message>
        <source>Catalog folder - store capture for later viewing and management</source>
        <translation>Dossier du catalogue – garder la capture pour la consulter et la gérer plus tard</translation>
    </message>
    <message>
        <source>Start Capture</source>
        <translation>Lancer la capture</translation>
    </message>
    <message>
        <source>Now you&apos;re ready to do your first capture. Remember, to do a capture you just press the Orvandel hotkey! Using Orvandel is that simple!</source>
        <translation>Vous êtes prêt pour votre première capture. Pour capturer, il suffit d&apos;appuyer sur le raccourci d&apos;Orvandel ! Orvandel, c&apos;est aussi simple que ça !</translation>
    </message>
    <message>
        <source>Your current capture hotkey is</source>
        <translation>Votre raccourci de capture actuel est</translation>
    </message>
    <message>
        <source>&amp;Change Hotkey...</source>
        <translation>&amp;Changer de raccourci...</translation>
    </message>
    <message>
        <source>Finished!</source>
        <translation>Terminé !</translation>
    </message>
    <message>
        <source>Now that you know the basics, be sure to use Orvandel at its best. You can find more information about what it can do in the program&apos;s help file.</source>
        <translation>Maintenant que vous connaissez les bases, profitez pleinement d&apos;Orvandel. Le manuel du programme vous en dit plus sur ce qu&apos;il sait faire.</translation>
    </message>
    <message>
        <source>&lt; &amp;Back</source>
        <translation>&lt; &amp;Précédent</translation>
    </message>
    <message>
        <source>&amp;Next &gt;</source>
        <translation>&amp;Suivant &gt;</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>&amp;Finish</source>
        <translation>&amp;Terminer</translation>
    </message>
    <message>
        <source>More Information</source>
        <translation>Plus d&apos;informations</translation>
    </message>
</context>
<context>
    <name>orv::TWriteForm</name>
    <message>
        <source>Create Slideshow</source>
        <translation>Créer un diaporama</translation>
    </message>
    <message>
        <source>  Create Slideshow</source>
        <translation>  Créer un diaporama</translation>
    </message>
    <message>
        <source>We will start by adding the images that will comprise our slideshow. To add an image, click the Add button below. Once you are ready, you can go to step 2 of the process.</source>
        <translation>Commencez par ajouter les images qui composeront le diaporama. Pour ajouter une image, cliquez sur le bouton d&apos;ajout ci-dessous. Ensuite, vous pouvez passer à l&apos;étape 2.</translation>
    </message>
    <message>
        <source>Delete Selected from List</source>
        <translation>Retirer la sélection de la liste</translation>
    </message>
    <message>
        <source>Add Image File(s)</source>
        <translation>Ajouter des fichiers image</translation>
    </message>
    <message>
        <source>Clear List</source>
        <translation>Vider la liste</translation>
    </message>
    <message>
        <source>1: Images</source>
        <translation>1 : Images</translation>
    </message>
    <message>
        <source>Next, let&apos;s add the wavefile for our video.</source>
        <translation>Ajoutez ensuite le fichier WAV de la vidéo.</translation>
    </message>
    <message>
        <source>Wave File: </source>
        <translation>Fichier WAV : </translation>
    </message>
    <message>
        <source>None</source>
        <translation>Aucun</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Parcourir</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Effacer</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Lire</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêter</translation>
    </message>
    <message>
        <source>0 sec</source>
        <translation>0 s</translation>
    </message>
    <message>
        <source>2: Wave File</source>
        <translation>2 : Fichier WAV</translation>
    </message>
    <message>
        <source>24 Bit</source>
        <translation>24 bits</translation>
    </message>
    <message>
        <source>32 Bit</source>
        <translation>32 bits</translation>
    </message>
    <message>
        <source>Highest</source>
        <translation>Maximale</translation>
    </message>
    <message>
        <source>Very High</source>
        <translation>Très haute</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Haute</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Moyenne</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Basse</translation>
    </message>
    <message>
        <source>Compress Options (if available)</source>
        <translation>Options de compression (si disponibles)</translation>
    </message>
    <message>
        <source>On-the-fly compression</source>
        <translation>Compression à la volée</translation>
    </message>
    <message>
        <source>Stretch Images</source>
        <translation>Étirer les images</translation>
    </message>
    <message>
        <source>Frame Width</source>
        <translation>Largeur des images</translation>
    </message>
    <message>
        <source>Frame Height</source>
        <translation>Hauteur des images</translation>
    </message>
    <message>
        <source>Frame Time [ms]</source>
        <translation>Durée d&apos;image [ms]</translation>
    </message>
    <message>
        <source>Pixel Format</source>
        <translation>Format de pixel</translation>
    </message>
    <message>
        <source>Compression</source>
        <translation>Compression</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Qualité</translation>
    </message>
    <message>
        <source>Note: The codecs come from libavcodec. MPEG-4 Part 2 wants even frame sizes; FFV1 and HuffYUV are lossless and take any size, but make large files.</source>
        <translation>Note : les codecs viennent de libavcodec. MPEG-4 Part 2 veut des dimensions paires ; FFV1 et HuffYUV sont sans perte et acceptent toute taille, mais donnent de gros fichiers.</translation>
    </message>
    <message>
        <source>3: AVI Settings</source>
        <translation>3 : Réglages AVI</translation>
    </message>
    <message>
        <source>No File</source>
        <translation>Aucun fichier</translation>
    </message>
    <message>
        <source>Choose Output AVI Filename</source>
        <translation>Choisir le fichier AVI de sortie</translation>
    </message>
    <message>
        <source>Write</source>
        <translation>Écrire</translation>
    </message>
    <message>
        <source>4: Write</source>
        <translation>4 : Écrire</translation>
    </message>
    <message>
        <source>Preview In Media Player</source>
        <translation>Aperçu dans le lecteur multimédia</translation>
    </message>
    <message>
        <source>5: Watch</source>
        <translation>5 : Regarder</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Wave Files</source>
        <translation>Fichiers WAV</translation>
    </message>
    <message>
        <source>Avi-Files</source>
        <translation>Fichiers AVI</translation>
    </message>
    <message>
        <source>Choose an output file name first!</source>
        <translation>Choisissez d&apos;abord un nom de fichier de sortie !</translation>
    </message>
    <message>
        <source>No images selected.</source>
        <translation>Aucune image sélectionnée.</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Avertissement</translation>
    </message>
    <message>
        <source>File exists, overwrite?</source>
        <translation>Le fichier existe. L&apos;écraser ?</translation>
    </message>
    <message>
        <source>... Initializing Video</source>
        <translation>... Préparation de la vidéo</translation>
    </message>
    <message>
        <source>... Adding Video Frames</source>
        <translation>... Ajout des images</translation>
    </message>
    <message>
        <source>... Writing Final File</source>
        <translation>... Écriture du fichier final</translation>
    </message>
    <message>
        <source>... Done</source>
        <translation>... Terminé</translation>
    </message>
    <message>
        <source>AVI file not found!</source>
        <translation>Fichier AVI introuvable !</translation>
    </message>
    <message>
        <source>  1 Bit </source>
        <translation>  1 bit </translation>
    </message>
    <message>
        <source>  4 Bit  </source>
        <translation>  4 bits  </translation>
    </message>
    <message>
        <source>  8 Bit</source>
        <translation>  8 bits</translation>
    </message>
</context>
<context>
    <name>orv::TfmGraphicsResource</name>
    <message>
        <source>Select Rectangle</source>
        <translation>Sélection rectangulaire</translation>
    </message>
    <message>
        <source>Select Shape</source>
        <translation>Sélection libre</translation>
    </message>
    <message>
        <source>Dropper</source>
        <translation>Pipette</translation>
    </message>
    <message>
        <source>Flood Fill</source>
        <translation>Remplissage</translation>
    </message>
    <message>
        <source>Magnifier</source>
        <translation>Loupe</translation>
    </message>
    <message>
        <source>Pencil</source>
        <translation>Crayon</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Ligne</translation>
    </message>
    <message>
        <source>Frame Rectangle</source>
        <translation>Cadre rectangulaire</translation>
    </message>
    <message>
        <source>Filled Rectangle</source>
        <translation>Rectangle plein</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>Rectangle</translation>
    </message>
    <message>
        <source>Round Frame Rectangle</source>
        <translation>Cadre arrondi</translation>
    </message>
    <message>
        <source>Filled Round Rectangle</source>
        <translation>Rectangle arrondi plein</translation>
    </message>
    <message>
        <source>Round Rectangle</source>
        <translation>Rectangle arrondi</translation>
    </message>
    <message>
        <source>Framed Elllipse</source>
        <translation>Cadre elliptique</translation>
    </message>
    <message>
        <source>Filled Ellipse</source>
        <translation>Ellipse pleine</translation>
    </message>
    <message>
        <source>Ellipse</source>
        <translation>Ellipse</translation>
    </message>
    <message>
        <source>Edit Image</source>
        <translation>Modifier l&apos;image</translation>
    </message>
    <message>
        <source>&amp;Image</source>
        <translation>&amp;Image</translation>
    </message>
    <message>
        <source>1 Bit</source>
        <translation>1 bit</translation>
    </message>
    <message>
        <source>4 Bit</source>
        <translation>4 bits</translation>
    </message>
    <message>
        <source>8 Bit</source>
        <translation>8 bits</translation>
    </message>
    <message>
        <source>24 Bit</source>
        <translation>24 bits</translation>
    </message>
    <message>
        <source>32 Bit</source>
        <translation>32 bits</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Largeur</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Hauteur</translation>
    </message>
    <message>
        <source>Pixel Format</source>
        <translation>Format de pixel</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Appliquer</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>&amp;Cut</source>
        <translation>Co&amp;uper</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copier</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>C&amp;oller</translation>
    </message>
    <message>
        <source>&amp;Select All</source>
        <translation>&amp;Tout sélectionner</translation>
    </message>
    <message>
        <source>Tool Palettes</source>
        <translation>Palettes d&apos;outils</translation>
    </message>
    <message>
        <source>&amp;Colors Palette</source>
        <translation>Palette de &amp;couleurs</translation>
    </message>
    <message>
        <source>&amp;Drawing Tools Palette</source>
        <translation>Palette d&apos;&amp;outils de dessin</translation>
    </message>
    <message>
        <source>Drawing Tools</source>
        <translation>Outils de dessin</translation>
    </message>
    <message>
        <source>Drawing tool</source>
        <translation>Outil de dessin</translation>
    </message>
    <message>
        <source>Colors</source>
        <translation>Couleurs</translation>
    </message>
    <message>
        <source>Foreground colour</source>
        <translation>Couleur de premier plan</translation>
    </message>
    <message>
        <source>Background colour</source>
        <translation>Couleur d&apos;arrière-plan</translation>
    </message>
    <message>
        <source>Colour palette</source>
        <translation>Palette de couleurs</translation>
    </message>
    <message>
        <source>Left click picks the foreground colour, right click the background colour</source>
        <translation>Le clic gauche choisit la couleur de premier plan, le clic droit celle d&apos;arrière-plan</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Luminosité</translation>
    </message>
    <message>
        <source>Line width:</source>
        <translation>Épaisseur du trait :</translation>
    </message>
    <message>
        <source>Line width</source>
        <translation>Épaisseur du trait</translation>
    </message>
    <message>
        <source>Draw arrows</source>
        <translation>Dessiner des flèches</translation>
    </message>
</context>
</TS>
