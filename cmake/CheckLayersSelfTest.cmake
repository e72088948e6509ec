# The layer check on a small tree that breaks each rule once beside includes the rules allow:
# it must fail and name exactly the broken ones.
cmake_minimum_required(VERSION 3.25)

execute_process(
    COMMAND ${CMAKE_COMMAND} -DROOT=${FIXTURE} -DLAYERS=platform,data,entry -P ${CHECK}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(result EQUAL 0)
    message(FATAL_ERROR "the check passed a tree that breaks the order:\n${err}")
endif()

set(expected
    "data/High.h: includes the window header data/ui/Window.h outside ui/"
    "data/ui/Window.h: includes entry/Rule.h from a higher layer"
    "data/ui/Window.h: includes entry/ui/Upper.h from a higher layer"
    "entry/Rule.h: includes unknown/Thing.h, whose folder is not in the layer list"
    "platform/Low.h: includes data/High.h from a higher layer"
    "stray/Lost.h: its folder is not in the layer list")
string(REGEX MATCHALL "[^\n]*: [^\n]*" found "${err}")
list(TRANSFORM found STRIP)
list(FILTER found INCLUDE REGEX "^[A-Za-z/_]+\\.(h|cpp): ")
list(SORT found)
if(NOT found STREQUAL expected)
    string(REPLACE ";" "\n" found_lines "${found}")
    message(FATAL_ERROR "the check reported:\n${found_lines}\n\nfull output:\n${err}")
endif()
