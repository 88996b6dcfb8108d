# cmake -P script: run the example browser with --screenshot and check that
# it opened its Bookmarks menu and a folder (it fails otherwise) and wrote a
# real picture.
file(REMOVE "${OUT}")
execute_process(COMMAND "${EXAMPLE}" --screenshot "${OUT}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the example failed (${result}):\n${output}")
endif()
if(NOT EXISTS "${OUT}")
    message(FATAL_ERROR "no picture ${OUT}:\n${output}")
endif()
# PNG signature, then the IHDR width and height as big-endian numbers.
file(READ "${OUT}" signature LIMIT 8 HEX)
if(NOT signature STREQUAL "89504e470d0a1a0a")
    message(FATAL_ERROR "${OUT} is not a PNG file")
endif()
file(READ "${OUT}" width_hex OFFSET 16 LIMIT 4 HEX)
file(READ "${OUT}" height_hex OFFSET 20 LIMIT 4 HEX)
math(EXPR width "0x${width_hex}")
math(EXPR height "0x${height_hex}")
if(width LESS 400 OR height LESS 300 OR width GREATER 2000 OR height GREATER 2000)
    message(FATAL_ERROR "${OUT} is ${width}x${height} pixels")
endif()
# The example never touches the collection of the home it runs in.
if(EXISTS "$ENV{XDG_DATA_HOME}/tavrin/bookmarks.xml")
    message(FATAL_ERROR "the example wrote into the user's collection")
endif()
message(STATUS "${width}x${height}")
