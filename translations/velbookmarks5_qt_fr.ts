<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>TavrinBookmarkContextMenu</name>
    <message>
        <source>Hide in Toolbar</source>
        <comment>@action:inmenu</comment>
        <translation>Masquer dans la barre d&apos;outils</translation>
    </message>
    <message>
        <source>Show in Toolbar</source>
        <comment>@action:inmenu</comment>
        <translation>Afficher dans la barre d&apos;outils</translation>
    </message>
    <message>
        <source>Open in New Window</source>
        <comment>@action:inmenu</comment>
        <translation>Ouvrir dans une nouvelle fenêtre</translation>
    </message>
    <message>
        <source>Open in New Tab</source>
        <comment>@action:inmenu</comment>
        <translation>Ouvrir dans un nouvel onglet</translation>
    </message>
</context>
<context>
    <name>VelBookmark</name>
    <message>
        <source>--- separator ---</source>
        <comment>Bookmark separator</comment>
        <translation>--- séparateur ---</translation>
    </message>
</context>
<context>
    <name>VelBookmarkContextMenu</name>
    <message>
        <source>Open Folder in Tabs</source>
        <comment>@action:inmenu</comment>
        <translation>Ouvrir le dossier dans des onglets</translation>
    </message>
    <message>
        <source>Add Bookmark Here</source>
        <comment>@action:inmenu</comment>
        <translation>Ajouter un signet ici</translation>
    </message>
    <message>
        <source>Open Folder in Bookmark Editor</source>
        <comment>@action:inmenu</comment>
        <translation>Ouvrir le dossier dans l&apos;éditeur de signets</translation>
    </message>
    <message>
        <source>Delete Folder</source>
        <comment>@action:inmenu</comment>
        <translation>Supprimer le dossier</translation>
    </message>
    <message>
        <source>Copy Link Address</source>
        <comment>@action:inmenu</comment>
        <translation>Copier l&apos;adresse du lien</translation>
    </message>
    <message>
        <source>Delete Bookmark</source>
        <comment>@action:inmenu</comment>
        <translation>Supprimer le signet</translation>
    </message>
    <message>
        <source>Properties</source>
        <comment>@action:inmenu</comment>
        <translation>Propriétés</translation>
    </message>
    <message>
        <source>Cannot add bookmark with empty URL.</source>
        <comment>@info</comment>
        <translation>Impossible d&apos;ajouter un signet dont l&apos;adresse est vide.</translation>
    </message>
    <message>
        <source>Bookmark Folder Deletion</source>
        <comment>@title:window</comment>
        <translation>Suppression du dossier de signets</translation>
    </message>
    <message>
        <source>Bookmark Deletion</source>
        <comment>@title:window</comment>
        <translation>Suppression du signet</translation>
    </message>
    <message>
        <source>Are you sure you wish to remove the bookmark folder
&quot;%1&quot;?</source>
        <translation>Voulez-vous vraiment supprimer le dossier de signets
«&#xa0;%1&#xa0;»&#xa0;?</translation>
    </message>
    <message>
        <source>Are you sure you wish to remove the bookmark
&quot;%1&quot;?</source>
        <translation>Voulez-vous vraiment supprimer le signet
«&#xa0;%1&#xa0;»&#xa0;?</translation>
    </message>
</context>
<context>
    <name>VelBookmarkDialog</name>
    <message>
        <source>Update</source>
        <comment>@action:button</comment>
        <translation>Mettre à jour</translation>
    </message>
    <message>
        <source>Bookmark Properties</source>
        <comment>@title:window</comment>
        <translation>Propriétés du signet</translation>
    </message>
    <message>
        <source>Add</source>
        <comment>@action:button</comment>
        <translation>Ajouter</translation>
    </message>
    <message>
        <source>Add Bookmark</source>
        <comment>@title:window</comment>
        <translation>Ajouter un signet</translation>
    </message>
    <message>
        <source>Add Bookmarks</source>
        <comment>@title:window</comment>
        <translation>Ajouter des signets</translation>
    </message>
    <message>
        <source>Select Folder</source>
        <comment>@title:window</comment>
        <translation>Sélectionner un dossier</translation>
    </message>
    <message>
        <source>New Folder</source>
        <comment>@title:window</comment>
        <translation>Nouveau dossier</translation>
    </message>
    <message>
        <source>Create New Bookmark Folder in %1</source>
        <comment>@title:window</comment>
        <translation>Créer un nouveau dossier de signets dans %1</translation>
    </message>
    <message>
        <source>Create New Bookmark Folder</source>
        <comment>@title:window</comment>
        <translation>Créer un nouveau dossier de signets</translation>
    </message>
    <message>
        <source>New folder:</source>
        <comment>@label:textbox</comment>
        <translation>Nouveau dossier&#xa0;:</translation>
    </message>
    <message>
        <source>Name:</source>
        <comment>@label:textbox</comment>
        <translation>Nom&#xa0;:</translation>
    </message>
    <message>
        <source>Location:</source>
        <comment>@label:textbox</comment>
        <translation>Adresse&#xa0;:</translation>
    </message>
    <message>
        <source>Comment:</source>
        <comment>@label:textbox</comment>
        <translation>Commentaire&#xa0;:</translation>
    </message>
    <message>
        <source>&amp;New Folder...</source>
        <comment>@action:button</comment>
        <translation>&amp;Nouveau dossier...</translation>
    </message>
    <message>
        <source>Bookmarks</source>
        <comment>name of the container of all browser bookmarks</comment>
        <translation>Signets</translation>
    </message>
