# Runs the entity table's generator and compares its output with the table
# in the tree. Variables: PYTHON, SCRIPT, TABLE, OUTPUT.
if(NOT PYTHON)
    message(FATAL_ERROR "python3 is needed to check the entity table (scripts/setup-deps.sh installs it)")
endif()
execute_process(COMMAND "${PYTHON}" "${SCRIPT}"
    OUTPUT_FILE "${OUTPUT}"
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${SCRIPT} failed: ${result}")
endif()
file(READ "${OUTPUT}" generated)
file(READ "${TABLE}" kept)
if(NOT generated STREQUAL kept)
    message(FATAL_ERROR "${TABLE} is not what ${SCRIPT} generates; regenerate it:\n"
        "  python3 ${SCRIPT} > ${TABLE}\n"
        "(the generated text is in ${OUTPUT})")
endif()
message(STATUS "the entity table is current")
