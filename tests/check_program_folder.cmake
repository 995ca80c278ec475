# Fails when the program's folder holds something of the test suite: a compiled program or a
# script other than the program and the demo service, or a catalogue of a language the program
# does not ship. The user's own files there (User.dat, the report) are left alone.
#   cmake -DPROGRAM_FOLDER=<folder> -DPROGRAMS=<name>,<name> -DDATA_SOURCE=<data/> -P check_program_folder.cmake
cmake_minimum_required(VERSION 3.25)
string(REPLACE "," ";" programs "${PROGRAMS}")
file(GLOB_RECURSE entries LIST_DIRECTORIES false RELATIVE ${PROGRAM_FOLDER} ${PROGRAM_FOLDER}/*)
set(strays)
foreach(entry IN LISTS entries)
  if(entry IN_LIST programs)
    continue()
  endif()
  file(READ ${PROGRAM_FOLDER}/${entry} opening LIMIT 4 HEX)
  # An ELF file, or a script's "#!".
  if(opening STREQUAL "7f454c46" OR opening MATCHES "^2321")
    list(APPEND strays ${entry})
  elseif(entry MATCHES "^locale/([^/]+)/")
    if(NOT EXISTS ${DATA_SOURCE}/locale/${CMAKE_MATCH_1}/default.po)
      list(APPEND strays ${entry})
    endif()
  endif()
endforeach()
if(strays)
  list(JOIN strays "\n  " listed)
  message(FATAL_ERROR "${PROGRAM_FOLDER} holds files that are not the program's:\n  ${listed}\n"
                      "Test programs belong in the test suite's own folder; files that an older build left "
                      "there can be removed.")
endif()
