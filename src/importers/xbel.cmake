target_sources(VelBookmarks PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/velxbel.cpp)
vel_public_header(velxbel.h CLASSES VelXBELBookmarkImporterImpl)
