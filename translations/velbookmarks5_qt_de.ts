<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>TavrinBookmarkContextMenu</name>
    <message>
        <source>Hide in Toolbar</source>
        <comment>@action:inmenu</comment>
        <translation>In der Werkzeugleiste ausblenden</translation>
    </message>
    <message>
        <source>Show in Toolbar</source>
        <comment>@action:inmenu</comment>
        <translation>In der Werkzeugleiste anzeigen</translation>
    </message>
    <message>
        <source>Open in New Window</source>
        <comment>@action:inmenu</comment>
        <translation>In neuem Fenster öffnen</translation>
    </message>
    <message>
        <source>Open in New Tab</source>
        <comment>@action:inmenu</comment>
        <translation>In neuem Tab öffnen</translation>
    </message>
</context>
<context>
    <name>VelBookmark</name>
    <message>
        <source>--- separator ---</source>
        <comment>Bookmark separator</comment>
        <translation>--- Trennlinie ---</translation>
    </message>
</context>
<context>
    <name>VelBookmarkContextMenu</name>
    <message>
        <source>Open Folder in Tabs</source>
        <comment>@action:inmenu</comment>
        <translation>Ordner in Tabs öffnen</translation>
    </message>
    <message>
        <source>Add Bookmark Here</source>
        <comment>@action:inmenu</comment>
        <translation>Lesezeichen hier hinzufügen</translation>
    </message>
    <message>
        <source>Open Folder in Bookmark Editor</source>
        <comment>@action:inmenu</comment>
        <translation>Ordner im Lesezeichen-Editor öffnen</translation>
    </message>
    <message>
        <source>Delete Folder</source>
        <comment>@action:inmenu</comment>
        <translation>Ordner löschen</translation>
    </message>
    <message>
        <source>Copy Link Address</source>
        <comment>@action:inmenu</comment>
        <translation>Link-Adresse kopieren</translation>
    </message>
    <message>
        <source>Delete Bookmark</source>
        <comment>@action:inmenu</comment>
        <translation>Lesezeichen löschen</translation>
    </message>
    <message>
        <source>Properties</source>
        <comment>@action:inmenu</comment>
        <translation>Eigenschaften</translation>
    </message>
    <message>
        <source>Cannot add bookmark with empty URL.</source>
        <comment>@info</comment>
        <translation>Ein Lesezeichen ohne Adresse kann nicht hinzugefügt werden.</translation>
    </message>
    <message>
        <source>Bookmark Folder Deletion</source>
        <comment>@title:window</comment>
        <translation>Lesezeichenordner löschen</translation>
    </message>
    <message>
        <source>Bookmark Deletion</source>
        <comment>@title:window</comment>
        <translation>Lesezeichen löschen</translation>
    </message>
    <message>
        <source>Are you sure you wish to remove the bookmark folder
&quot;%1&quot;?</source>
        <translation>Möchten Sie den Lesezeichenordner
„%1“ wirklich entfernen?</translation>
    </message>
    <message>
        <source>Are you sure you wish to remove the bookmark
&quot;%1&quot;?</source>
        <translation>Möchten Sie das Lesezeichen
„%1“ wirklich entfernen?</translation>
    </message>
</context>
<context>
    <name>VelBookmarkDialog</name>
    <message>
        <source>Update</source>
        <comment>@action:button</comment>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Bookmark Properties</source>
        <comment>@title:window</comment>
        <translation>Lesezeichen-Eigenschaften</translation>
    </message>
    <message>
        <source>Add</source>
        <comment>@action:button</comment>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Add Bookmark</source>
        <comment>@title:window</comment>
        <translation>Lesezeichen hinzufügen</translation>
    </message>
    <message>
        <source>Add Bookmarks</source>
        <comment>@title:window</comment>
        <translation>Mehrere Lesezeichen hinzufügen</translation>
    </message>
    <message>
        <source>Select Folder</source>
        <comment>@title:window</comment>
        <translation>Ordner auswählen</translation>
    </message>
    <message>
        <source>New Folder</source>
        <comment>@title:window</comment>
        <translation>Neuer Ordner</translation>
    </message>
    <message>
        <source>Create New Bookmark Folder in %1</source>
        <comment>@title:window</comment>
        <translation>Neuen Lesezeichenordner in %1 erstellen</translation>
    </message>
    <message>
        <source>Create New Bookmark Folder</source>
        <comment>@title:window</comment>
        <translation>Neuen Lesezeichenordner erstellen</translation>
    </message>
    <message>
        <source>New folder:</source>
        <comment>@label:textbox</comment>
        <translation>Neuer Ordner:</translation>
    </message>
    <message>
        <source>Name:</source>
        <comment>@label:textbox</comment>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Location:</source>
        <comment>@label:textbox</comment>
        <translation>Adresse:</translation>
    </message>
    <message>
        <source>Comment:</source>
        <comment>@label:textbox</comment>
        <translation>Kommentar:</translation>
    </message>
    <message>
        <source>&amp;New Folder...</source>
        <comment>@action:button</comment>
        <translation>&amp;Neuer Ordner ...</translation>
    </message>
    <message>
        <source>Bookmarks</source>
        <comment>name of the container of all browser bookmarks</comment>
        <translation>Lesezeichen</translation>
    </message>
