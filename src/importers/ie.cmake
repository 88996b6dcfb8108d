target_sources(VelBookmarks PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/velie_p.h
    ${CMAKE_CURRENT_LIST_DIR}/velie.cpp)
vel_public_header(velie.h CLASSES VelIEBookmarkImporterImpl VelIEBookmarkExporterImpl)
