# The naming check on a small tree that breaks the rule twice beside names it allows (a rules'
# name, a handler of a rules' control, English, one of our own words): it must fail and name
# exactly the two.
cmake_minimum_required(VERSION 3.25)

execute_process(
    COMMAND ${CMAKE_COMMAND} -DROOT=${FIXTURE} -DFOLDERS=src -DRULE_NAMES=${FIXTURE}/rule-names.txt
            -DWORDS=${FIXTURE}/own-words.txt -DDICTIONARY=${DICTIONARY} -DCTAGS=${CTAGS}
            -P ${CHECK}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(result EQUAL 0)
    message(FATAL_ERROR "the check passed a tree that breaks the rule:\n${err}")
endif()

set(expected
    "src/Window.h:12: LineaLeida is neither a name of the rules nor English (linea, leida)"
    "src/Window.h:9: MuestroTotales is neither a name of the rules nor English (muestro, totales)")
string(REGEX MATCHALL "src/[^\n]*" found "${err}")
list(TRANSFORM found STRIP)
list(SORT found)
if(NOT found STREQUAL expected)
    string(REPLACE ";" "\n" found_lines "${found}")
    message(FATAL_ERROR "the check reported:\n${found_lines}\n\nfull output:\n${err}")
endif()