</context>
<context>
    <name>VelBookmarkManager</name>
    <message>
        <source>Unable to save bookmarks in %1. Reported error was: %2. This error message will only be shown once. The cause of the error needs to be fixed as quickly as possible, which is most likely a full hard drive.</source>
        <translation>Die Lesezeichen können nicht in %1 gespeichert werden. Gemeldeter Fehler: %2. Diese Fehlermeldung wird nur einmal angezeigt. Die Ursache des Fehlers muss so schnell wie möglich behoben werden; höchstwahrscheinlich ist die Festplatte voll.</translation>
    </message>
    <message>
        <source>the folders are nested more than %1 levels deep</source>
        <translation>die Ordner sind tiefer als %1 Ebenen verschachtelt</translation>
    </message>
    <message>
        <source>Cannot launch velorganizer.

Most likely you do not have velorganizer currently installed</source>
        <translation>velorganizer kann nicht gestartet werden.

Vermutlich ist velorganizer derzeit nicht installiert.</translation>
    </message>
</context>
<context>
    <name>VelBookmarkMenu</name>
    <message>
        <source>Open Folder in Tabs</source>
        <comment>@action:inmenu</comment>
        <translation>Ordner in Tabs öffnen</translation>
    </message>
    <message>
        <source>Open all bookmarks in this folder as a new tab</source>
        <comment>@info:tooltip</comment>
        <translation>Alle Lesezeichen dieses Ordners in neuen Tabs öffnen</translation>
    </message>
    <message>
        <source>Bookmark Tabs as Folder...</source>
        <comment>@action:inmenu</comment>
        <translation>Tabs als Lesezeichenordner speichern ...</translation>
    </message>
    <message>
        <source>Add a folder of bookmarks for all open tabs</source>
        <comment>@info:tooltip</comment>
        <translation>Einen Lesezeichenordner mit allen geöffneten Tabs anlegen</translation>
    </message>
    <message>
        <source>New Bookmark Folder...</source>
        <comment>@action:inmenu</comment>
        <translation>Neuer Lesezeichenordner ...</translation>
    </message>
    <message>
        <source>Create a new bookmark folder in this menu</source>
        <comment>@info:tooltip</comment>
        <translation>Einen neuen Lesezeichenordner in diesem Menü anlegen</translation>
    </message>
    <message>
        <source>Edit your bookmark collection in a separate window</source>
        <comment>@info:tooltip</comment>
        <translation>Die Lesezeichensammlung in einem eigenen Fenster bearbeiten</translation>
    </message>
</context>
<context>
    <name>VelBookmarkModel</name>
    <message>
        <source>Title</source>
        <comment>@title:column</comment>
        <translation>Titel</translation>
    </message>
    <message>
        <source>URL</source>
        <comment>@title:column</comment>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Description</source>
        <comment>@title:column</comment>
        <translation>Beschreibung</translation>
    </message>
</context>
<context>
    <name>VelNSBookmarkExporterImpl</name>
    <message>
        <source>Netscape not found</source>
        <translation>Netscape nicht gefunden</translation>
    </message>
    <message>
        <source>Could not find %1. Netscape is probably not installed. Aborting the export.</source>
        <translation>%1 wurde nicht gefunden. Netscape ist vermutlich nicht installiert. Der Export wird abgebrochen.</translation>
    </message>
    <message>
        <source>Bookmarks</source>
        <translation>Lesezeichen</translation>
    </message>
    <message>
        <source>&lt;!-- This file was generated by Tavrin --&gt;</source>
        <translation>&lt;!-- Diese Datei wurde von Tavrin erzeugt --&gt;</translation>
    </message>
</context>
<context>
    <name>VelNSBookmarkImporterImpl</name>
    <message>
        <source>HTML Files (*.html)</source>
        <translation>HTML-Dateien (*.html)</translation>
    </message>
    <message>
        <source>*.html|HTML Files (*.html)</source>
        <translation>*.html|HTML-Dateien (*.html)</translation>
    </message>
</context>
<context>
    <name>VelOperaBookmarkImporterImpl</name>
    <message>
        <source>Opera Bookmark Files (*.adr)</source>
        <translation>Opera-Lesezeichendateien (*.adr)</translation>
    </message>
    <message>
        <source>*.adr|Opera Bookmark Files (*.adr)</source>
        <translation>*.adr|Opera-Lesezeichendateien (*.adr)</translation>
    </message>
</context>
<context>
    <name>VelStandardAction</name>
    <message>
        <source>Add Bookmark</source>
        <comment>@action:inmenu</comment>
        <translation>Lesezeichen hinzufügen</translation>
    </message>
    <message>
        <source>Edit Bookmarks...</source>
        <comment>@action:inmenu</comment>
        <translation>Lesezeichen bearbeiten ...</translation>
    </message>
</context>
</TS>
