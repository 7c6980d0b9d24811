# Helpers shared by the CMake files: tests are registered with a label per test folder.
find_package(GTest REQUIRED)
include(GoogleTest)

# w16_add_gtest(NAME LABEL SOURCES... LIBS ...): one GoogleTest program, each case its own ctest test,
# so every case runs in a fresh process. Parameterized cases keep the names their generator gives
# them, without the bytes of their parameter.
function(w16_add_gtest name label)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE W16_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  # End-to-end tests start X servers and whole programs and time real input: one at a time, so
  # a loaded machine does not make them miss their deadlines.
  set(serial FALSE)
  if(label STREQUAL "e2e")
    set(serial TRUE)
  endif()
  gtest_discover_tests(${name} NO_PRETTY_VALUES PROPERTIES LABELS ${label} RUN_SERIAL ${serial} DISCOVERY_TIMEOUT 60)
endfunction()

# w16_add_fuzzer(NAME SOURCE LIBS ... [CORPUS dir...] [SEEDS file...] [MAX_LEN n]): a libFuzzer
# target that also runs briefly as a test. CORPUS folders and the SEEDS files (copied into
# NAME_seeds in the build tree, where a rule may add more) are its seeds; what it finds goes to
# NAME_corpus. MAX_LEN bounds its inputs (default 4096 bytes), where longer ones only slow it.
function(w16_add_fuzzer name source)
  cmake_parse_arguments(F "" "MAX_LEN" "LIBS;CORPUS;SEEDS" ${ARGN})
  if(NOT W16_FUZZ_SUPPORTED)
    return()
  endif()
  add_executable(${name} ${source})
  # The target's own checks guide nothing: only the code under test traces its comparisons.
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer -fno-sanitize-coverage=trace-cmp)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  set(corpus_dir ${CMAKE_CURRENT_BINARY_DIR}/${name}_corpus)
  set(seed_dir ${CMAKE_CURRENT_BINARY_DIR}/${name}_seeds)
  file(MAKE_DIRECTORY ${corpus_dir} ${seed_dir})
  if(F_SEEDS)
    file(COPY ${F_SEEDS} DESTINATION ${seed_dir})
  endif()
  set(options -max_total_time=20 -rss_limit_mb=4096)
  if(F_MAX_LEN)
    list(APPEND options -max_len=${F_MAX_LEN})
  endif()
  add_test(NAME ${name} COMMAND ${name} ${options} ${corpus_dir} ${seed_dir} ${F_CORPUS})
  set_tests_properties(${name} PROPERTIES LABELS fuzz)
endfunction()

# w16_library(NAME DIR... [EXCLUDE regex]): a static library of every .cpp in the folders; an
# interface library while a folder has no sources yet, so that dependants link either way.
function(w16_library name)
  cmake_parse_arguments(L "" "EXCLUDE" "DIRS" ${ARGN})
  set(sources)
  foreach(dir ${L_DIRS})
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(L_EXCLUDE AND sources)
    list(FILTER sources EXCLUDE REGEX "${L_EXCLUDE}")
  endif()
  if(sources)
    add_library(${name} STATIC ${sources})
    set(${name}_KIND PUBLIC PARENT_SCOPE)
  else()
    add_library(${name} INTERFACE)
    set(${name}_KIND INTERFACE PARENT_SCOPE)
  endif()
endfunction()

# w16_add_period_program(NAME SOURCES... [RC script.rc]): a program of the period in C or C++
# against <windows.h>, built unchanged: the executable NAME in the commands' folder, and a
# library NAME_lib of the same sources for its tests. w16rc turns the RC script into the
# program's tables and its W16Program, NAME_program (module NAME in capitals).
function(w16_add_period_program name)
  cmake_parse_arguments(P "" "RC" "" ${ARGN})
  set(sources ${P_UNPARSED_ARGUMENTS})
  if(P_RC)
    get_filename_component(script ${P_RC} ABSOLUTE)
    get_filename_component(script_dir ${script} DIRECTORY)
    string(TOUPPER ${name} module)
    set(tables ${CMAKE_CURRENT_BINARY_DIR}/${name}_rc.cpp)
    add_custom_command(OUTPUT ${tables}
      COMMAND w16rc -I ${script_dir} -m ${module} -s ${name}_program -o ${tables}
        -d ${tables}.d ${script}
      DEPENDS w16rc ${script} DEPFILE ${tables}.d
      COMMENT "w16rc ${P_RC}")
    list(APPEND sources ${tables})
  endif()
  add_library(${name}_lib STATIC ${sources})
  target_link_libraries(${name}_lib PUBLIC w16)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE w16_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${W16_COMMANDS_DIR}/samples)
  w16_period_warnings(${name}_lib)
  w16_period_warnings(${name})
endfunction()

# What a program of the period did and its compilers took silently: a HANDLE for an HINSTANCE,
# a procedure declared with WORD parameters for a WNDPROC, a handle kept in a WORD, NULL (as the C
# library spells it) for a handle, a string constant for an LPSTR.
function(w16_period_warnings target)
  target_compile_options(${target} PRIVATE
    $<$<AND:$<COMPILE_LANGUAGE:CXX>,$<CXX_COMPILER_ID:GNU>>:-Wno-conversion-null -Wno-write-strings>
    $<$<AND:$<COMPILE_LANGUAGE:CXX>,$<CXX_COMPILER_ID:Clang>>:-Wno-null-conversion -Wno-writable-strings>
    $<$<COMPILE_LANGUAGE:C>:-Wno-int-conversion -Wno-incompatible-pointer-types -Wno-pointer-to-int-cast>
    $<$<AND:$<COMPILE_LANGUAGE:C>,$<C_COMPILER_ID:Clang>>:-Wno-incompatible-function-pointer-types -Wno-void-pointer-to-int-cast>)
endfunction()
