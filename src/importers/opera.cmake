target_sources(VelBookmarks PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/velopera_p.h
    ${CMAKE_CURRENT_LIST_DIR}/velopera.cpp)
list(APPEND VEL_PUBLIC_HEADERS
    ${CMAKE_CURRENT_LIST_DIR}/VelOperaBookmarkImporterImpl
    ${CMAKE_CURRENT_LIST_DIR}/VelOperaBookmarkExporterImpl
    ${CMAKE_CURRENT_LIST_DIR}/velopera.h)
