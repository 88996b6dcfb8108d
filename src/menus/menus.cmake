target_sources(VelBookmarks PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkaction.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkmenu.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkmenu_p.h
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkcontextmenu.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tavrinbookmarkmenu.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velimportedbookmarkmenu.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velimportedbookmarkmenu_p.h)
# vel_public_header also hands each header to moc, which matters for the
# classes whose code lives in another file.
vel_public_header(velbookmarkactioninterface.h CLASSES VelBookmarkActionInterface)
vel_public_header(velbookmarkaction.h CLASSES VelBookmarkAction)
vel_public_header(velbookmarkactionmenu.h CLASSES VelBookmarkActionMenu)
vel_public_header(velbookmarkmenu.h CLASSES VelBookmarkMenu)
vel_public_header(velbookmarkcontextmenu.h CLASSES VelBookmarkContextMenu)
vel_public_header(tavrinbookmarkmenu.h CLASSES TavrinBookmarkMenu)
vel_public_header(tavrinbookmarkcontextmenu.h CLASSES TavrinBookmarkContextMenu)
vel_public_header(velimportedbookmarkmenu.h CLASSES VelImportedBookmarkMenu)
vel_public_header(velimportedbookmarkactionmenu.h CLASSES VelImportedBookmarkActionMenu)
