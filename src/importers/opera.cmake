target_sources(VelBookmarks PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/velopera_p.h
    ${CMAKE_CURRENT_LIST_DIR}/velopera.cpp)
vel_public_header(velopera.h CLASSES VelOperaBookmarkImporterImpl VelOperaBookmarkExporterImpl)
