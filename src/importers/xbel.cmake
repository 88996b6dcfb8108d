target_sources(VelBookmarks PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/velxbel.cpp)
list(APPEND VEL_PUBLIC_HEADERS
    ${CMAKE_CURRENT_LIST_DIR}/VelXBELBookmarkImporterImpl ${CMAKE_CURRENT_LIST_DIR}/velxbel.h)
