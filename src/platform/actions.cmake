target_sources(VelBookmarks PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/velactionmenu.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velactioncollection.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velstandardaction.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velauthorized.cpp)
vel_public_header(velactionmenu.h CLASSES VelActionMenu)
vel_public_header(velactioncollection.h CLASSES VelActionCollection)
vel_public_header(velstandardaction.h CLASSES VelStandardAction)
vel_public_header(velauthorized.h CLASSES VelAuthorized)
