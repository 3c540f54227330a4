# Every .cpp below the folders (the tests' and the client's own folders).
function(corva_collect out)
  corva_collect_matching(srcs "*.cpp" ${ARGN})
  set(${out} ${srcs} PARENT_SCOPE)
endfunction()

# Every file matching pattern below the folders, folder by folder.
function(corva_collect_matching out pattern)
  set(found)
  foreach(d ${ARGN})
    file(GLOB_RECURSE s CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${d}/${pattern})
    list(APPEND found ${s})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The folders folders.plan gives a library ("FOLDER | LIBRARY | LEVEL | PURPOSE" lines).
function(corva_plan_folders out library)
  file(STRINGS ${PROJECT_SOURCE_DIR}/folders.plan lines REGEX "^[^# ][^|]*\\|")
  set(found)
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ |]+) *\\| *([^ |]+) *\\|" AND CMAKE_MATCH_2 STREQUAL library)
      list(APPEND found ${CMAKE_MATCH_1})
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# A library of every .cpp in its planned folders and their "detail" subfolders (a subfolder of its own
# is a folder of the plan), so adding a file needs no edit here.
function(corva_add_library name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  corva_plan_folders(folders ${name})
  if(NOT folders)
    message(FATAL_ERROR "folders.plan gives library ${name} no folder")
  endif()
  set(srcs)
  foreach(d ${folders})
    file(GLOB s CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${d}/*.cpp ${PROJECT_SOURCE_DIR}/${d}/detail/*.cpp)
    list(APPEND srcs ${s})
  endforeach()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/folders.plan)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
    target_link_libraries(${name} PUBLIC ${A_DEPS} PRIVATE corva_options)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
    target_link_libraries(${name} INTERFACE ${A_DEPS})
  endif()
endfunction()

# Runs a generator (a Python script taking --out DIR [--list-outputs] INPUT...) into the build tree and
# compiles the sources it writes into `target`, which builds after them (so do the targets including
# the generated headers). The outputs are listed at configure time, again whenever an input or the
# script changes; a generator error stops the configuration with its message. NAME names the step's
# target (default: <target>_generated), for a library fed by more than one generator. DEPENDS: further
# files the generator reads (modules it imports), which rerun it when they change. POOLED: the sources
# compile as an object library in the job pool "bindings", so that the heavy generated registrations
# (each a few GB under the sanitizers) never all compile at once, whatever -j the build is given.
set_property(GLOBAL APPEND PROPERTY JOB_POOLS bindings=2)
function(corva_generate_sources target)
  cmake_parse_arguments(A "POOLED" "SCRIPT;OUT;COMMENT;NAME" "INPUTS;DEPENDS" ${ARGN})
  if(NOT A_NAME)
    set(A_NAME ${target}_generated)
  endif()
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${A_SCRIPT} ${A_INPUTS} ${A_DEPENDS})
  execute_process(
    COMMAND ${Python3_EXECUTABLE} ${A_SCRIPT} --out ${A_OUT} --list-outputs ${A_INPUTS}
    OUTPUT_VARIABLE outputs
    RESULT_VARIABLE result
    ERROR_VARIABLE error)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${A_COMMENT}: ${error}")
  endif()
  string(REPLACE "\n" ";" outputs "${outputs}")
  list(FILTER outputs EXCLUDE REGEX "^$")
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND ${Python3_EXECUTABLE} ${A_SCRIPT} --out ${A_OUT} ${A_INPUTS}
    DEPENDS ${A_SCRIPT} ${A_INPUTS} ${A_DEPENDS}
    COMMENT "${A_COMMENT}"
    VERBATIM)
  add_custom_target(${A_NAME} DEPENDS ${outputs})
  set(sources ${outputs})
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  if(A_POOLED)
    # The object library sees what the library does: its links, their usage requirements, and every
    # header generated for the library, by the generators declared before it and after it.
    add_library(${A_NAME}_objects OBJECT ${sources})
    get_target_property(links ${target} LINK_LIBRARIES)
    target_link_libraries(${A_NAME}_objects PRIVATE ${links})
    target_include_directories(${A_NAME}_objects PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
    set_target_properties(${A_NAME}_objects PROPERTIES JOB_POOL_COMPILE bindings)
    get_property(earlier TARGET ${target} PROPERTY CORVA_GENERATORS)
    add_dependencies(${A_NAME}_objects ${A_NAME} ${earlier})
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:${A_NAME}_objects>)
    set_property(TARGET ${target} APPEND PROPERTY CORVA_POOLED_OBJECTS ${A_NAME}_objects)
  else()
    target_sources(${target} PRIVATE ${sources})
  endif()
  get_property(pooled TARGET ${target} PROPERTY CORVA_POOLED_OBJECTS)
  foreach(objects ${pooled})
    if(NOT objects STREQUAL ${A_NAME}_objects)
      add_dependencies(${objects} ${A_NAME})
    endif()
  endforeach()
  set_property(TARGET ${target} APPEND PROPERTY CORVA_GENERATORS ${A_NAME})
  add_dependencies(${target} ${A_NAME})
endfunction()

# The script bindings of a library: every binding description (*.bind) below its folders becomes a
# registration function and its list of described names (tools/gen_bindings.py); a feature folder's
# part ("part of" a registration) joins the registration it names, whichever folder that is in. The
# enum check reads the included headers, which the compile of the generated file depends on anyway.
function(corva_generate_bindings target)
  corva_collect_matching(inputs "*.bind" ${ARGN})
  if(inputs)
    corva_generate_sources(${target}
      SCRIPT ${PROJECT_SOURCE_DIR}/tools/gen_bindings.py
      OUT ${PROJECT_BINARY_DIR}/generated
      NAME ${target}_bindings
      POOLED
      COMMENT "Generating script bindings"
      INPUTS ${inputs})
  endif()
endfunction()
