# The house reads one way. Every #include of the sources points down this
# order of layers, from the top, or stays in its own folder:
#
#   src/terra/main.cpp, src/batch, python/src   the programs and bindings
#   src/terra/case         the engine: the dialog, the tables, the public engine
#   src/terra/exact        exact mode, on the extended-precision kernels of diffraction
#   src/terra/diffraction  methods 4, 5 and 6 and their Airy and mode-root kernels
#   src/terra/flatearth    methods 1, 2 and 3, the error function, the reflection geometry
#   src/terra/regime       the method selection and the surface impedance
#   src/terra/records      the case records the methods share
#   src/terra/console      the console layer
#   src/terra/numeric      the arithmetic model
#
# Further:
#   - the core includes nothing of the programs and bindings;
#   - the batch command and the Python module include, of terra, only the
#     public headers (include/terra), besides their own;
#   - the public headers include only public headers;
#   - below the engine, which implements the public headers, a core file
#     includes only the public vocabulary, terra/codes.hpp (the polarisation
#     and method codes), which itself includes nothing of terra.
# A folder of src/terra that is not in the order fails, so that a new folder
# is given its place.
#
# Usage: cmake -D SOURCE_DIR=<the tree> -P check_layers.cmake
cmake_minimum_required(VERSION 3.20)

# From the top down; a folder may include its own headers and those of the
# folders after it.
set(core_layers case exact diffraction flatearth regime records console numeric)
set(vocabulary codes.hpp)

set(problems "")
macro(refuse file text)
  file(RELATIVE_PATH shown ${SOURCE_DIR} ${file})
  list(APPEND problems "${shown}: ${text}")
endmacro()

# The headers a file includes, by the name written between quotes or angles,
# and those written between quotes alone (the project's own).
function(included_names file all_out quoted_out)
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  set(all "")
  set(quoted "")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "([<\"])([^>\"]+)[>\"]" _ "${line}")
    list(APPEND all "${CMAKE_MATCH_2}")
    if(CMAKE_MATCH_1 STREQUAL "\"")
      list(APPEND quoted "${CMAKE_MATCH_2}")
    endif()
  endforeach()
  set(${all_out} "${all}" PARENT_SCOPE)
  set(${quoted_out} "${quoted}" PARENT_SCOPE)
endfunction()

# A name that climbs out of its folder (../) hides the folder it reaches.
set(climbing "(^|/)\\.\\./")
set(climbing_text "name the header from its folder, not by ../")

function(is_public name out)
  set(${out} FALSE PARENT_SCOPE)
  if(name MATCHES "^terra/[^/]+$" AND EXISTS ${SOURCE_DIR}/include/${name})
    set(${out} TRUE PARENT_SCOPE)
  endif()
endfunction()

# A client of the public headers alone: each terra header it names is
# public, each other header between quotes its own (matches own_pattern).
macro(check_client file own_pattern)
  included_names(${file} names quoted_names)
  foreach(name IN LISTS names)
    if(name MATCHES "^terra/")
      is_public(${name} public)
      if(NOT public)
        refuse(${file} "includes ${name}, which is not a public header (include/terra)")
      endif()
    endif()
  endforeach()
  foreach(name IN LISTS quoted_names)
    if(name MATCHES "${climbing}")
      refuse(${file} "includes ${name}: ${climbing_text}")
    elseif(NOT name MATCHES "^terra/" AND NOT name MATCHES "${own_pattern}")
      refuse(${file} "includes ${name}, which is neither public nor its own")
    endif()
  endforeach()
endmacro()

# Folders moved away would be checked no more.
foreach(folder src/terra src/batch python/src include/terra)
  if(NOT IS_DIRECTORY ${SOURCE_DIR}/${folder})
    message(FATAL_ERROR "SOURCE_DIR (${SOURCE_DIR}) has no ${folder}: give the check its new place")
  endif()
endforeach()

file(GLOB_RECURSE batch_files ${SOURCE_DIR}/src/batch/*.hpp ${SOURCE_DIR}/src/batch/*.cpp)
foreach(file IN LISTS batch_files)
  check_client(${file} "^batch/")
endforeach()
file(GLOB_RECURSE python_files ${SOURCE_DIR}/python/src/*.hpp ${SOURCE_DIR}/python/src/*.cpp)
foreach(file IN LISTS python_files)
  check_client(${file} "^[^/]+$")
endforeach()
file(GLOB public_files ${SOURCE_DIR}/include/terra/*.hpp)
foreach(file IN LISTS public_files)
  check_client(${file} "^$")
endforeach()
foreach(name IN LISTS vocabulary)
  included_names(${SOURCE_DIR}/include/terra/${name} names quoted_names)
  foreach(included IN LISTS names)
    if(included MATCHES "^terra/")
      refuse(${SOURCE_DIR}/include/terra/${name} "includes ${included}: the vocabulary of the core includes nothing of terra")
    endif()
  endforeach()
endforeach()

file(GLOB_RECURSE core_files ${SOURCE_DIR}/src/terra/*.hpp ${SOURCE_DIR}/src/terra/*.cpp)
foreach(file IN LISTS core_files)
  file(RELATIVE_PATH path ${SOURCE_DIR}/src/terra ${file})
  if(NOT path MATCHES "/")
    continue()  # main.cpp: the console program, above everything
  endif()
  string(REGEX REPLACE "/.*" "" folder "${path}")
  list(FIND core_layers ${folder} rank)
  if(rank EQUAL -1)
    refuse(${file} "folder ${folder} has no place in the layer order of tests/layering/check_layers.cmake")
    continue()
  endif()
  included_names(${file} names quoted_names)
  foreach(name IN LISTS quoted_names)
    if(name MATCHES "${climbing}")
      refuse(${file} "includes ${name}: ${climbing_text}")
    elseif(NOT name MATCHES "^terra/")
      refuse(${file} "includes ${name}, which is not of the core (terra/...)")
    endif()
  endforeach()
  foreach(name IN LISTS names)
    if(name MATCHES "^terra/([^/]+)/")
      list(FIND core_layers ${CMAKE_MATCH_1} included_rank)
      if(included_rank EQUAL -1)
        refuse(${file} "includes ${name}, of no folder in the layer order")
      elseif(included_rank LESS rank)
        refuse(${file} "includes ${name}: ${folder} is below ${CMAKE_MATCH_1}")
      endif()
    elseif(name MATCHES "^terra/")
      is_public(${name} public)
      string(REGEX REPLACE "^terra/" "" header "${name}")
      if(NOT public)
        refuse(${file} "includes ${name}, which is no header")
      elseif(NOT folder STREQUAL "case" AND NOT header IN_LIST vocabulary)
        refuse(${file} "includes the public ${name}: below the engine only the vocabulary (${vocabulary})")
      endif()
    endif()
  endforeach()
endforeach()

if(problems)
  list(LENGTH problems count)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "${count} include(s) against the layer order:\n  ${text}")
endif()
list(LENGTH core_files core_count)
list(LENGTH batch_files batch_count)
list(LENGTH python_files python_count)
list(LENGTH public_files public_count)
message(STATUS "one way: ${core_count} core, ${batch_count} batch, ${python_count} Python and ${public_count} public files")
