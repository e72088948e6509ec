# Writes the manual page of the batch command from its own help text, so the two never differ:
#   cmake -DPROGRAM=<dalmor-lote> -DOUTPUT=<page.1> -DVERSION=<x.y.z> -P ManPage.cmake
# The help's first line is "dalmor-lote: <what it does>."; under "Uso:" each command starts on a
# line indented two blanks (its continuation ten) with its description indented six; after the
# blank line that ends them come the paragraphs on the command as a whole, and after the line
# "Estado de salida:" the statuses, each on a line indented two blanks with its text three
# blanks after the number (its continuation indented six). A line of any other shape stops the
# build, so a change to the help cannot drop words from the page.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} --help ended with ${status}")
endif()

# Text as roff reads it: backslashes and minus signs written out, no line taken for a request.
function(roff_text text result)
    string(REPLACE "\\" "\\e" text "${text}")
    string(REPLACE "-" "\\-" text "${text}")
    if(text MATCHES "^[.']")
        string(PREPEND text "\\&")
    endif()
    set(${result} "${text}" PARENT_SCOPE)
endfunction()

# CMake lists treat brackets and semicolons as their own: the lines keep them as tokens.
string(REPLACE ";" "@SEMICOLON@" help "${help}")
string(REPLACE "[" "@OPEN@" help "${help}")
string(REPLACE "]" "@CLOSE@" help "${help}")
string(REGEX REPLACE "\n$" "" help "${help}")
string(REPLACE "\n" ";" lines "${help}")

set(name "")
set(synopsis "")
set(commands "")
set(description "")
set(statuses "")
set(pending "")
set(part name)
foreach(line IN LISTS lines)
    string(REPLACE "@SEMICOLON@" ";" line "${line}")
    string(REPLACE "@OPEN@" "[" line "${line}")
    string(REPLACE "@CLOSE@" "]" line "${line}")
    if(part STREQUAL "name")
        if(NOT line MATCHES "^dalmor-lote: (.+)\\.$")
            message(FATAL_ERROR "the help does not start with its name: '${line}'")
        endif()
        roff_text("${CMAKE_MATCH_1}" name)
        set(part before)
    elseif(part STREQUAL "before")
        if(line STREQUAL "Uso:")
            set(part commands)
        elseif(NOT line STREQUAL "")
            message(FATAL_ERROR "a line before \"Uso:\": '${line}'")
        endif()
    elseif(part STREQUAL "commands")
        if(line MATCHES "^  (dalmor-lote .*)$")
            if(NOT pending STREQUAL "")
                message(FATAL_ERROR "a command without its description: '${pending}'")
            endif()
            roff_text("${CMAKE_MATCH_1}" pending)
        elseif(line MATCHES "^          ([^ ].*)$" AND NOT pending STREQUAL "")
            roff_text("${CMAKE_MATCH_1}" text)
            string(APPEND pending " ${text}")
        elseif(line MATCHES "^      ([^ ].*)$" AND NOT (commands STREQUAL "" AND pending STREQUAL ""))
            if(NOT pending STREQUAL "")
                string(APPEND synopsis "${pending}\n")
                string(APPEND commands ".TP\n.B \"${pending}\"\n")
                set(pending "")
            endif()
            roff_text("${CMAKE_MATCH_1}" text)
            string(APPEND commands "${text}\n")
        elseif(line STREQUAL "" AND pending STREQUAL "")
            set(part description)
        else()
            message(FATAL_ERROR "a line of the commands of another shape: '${line}'")
        endif()
    elseif(part STREQUAL "statuses")
        if(line MATCHES "^  ([0-9]+)   ([^ ].*)$")
            roff_text("${CMAKE_MATCH_2}" text)
            string(APPEND statuses ".TP\n.B ${CMAKE_MATCH_1}\n${text}\n")
        elseif(line MATCHES "^      ([^ ].*)$" AND NOT statuses STREQUAL "")
            roff_text("${CMAKE_MATCH_1}" text)
            string(APPEND statuses "${text}\n")
        else()
            message(FATAL_ERROR "a line of the exit statuses of another shape: '${line}'")
        endif()
    elseif(line STREQUAL "Estado de salida:")
        set(part statuses)
    else()
        if(line STREQUAL "")
            string(APPEND description ".PP\n")
        else()
            roff_text("${line}" text)
            string(APPEND description "${text}\n")
        endif()
    endif()
endforeach()
if(commands STREQUAL "" OR description STREQUAL "" OR statuses STREQUAL "")
    message(FATAL_ERROR "the help has no commands, no closing paragraphs or no exit statuses")
endif()

file(WRITE ${OUTPUT}
".\\\" Made by cmake/ManPage.cmake from the output of dalmor-lote --help: do not edit.
.TH DALMOR\\-LOTE 1 \"\" \"Sorteval ${VERSION}\" \"Órdenes de Sorteval\"
.SH NOMBRE
dalmor\\-lote \\- ${name}
.SH SINOPSIS
.nf
${synopsis}.fi
.SH DESCRIPCIÓN
${description}.SH ÓRDENES
${commands}.SH ESTADO DE SALIDA
${statuses}")
