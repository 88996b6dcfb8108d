target_sources(VelBookmarks PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/velnetscape.cpp)
list(APPEND VEL_PUBLIC_HEADERS
    ${CMAKE_CURRENT_LIST_DIR}/VelNSBookmarkImporterImpl
    ${CMAKE_CURRENT_LIST_DIR}/VelMozillaBookmarkImporterImpl
    ${CMAKE_CURRENT_LIST_DIR}/VelNSBookmarkExporterImpl
    ${CMAKE_CURRENT_LIST_DIR}/velnetscape.h)
