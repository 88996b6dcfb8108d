target_sources(VelBookmarks PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkimporter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkexporter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velimporterworker_p.h
    ${CMAKE_CURRENT_LIST_DIR}/velboundedlinereader_p.h
    ${CMAKE_CURRENT_LIST_DIR}/velboundedlinereader.cpp)
vel_public_header(velbookmarkimporter.h CLASSES VelBookmarkImporterBase)
vel_public_header(velbookmarkexporter.h CLASSES VelBookmarkExporterBase)
