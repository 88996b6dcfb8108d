target_sources(VelBookmarks PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/velstringhandler.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velurlmimedata.cpp)
vel_public_header(velstringhandler.h CLASSES VelStringHandler)
vel_public_header(velurlmimedata.h CLASSES VelUrlMimeData)
