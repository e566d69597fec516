# The layering check run on a small tree that breaks each of its rules once:
# it must fail and name every offending file.
# Usage: cmake -D CHECK=<check_layers.cmake> -D WORK_DIR=<scratch folder> -P check_layers_test.cmake
cmake_minimum_required(VERSION 3.20)
file(REMOVE_RECURSE ${WORK_DIR})

function(put path text)
  file(WRITE ${WORK_DIR}/${path} "${text}\n")
endfunction()

# Within the rules: down the order, within a folder, the vocabulary below
# the engine, the public headers above it.
put(include/terra/terra.hpp "#pragma once\n#include <vector>\n#include \"terra/codes.hpp\"")
put(src/terra/main.cpp "#include \"terra/case/engine.hpp\"")
put(src/terra/case/engine.hpp "#include \"terra/terra.hpp\"\n#include \"terra/diffraction/method_5.hpp\"")
put(src/terra/diffraction/method_5.hpp "#include \"terra/records/records.hpp\"\n#include \"terra/diffraction/airy.hpp\"")
put(src/terra/records/records.hpp "#include \"terra/codes.hpp\"\n#include <terra/numeric/real.hpp>")
put(src/batch/run.cpp "#include \"batch/run.hpp\"\n#include \"terra/terra.hpp\"")
put(python/src/module.cpp "#include \"bindings.hpp\"\n#include <pybind11/pybind11.h>\n#include \"terra/terra.hpp\"")
put(include/terra/grounds.hpp "#pragma once\n#include <span>\n#include \"terra/terra.hpp\"")

# Against them, one file a rule.
set(offenders
    src/terra/numeric/real.hpp               "#include \"terra/console/format.hpp\""
    src/terra/regime/select_method.hpp       "  #  include <terra/case/run.hpp>"
    src/terra/flatearth/method_1.hpp         "#include \"terra/terra.hpp\""
    src/terra/console/format.hpp             "#include \"terra/nowhere.hpp\""
    src/terra/path/profile.hpp               "#include \"terra/numeric/real.hpp\""
    src/terra/exact/sphere.hpp               "#include \"terra/path/profile.hpp\""
    src/batch/table_records.cpp              "#include \"terra/case/table.hpp\""
    src/batch/sub/writer.hpp                 "#include \"support/helper.hpp\""
    src/batch/sub/reader.hpp                 "#include \"batch/../terra/console/format.hpp\""
    src/terra/flatearth/werf.hpp             "#include \"../case/table.hpp\""
    src/terra/flatearth/zbrens.hpp           "#include \"terra/flatearth/../../terra/case/run.hpp\""
    src/terra/case/table.cpp                 "#include \"batch/output_rows.hpp\"\n#include <vector>"
    python/src/results.cpp                   "#include \"terra/console/fields.hpp\""
    include/terra/mixed_path.hpp             "#include \"terra/case/records.hpp\""
    include/terra/codes.hpp                  "#pragma once\n#include \"terra/grounds.hpp\"")
set(expected "")
while(offenders)
  list(POP_FRONT offenders path text)
  put(${path} "${text}")
  list(APPEND expected ${path})
endwhile()

execute_process(COMMAND ${CMAKE_COMMAND} -D SOURCE_DIR=${WORK_DIR} -P ${CHECK}
                RESULT_VARIABLE status ERROR_VARIABLE report OUTPUT_VARIABLE report_out)
string(APPEND report "${report_out}")
if(status EQUAL 0)
  message(FATAL_ERROR "the check passed a tree that breaks its rules:\n${report}")
endif()
set(missed "")
foreach(path IN LISTS expected)
  if(NOT report MATCHES "${path}: ")
    list(APPEND missed ${path})
  endif()
endforeach()
list(LENGTH expected wanted)
if(missed OR NOT report MATCHES "${wanted} include\\(s\\) against")
  message(FATAL_ERROR "the check should name these ${wanted} files, one problem each; it missed [${missed}]:\n${report}")
endif()
message(STATUS "the check names each of the ${wanted} offending files")
