target_sources(VelBookmarks PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkimporter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkexporter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velimporterworker_p.h
    ${CMAKE_CURRENT_LIST_DIR}/velboundedlinereader_p.h
    ${CMAKE_CURRENT_LIST_DIR}/velboundedlinereader.cpp)
list(APPEND VEL_PUBLIC_HEADERS
    ${CMAKE_CURRENT_LIST_DIR}/VelBookmarkImporterBase ${CMAKE_CURRENT_LIST_DIR}/velbookmarkimporter.h
    ${CMAKE_CURRENT_LIST_DIR}/VelBookmarkExporterBase ${CMAKE_CURRENT_LIST_DIR}/velbookmarkexporter.h)
