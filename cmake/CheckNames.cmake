# Keeps the naming rule: a declared name (type, namespace, function, method) is either a name
# the regime's rules give, used verbatim, or English. Run as
#   cmake -DROOT=<folder> -DFOLDERS=<a,b below it> -DRULE_NAMES=<file> -DWORDS=<file>
#         -DDICTIONARY=<file> -DCTAGS=<ctags> -P CheckNames.cmake
# A name is split at "_", then into its capitalised words and digits; a part that is a rules'
# name passes whole, and every other word must be in the dictionary or in the project's own
# words (abbreviations and terms of the trade). ctags finds the declarations, so what counts as
# a declaration is what a reader's tools show.
cmake_minimum_required(VERSION 3.25)

foreach(input CTAGS DICTIONARY RULE_NAMES WORDS)
    if(NOT EXISTS "${${input}}")
        message(FATAL_ERROR "the naming check needs ${input}: '${${input}}' is missing "
                            "(scripts/install-deps.sh installs ctags and the dictionary)")
    endif()
endforeach()

# Reads a list file: one entry a line, "#" starts a comment.
function(read_list file out)
    file(STRINGS "${file}" lines)
    set(entries "")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "#.*$" "" line "${line}")
        string(STRIP "${line}" line)
        if(NOT line STREQUAL "")
            list(APPEND entries "${line}")
        endif()
    endforeach()
    set(${out} "${entries}" PARENT_SCOPE)
endfunction()
# Looked up as variables (their dotted names cannot meet the script's own): a search of a list
# for every word would take seconds.
read_list("${RULE_NAMES}" rule_names)
foreach(name IN LISTS rule_names)
    set(rule.${name} TRUE)
endforeach()
read_list("${WORDS}" own_words)
foreach(word IN LISTS own_words)
    string(TOLOWER "${word}" word)
    set(own.${word} TRUE)
endforeach()

set(tags "")
string(REPLACE "," ";" folders "${FOLDERS}")
foreach(folder IN LISTS folders)
    execute_process(
        COMMAND "${CTAGS}" -R --languages=C++ --kinds-C++=cfgnpstu --extras=-q --excmd=number
                -f - "${folder}"
        WORKING_DIRECTORY "${ROOT}" OUTPUT_VARIABLE out RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "ctags failed on ${folder}")
    endif()
    string(APPEND tags "${out}")
endforeach()
string(REPLACE ";" "," tags "${tags}")
string(REGEX REPLACE "\n" ";" tags "${tags}")

# Every name with the first place it is declared, and every word that must be looked up.
set(names "")
set(words "")
foreach(tag IN LISTS tags)
    if(NOT tag MATCHES "^([^\t]+)\t([^\t]+)\t([0-9]+)")
        continue()
    endif()
    set(name "${CMAKE_MATCH_1}")
    set(place "${CMAKE_MATCH_2}:${CMAKE_MATCH_3}")
    string(REGEX REPLACE "^~" "" name "${name}")
    if(name MATCHES "^(__anon|operator)" OR DEFINED rule.${name} OR DEFINED seen.${name})
        continue()
    endif()
    set(seen.${name} TRUE)
    string(REPLACE "_" ";" parts "${name}")
    set(name_words "")
    foreach(part IN LISTS parts)
        if(part STREQUAL "" OR DEFINED rule.${part})
            continue()
        endif()
        string(REGEX REPLACE "([a-z0-9])([A-Z])" "\\1;\\2" part "${part}")
        string(REGEX REPLACE "([A-Z]+)([A-Z][a-z])" "\\1;\\2" part "${part}")
        string(REGEX REPLACE "([A-Za-z])([0-9])" "\\1;\\2" part "${part}")
        string(REGEX REPLACE "([0-9])([A-Za-z])" "\\1;\\2" part "${part}")
        foreach(word IN LISTS part)
            string(TOLOWER "${word}" word)
            if(NOT word MATCHES "^[0-9]*$" AND NOT DEFINED own.${word})
                list(APPEND name_words "${word}")
            endif()
        endforeach()
    endforeach()
    if(name_words)
        list(APPEND names "${name}")
        set(words.${name} "${name_words}")
        set(place.${name} "${place}")
        list(APPEND words ${name_words})
    endif()
endforeach()

# One lookup of all the words against the dictionary: grep prints those it does not hold. The
# words are lower case and so are the dictionary's common words; a word it has only as a proper
# name does not pass (grep -i would, at a hundred times the cost).
set(unknown "")
if(words)
    list(REMOVE_DUPLICATES words)
    string(REPLACE ";" "\n" word_lines "${words}")
    string(RANDOM LENGTH 8 suffix)
    set(word_file "${CMAKE_CURRENT_BINARY_DIR}/names-${suffix}.txt")
    file(WRITE "${word_file}" "${word_lines}\n")
    execute_process(COMMAND grep -Fxv -f "${DICTIONARY}" "${word_file}"
                    OUTPUT_VARIABLE unknown_lines RESULT_VARIABLE result)
    file(REMOVE "${word_file}")
    if(result GREATER 1)
        message(FATAL_ERROR "grep could not read the dictionary ${DICTIONARY}")
    endif()
    string(REGEX REPLACE "\n$" "" unknown_lines "${unknown_lines}")
    string(REPLACE "\n" ";" unknown "${unknown_lines}")
    foreach(word IN LISTS unknown)
        set(unknown.${word} TRUE)
    endforeach()
endif()

set(faults 0)
foreach(name IN LISTS names)
    set(strangers "")
    foreach(word IN LISTS words.${name})
        if(DEFINED unknown.${word})
            list(APPEND strangers "${word}")
        endif()
    endforeach()
    if(strangers)
        string(REPLACE ";" ", " strangers "${strangers}")
        message("${place.${name}}: ${name} is neither a name of the rules nor English "
                "(${strangers})")
        math(EXPR faults "${faults} + 1")
    endif()
endforeach()
if(faults GREATER 0)
    message(FATAL_ERROR "${faults} name(s) break the naming rule: the rules' names verbatim, "
                        "everything else English")
endif()
message("every declared name is a name of the rules or English")
