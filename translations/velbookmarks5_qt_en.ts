<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>TavrinBookmarkContextMenu</name>
    <message>
        <source>Hide in Toolbar</source>
        <comment>@action:inmenu</comment>
        <translation>Hide in Toolbar</translation>
    </message>
    <message>
        <source>Show in Toolbar</source>
        <comment>@action:inmenu</comment>
        <translation>Show in Toolbar</translation>
    </message>
    <message>
        <source>Open in New Window</source>
        <comment>@action:inmenu</comment>
        <translation>Open in New Window</translation>
    </message>
    <message>
        <source>Open in New Tab</source>
        <comment>@action:inmenu</comment>
        <translation>Open in New Tab</translation>
    </message>
</context>
<context>
    <name>VelBookmark</name>
    <message>
        <source>--- separator ---</source>
        <comment>Bookmark separator</comment>
        <translation>--- separator ---</translation>
    </message>
</context>
<context>
    <name>VelBookmarkContextMenu</name>
    <message>
        <source>Open Folder in Tabs</source>
        <comment>@action:inmenu</comment>
        <translation>Open Folder in Tabs</translation>
    </message>
    <message>
        <source>Add Bookmark Here</source>
        <comment>@action:inmenu</comment>
        <translation>Add Bookmark Here</translation>
    </message>
    <message>
        <source>Open Folder in Bookmark Editor</source>
        <comment>@action:inmenu</comment>
        <translation>Open Folder in Bookmark Editor</translation>
    </message>
    <message>
        <source>Delete Folder</source>
        <comment>@action:inmenu</comment>
        <translation>Delete Folder</translation>
    </message>
    <message>
        <source>Copy Link Address</source>
        <comment>@action:inmenu</comment>
        <translation>Copy Link Address</translation>
    </message>
    <message>
        <source>Delete Bookmark</source>
        <comment>@action:inmenu</comment>
        <translation>Delete Bookmark</translation>
    </message>
    <message>
        <source>Properties</source>
        <comment>@action:inmenu</comment>
        <translation>Properties</translation>
    </message>
    <message>
        <source>Cannot add bookmark with empty URL.</source>
        <comment>@info</comment>
        <translation>Cannot add bookmark with empty URL.</translation>
    </message>
    <message>
        <source>Bookmark Folder Deletion</source>
        <comment>@title:window</comment>
        <translation>Bookmark Folder Deletion</translation>
    </message>
    <message>
        <source>Bookmark Deletion</source>
        <comment>@title:window</comment>
        <translation>Bookmark Deletion</translation>
    </message>
    <message>
        <source>Are you sure you wish to remove the bookmark folder
&quot;%1&quot;?</source>
        <translation>Are you sure you wish to remove the bookmark folder
&quot;%1&quot;?</translation>
    </message>
    <message>
        <source>Are you sure you wish to remove the bookmark
&quot;%1&quot;?</source>
        <translation>Are you sure you wish to remove the bookmark
&quot;%1&quot;?</translation>
    </message>
</context>
<context>
    <name>VelBookmarkDialog</name>
    <message>
        <source>Update</source>
        <comment>@action:button</comment>
        <translation>Update</translation>
    </message>
    <message>
        <source>Bookmark Properties</source>
        <comment>@title:window</comment>
        <translation>Bookmark Properties</translation>
    </message>
    <message>
        <source>Add</source>
        <comment>@action:button</comment>
        <translation>Add</translation>
    </message>
    <message>
        <source>Add Bookmark</source>
        <comment>@title:window</comment>
        <translation>Add Bookmark</translation>
    </message>
    <message>
        <source>Add Bookmarks</source>
        <comment>@title:window</comment>
        <translation>Add Bookmarks</translation>
    </message>
    <message>
        <source>Select Folder</source>
        <comment>@title:window</comment>
        <translation>Select Folder</translation>
    </message>
    <message>
        <source>New Folder</source>
        <comment>@title:window</comment>
        <translation>New Folder</translation>
    </message>
    <message>
        <source>Create New Bookmark Folder in %1</source>
        <comment>@title:window</comment>
        <translation>Create New Bookmark Folder in %1</translation>
    </message>
    <message>
        <source>Create New Bookmark Folder</source>
        <comment>@title:window</comment>
        <translation>Create New Bookmark Folder</translation>
    </message>
    <message>
        <source>New folder:</source>
        <comment>@label:textbox</comment>
        <translation>New folder:</translation>
    </message>
    <message>
        <source>Name:</source>
        <comment>@label:textbox</comment>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Location:</source>
        <comment>@label:textbox</comment>
        <translation>Location:</translation>
    </message>
    <message>
        <source>Comment:</source>
        <comment>@label:textbox</comment>
        <translation>Comment:</translation>
    </message>
    <message>
        <source>&amp;New Folder...</source>
        <comment>@action:button</comment>
        <translation>&amp;New Folder...</translation>
    </message>
    <message>
        <source>Bookmarks</source>
        <comment>name of the container of all browser bookmarks</comment>
        <translation>Bookmarks</translation>
    </message>
