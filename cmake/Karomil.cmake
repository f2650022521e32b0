# karomil_precompile(TARGET header ...)
# Parsing the same headers again in every file is most of a compile here (two thirds of the
# front end's time in the larger libraries), so a target may precompile the headers nearly all
# of its files include. A project header is named from the source root ("grid/treelist/dxTL.h").
function(karomil_precompile target)
  if(NOT KAROMIL_PCH OR NOT ARGN)
    return()
  endif()
  set(headers)
  foreach(header IN LISTS ARGN)
    if(NOT header MATCHES "^<")
      set(header "<${header}>")
    endif()
    list(APPEND headers ${header})
  endforeach()
  target_precompile_headers(${target} PRIVATE ${headers})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # Without its timestamp the precompiled header is the same file on every build, so the
    # compiler cache can take the files that use it (tools/build.sh sets the sloppiness).
    target_compile_options(${target} PRIVATE -Xclang -fno-pch-timestamp)
  endif()
endfunction()

# karomil_module(NAME folder/of/module SOURCES ... DEPS ... [PRECOMPILE header ...] [UNITY_BATCH n])
# One static library per module folder; include paths are rooted at the source tree,
# so code includes "platform/rtl/Variant.h". UNITY_BATCH compiles a library of many small files
# n at a time as one (KAROMIL_UNITY): what the files share is then compiled once per batch, so
# their file-local names must differ.
function(karomil_module target)
  cmake_parse_arguments(M "" "UNITY_BATCH" "SOURCES;DEPS;PRIVATE_DEPS;PRECOMPILE" ${ARGN})
  add_library(${target} STATIC ${M_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${target} PRIVATE ${KAROMIL_WARNINGS})
  target_link_libraries(${target} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
  karomil_precompile(${target} ${M_PRECOMPILE})
  if(KAROMIL_UNITY AND M_UNITY_BATCH)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${M_UNITY_BATCH})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      # In a batch GCC takes one file's local types, used in another file's classes, for a leak
      # of internal linkage; each file alone has none.
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
endfunction()

# The scratch folder every test, fuzz and benchmark program keeps to (tests/common/Scratch.h): its
# source, linked into each of them.
set(KAROMIL_SCRATCH_SOURCE ${PROJECT_SOURCE_DIR}/tests/common/Scratch.cpp)

# karomil_add_test(NAME name LABEL module/folder [TIMEOUT s] [ENVIRONMENT VAR=value ...]
#                  COMMAND program [arg ...])
# The one way a test is declared: it runs under the home check (tests/common/home_untouched.sh),
# with a home of its own that holds settings and a leftover of a killed save and, as root, a
# private /tmp and /dev/shm, and fails when the run changed that home or left anything in them.
function(karomil_add_test)
  cmake_parse_arguments(A "" "NAME;LABEL;TIMEOUT" "COMMAND;ENVIRONMENT" ${ARGN})
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 300)
  endif()
  add_test(NAME ${A_NAME} COMMAND bash ${PROJECT_SOURCE_DIR}/tests/common/home_untouched.sh ${A_COMMAND})
  set_tests_properties(${A_NAME} PROPERTIES LABELS "${A_LABEL}" TIMEOUT ${A_TIMEOUT})
  if(A_ENVIRONMENT)
    set_tests_properties(${A_NAME} PROPERTIES ENVIRONMENT "${A_ENVIRONMENT}")
  endif()
endfunction()

