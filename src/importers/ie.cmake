target_sources(VelBookmarks PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/velie_p.h
    ${CMAKE_CURRENT_LIST_DIR}/velie.cpp)
list(APPEND VEL_PUBLIC_HEADERS
    ${CMAKE_CURRENT_LIST_DIR}/VelIEBookmarkImporterImpl
    ${CMAKE_CURRENT_LIST_DIR}/VelIEBookmarkExporterImpl
    ${CMAKE_CURRENT_LIST_DIR}/velie.h)