</context>
<context>
    <name>VelBookmarkManager</name>
    <message>
        <source>Unable to save bookmarks in %1. Reported error was: %2. This error message will only be shown once. The cause of the error needs to be fixed as quickly as possible, which is most likely a full hard drive.</source>
        <translation>Unable to save bookmarks in %1. Reported error was: %2. This error message will only be shown once. The cause of the error needs to be fixed as quickly as possible, which is most likely a full hard drive.</translation>
    </message>
    <message>
        <source>the folders are nested more than %1 levels deep</source>
        <translation>the folders are nested more than %1 levels deep</translation>
    </message>
    <message>
        <source>Cannot launch velorganizer.

Most likely you do not have velorganizer currently installed</source>
        <translation>Cannot launch velorganizer.

Most likely you do not have velorganizer currently installed</translation>
    </message>
</context>
<context>
    <name>VelBookmarkMenu</name>
    <message>
        <source>Open Folder in Tabs</source>
        <comment>@action:inmenu</comment>
        <translation>Open Folder in Tabs</translation>
    </message>
    <message>
        <source>Open all bookmarks in this folder as a new tab</source>
        <comment>@info:tooltip</comment>
        <translation>Open all bookmarks in this folder as a new tab</translation>
    </message>
    <message>
        <source>Bookmark Tabs as Folder...</source>
        <comment>@action:inmenu</comment>
        <translation>Bookmark Tabs as Folder...</translation>
    </message>
    <message>
        <source>Add a folder of bookmarks for all open tabs</source>
        <comment>@info:tooltip</comment>
        <translation>Add a folder of bookmarks for all open tabs</translation>
    </message>
    <message>
        <source>New Bookmark Folder...</source>
        <comment>@action:inmenu</comment>
        <translation>New Bookmark Folder...</translation>
    </message>
    <message>
        <source>Create a new bookmark folder in this menu</source>
        <comment>@info:tooltip</comment>
        <translation>Create a new bookmark folder in this menu</translation>
    </message>
    <message>
        <source>Edit your bookmark collection in a separate window</source>
        <comment>@info:tooltip</comment>
        <translation>Edit your bookmark collection in a separate window</translation>
    </message>
</context>
<context>
    <name>VelBookmarkModel</name>
    <message>
        <source>Title</source>
        <comment>@title:column</comment>
        <translation>Title</translation>
    </message>
    <message>
        <source>URL</source>
        <comment>@title:column</comment>
        <translation>URL</translation>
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
        <translation>Netscape not found</translation>
    </message>
    <message>
        <source>Could not find %1. Netscape is probably not installed. Aborting the export.</source>
        <translation>Could not find %1. Netscape is probably not installed. Aborting the export.</translation>
    </message>
    <message>
        <source>Bookmarks</source>
        <translation>Bookmarks</translation>
    </message>
    <message>
        <source>&lt;!-- This file was generated by Tavrin --&gt;</source>
        <translation>&lt;!-- This file was generated by Tavrin --&gt;</translation>
    </message>
</context>
<context>
    <name>VelNSBookmarkImporterImpl</name>
    <message>
        <source>HTML Files (*.html)</source>
        <translation>HTML Files (*.html)</translation>
    </message>
    <message>
        <source>*.html|HTML Files (*.html)</source>
        <translation>*.html|HTML Files (*.html)</translation>
    </message>
</context>
<context>
    <name>VelOperaBookmarkImporterImpl</name>
    <message>
        <source>Opera Bookmark Files (*.adr)</source>
        <translation>Opera Bookmark Files (*.adr)</translation>
    </message>
    <message>
        <source>*.adr|Opera Bookmark Files (*.adr)</source>
        <translation>*.adr|Opera Bookmark Files (*.adr)</translation>
    </message>
</context>
<context>
    <name>VelStandardAction</name>
    <message>
        <source>Add Bookmark</source>
        <comment>@action:inmenu</comment>
        <translation>Add Bookmark</translation>
    </message>
    <message>
        <source>Edit Bookmarks...</source>
        <comment>@action:inmenu</comment>
        <translation>Edit Bookmarks...</translation>
    </message>
</context>
</TS>
