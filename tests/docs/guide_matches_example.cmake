# cmake -P script: every fenced block of the guide marked ```cpp or ```cmake
# must appear, line for line, in the example's main.cpp or CMakeLists.txt, so
# that the text shows code that compiles. Variables: GUIDE, EXAMPLE_DIR.
file(READ "${GUIDE}" guide)
file(READ "${EXAMPLE_DIR}/main.cpp" source)
file(READ "${EXAMPLE_DIR}/CMakeLists.txt" listfile)

string(REGEX MATCHALL "```(cpp|cmake)\n[^`]*```" blocks "${guide}")
list(LENGTH blocks count)
if(count EQUAL 0)
    message(FATAL_ERROR "${GUIDE} shows no code")
endif()
foreach(block IN LISTS blocks)
    string(REGEX REPLACE "^```(cpp|cmake)\n" "" code "${block}")
    string(REGEX REPLACE "```$" "" code "${code}")
    string(FIND "${source}" "${code}" in_source)
    string(FIND "${listfile}" "${code}" in_listfile)
    if(in_source EQUAL -1 AND in_listfile EQUAL -1)
        message(FATAL_ERROR "this block of ${GUIDE} is not in ${EXAMPLE_DIR}:\n${code}")
    endif()
endforeach()
message(STATUS "${count} blocks of the guide found in the example")