# karomil_test(NAME LABEL module/folder [SHARDS n] SOURCES ... DEPS ... [PRECOMPILE header ...])
# A GoogleTest executable whose tests all carry the module's label; SHARDS splits a long one
# into more processes than KAROMIL_TEST_SHARDS, so no shard runs much over a minute on two cores.
function(karomil_test target)
  cmake_parse_arguments(T "" "LABEL;SHARDS" "SOURCES;DEPS;PRECOMPILE" ${ARGN})
  if(NOT T_SHARDS)
    set(T_SHARDS ${KAROMIL_TEST_SHARDS})
  endif()
  if(NOT T_SOURCES)
    return()   # no test sources given: nothing to build
  endif()
  # The program keeps its settings, and all it writes, in a scratch folder of its own.
  add_executable(${target} ${T_SOURCES} ${KAROMIL_SCRATCH_SOURCE})
  target_compile_options(${target} PRIVATE ${KAROMIL_WARNINGS})
  target_link_libraries(${target} PRIVATE ${T_DEPS} GTest::gtest GTest::gtest_main)
  karomil_precompile(${target} ${T_PRECOMPILE})
  # A few shards of the executable rather than a process per test: starting a sanitized Qt
  # program costs about a second, which for two thousand tests outweighed the tests
  # themselves. Shards still spread a module over the cores; one test alone runs with
  # `<executable> --gtest_filter=Suite.Name`.
  foreach(shard RANGE 1 ${T_SHARDS})
    math(EXPR index "${shard} - 1")
    set(name ${target}_${shard}of${T_SHARDS})
    # Each shard keeps its settings and data in the scratch folder its program makes
    # (tests/common/Scratch.h): tests never touch the user's files, and shards running at once
    # never share one settings file.
    karomil_add_test(NAME ${name} LABEL "${T_LABEL}" COMMAND $<TARGET_FILE:${target}> --gtest_brief=1
      ENVIRONMENT QT_QPA_PLATFORM=offscreen GTEST_TOTAL_SHARDS=${T_SHARDS} GTEST_SHARD_INDEX=${index})
  endforeach()
endfunction()

# karomil_forbid(TARGET LINKS lib ... REASON text)
# The arrows between modules point down only: fails the configuration when the target links
# one of the named libraries, directly or through any target it links. A target that is not
# defined in this configuration (karomil_testkit in a build without the tests) is skipped.
function(karomil_collect_links target out)
  set(seen ${${out}})
  foreach(prop LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
    get_target_property(libs ${target} ${prop})
    if(NOT libs)
      continue()
    endif()
    foreach(lib IN LISTS libs)
      # A static library's private links reach its users as $<LINK_ONLY:lib>.
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
      if(lib IN_LIST seen)
        continue()
      endif()
      list(APPEND seen ${lib})
      if(TARGET ${lib})
        karomil_collect_links(${lib} seen)
      endif()
    endforeach()
  endforeach()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(karomil_forbid target)
  cmake_parse_arguments(F "" "REASON" "LINKS" ${ARGN})
  if(NOT TARGET ${target})
    return()
  endif()
  set(links)
  karomil_collect_links(${target} links)
  foreach(forbidden IN LISTS F_LINKS)
    if(forbidden IN_LIST links)
      message(FATAL_ERROR "${target} links ${forbidden}: ${F_REASON}")
    endif()
  endforeach()
endfunction()

# karomil_system_library(NAME IMPORTED ARCHIVE [EXTRA lib ...])
# An interface target over a system library that the program links from its static ARCHIVE and
# everything else (tests, tools, benchmarks) from the shared object IMPORTED: each shared object
# costs every start of the program a mapping, relocations and symbol binding. A target opts in
# with the property KAROMIL_STATIC_SYSTEM_LIBS; EXTRA names what the archive needs besides.
# Without the archive the shared object serves all. Call it where IMPORTED is found.
function(karomil_system_library target imported archive)
  cmake_parse_arguments(S "" "" "EXTRA" ${ARGN})
  find_library(KAROMIL_${target}_ARCHIVE NAMES ${archive})
  add_library(${target} INTERFACE)
  if(KAROMIL_${target}_ARCHIVE)
    string(JOIN "$<SEMICOLON>" static ${KAROMIL_${target}_ARCHIVE} ${S_EXTRA})
    target_link_libraries(${target} INTERFACE
      "$<IF:$<BOOL:$<TARGET_PROPERTY:KAROMIL_STATIC_SYSTEM_LIBS>>,${static},${imported}>")
  else()
    target_link_libraries(${target} INTERFACE ${imported})
  endif()
endfunction()
