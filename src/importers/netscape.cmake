target_sources(VelBookmarks PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/velnetscape.cpp)
vel_public_header(velnetscape.h CLASSES
    VelNSBookmarkImporterImpl VelMozillaBookmarkImporterImpl VelNSBookmarkExporterImpl)
