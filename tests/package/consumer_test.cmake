# cmake -P script: install, build the consumer, run it, check what it prints.
file(REMOVE_RECURSE "${WORK_DIR}")
set(prefix "${WORK_DIR}/prefix")

include("${CMAKE_CURRENT_LIST_DIR}/../support/installsteps.cmake")

run_step("install" ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}")

foreach(expected
        "include/VelBookmarks/VelBookmark"
        "include/VelBookmarks/VelBookmarkGroup"
        "include/VelBookmarks/velbookmarks_export.h"
        "lib/cmake/VelBookmarks/VelBookmarksConfig.cmake"
        "lib/cmake/VelBookmarks/VelBookmarksConfigVersion.cmake"
        "share/locale/de/LC_MESSAGES/velbookmarks5_qt.qm"
        "share/locale/fr/LC_MESSAGES/velbookmarks5_qt.qm"
        "share/locale/en/LC_MESSAGES/velbookmarks5_qt.qm")
    if(NOT EXISTS "${prefix}/${expected}")
        message(FATAL_ERROR "the installed tree lacks ${expected}")
    endif()
endforeach()
file(GLOB_RECURSE private_headers "${prefix}/include/*_p.h")
if(private_headers)
    message(FATAL_ERROR "private headers were installed: ${private_headers}")
endif()

run_step("configure consumer" ${CMAKE_COMMAND} -S "${CONSUMER_DIR}" -B "${WORK_DIR}/build"
    "-DCMAKE_PREFIX_PATH=${prefix}" "-DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}")
run_step("build consumer" ${CMAKE_COMMAND} --build "${WORK_DIR}/build")
run_step("run consumer" "${WORK_DIR}/build/consumer")

if(NOT step_output MATCHES "/1/0 Consumer https://example.org/%C3%A4")
    message(FATAL_ERROR "unexpected consumer output:\n${step_output}")
endif()
message(STATUS "consumer output: ${step_output}")

# The installed catalogues, found through the XDG data folders of the prefix,
# translate the library's texts without the consumer asking for it.
set(ENV{XDG_DATA_DIRS} "${prefix}/share")
foreach(case "de_DE.UTF-8|--- Trennlinie ---" "fr_FR.UTF-8|--- séparateur ---")
    string(REPLACE "|" ";" case "${case}")
    list(GET case 0 locale)
    list(GET case 1 separator)
    set(ENV{LANG} "${locale}")
    set(ENV{LC_ALL} "${locale}")
    run_step("run consumer in ${locale}" "${WORK_DIR}/build/consumer")
    if(NOT step_output MATCHES "separator: ${separator}\n")
        message(FATAL_ERROR "the consumer in ${locale} did not show the translated separator:\n${step_output}")
    endif()
endforeach()
