target_sources(VelBookmarks PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/velstringhandler.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velurlmimedata.cpp)
list(APPEND VEL_PUBLIC_HEADERS
    ${CMAKE_CURRENT_LIST_DIR}/VelStringHandler ${CMAKE_CURRENT_LIST_DIR}/velstringhandler.h
    ${CMAKE_CURRENT_LIST_DIR}/VelUrlMimeData ${CMAKE_CURRENT_LIST_DIR}/velurlmimedata.h)