</context>
<context>
    <name>VelBookmarkManager</name>
    <message>
        <source>Unable to save bookmarks in %1. Reported error was: %2. This error message will only be shown once. The cause of the error needs to be fixed as quickly as possible, which is most likely a full hard drive.</source>
        <translation>Impossible d&apos;enregistrer les signets dans %1. L&apos;erreur signalée est&#xa0;: %2. Ce message d&apos;erreur ne sera affiché qu&apos;une seule fois. La cause de l&apos;erreur doit être corrigée au plus vite&#xa0;; il s&apos;agit très probablement d&apos;un disque dur plein.</translation>
    </message>
    <message>
        <source>the folders are nested more than %1 levels deep</source>
        <translation>les dossiers sont imbriqués sur plus de %1 niveaux</translation>
    </message>
    <message>
        <source>Cannot launch velorganizer.

Most likely you do not have velorganizer currently installed</source>
        <translation>Impossible de lancer velorganizer.

velorganizer n&apos;est probablement pas installé.</translation>
    </message>
</context>
<context>
    <name>VelBookmarkMenu</name>
    <message>
        <source>Open Folder in Tabs</source>
        <comment>@action:inmenu</comment>
        <translation>Ouvrir le dossier dans des onglets</translation>
    </message>
    <message>
        <source>Open all bookmarks in this folder as a new tab</source>
        <comment>@info:tooltip</comment>
        <translation>Ouvrir tous les signets de ce dossier dans de nouveaux onglets</translation>
    </message>
    <message>
        <source>Bookmark Tabs as Folder...</source>
        <comment>@action:inmenu</comment>
        <translation>Ajouter les onglets comme dossier de signets...</translation>
    </message>
    <message>
        <source>Add a folder of bookmarks for all open tabs</source>
        <comment>@info:tooltip</comment>
        <translation>Ajouter un dossier de signets pour tous les onglets ouverts</translation>
    </message>
    <message>
        <source>New Bookmark Folder...</source>
        <comment>@action:inmenu</comment>
        <translation>Nouveau dossier de signets...</translation>
    </message>
    <message>
        <source>Create a new bookmark folder in this menu</source>
        <comment>@info:tooltip</comment>
        <translation>Créer un nouveau dossier de signets dans ce menu</translation>
    </message>
    <message>
        <source>Edit your bookmark collection in a separate window</source>
        <comment>@info:tooltip</comment>
        <translation>Modifier votre collection de signets dans une fenêtre séparée</translation>
    </message>
</context>
<context>
    <name>VelBookmarkModel</name>
    <message>
        <source>Title</source>
        <comment>@title:column</comment>
        <translation>Titre</translation>
    </message>
    <message>
        <source>URL</source>
        <comment>@title:column</comment>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Description</source>
        <comment>@title:column</comment>
        <translation>Description</translation>
    </message>
</context>
<context>
    <name>VelNSBookmarkExporterImpl</name>
    <message>
        <source>Netscape not found</source>
        <translation>Netscape introuvable</translation>
    </message>
    <message>
        <source>Could not find %1. Netscape is probably not installed. Aborting the export.</source>
        <translation>Impossible de trouver %1. Netscape n&apos;est probablement pas installé. L&apos;exportation est interrompue.</translation>
    </message>
    <message>
        <source>Bookmarks</source>
        <translation>Signets</translation>
    </message>
    <message>
        <source>&lt;!-- This file was generated by Tavrin --&gt;</source>
        <translation>&lt;!-- Ce fichier a été généré par Tavrin --&gt;</translation>
    </message>
</context>
<context>
    <name>VelNSBookmarkImporterImpl</name>
    <message>
        <source>HTML Files (*.html)</source>
        <translation>Fichiers HTML (*.html)</translation>
    </message>
    <message>
        <source>*.html|HTML Files (*.html)</source>
        <translation>*.html|Fichiers HTML (*.html)</translation>
    </message>
</context>
<context>
    <name>VelOperaBookmarkImporterImpl</name>
    <message>
        <source>Opera Bookmark Files (*.adr)</source>
        <translation>Fichiers de signets Opera (*.adr)</translation>
    </message>
    <message>
        <source>*.adr|Opera Bookmark Files (*.adr)</source>
        <translation>*.adr|Fichiers de signets Opera (*.adr)</translation>
    </message>
</context>
<context>
    <name>VelStandardAction</name>
    <message>
        <source>Add Bookmark</source>
        <comment>@action:inmenu</comment>
        <translation>Ajouter un signet</translation>
    </message>
    <message>
        <source>Edit Bookmarks...</source>
        <comment>@action:inmenu</comment>
        <translation>Modifier les signets...</translation>
    </message>
</context>
</TS>
