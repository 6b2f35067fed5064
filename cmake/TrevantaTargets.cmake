# Shared compile settings and the helpers that turn folders into targets.

add_library(trevanta_options INTERFACE)
target_compile_options(trevanta_options INTERFACE
  -Wall -Wextra -Wpedantic
  # The game's formulas are single precision, left to right: no fused
  # multiply-add, no fast math, so every build computes the same numbers.
  -ffp-contract=off -fno-fast-math)
target_include_directories(trevanta_options INTERFACE ${PROJECT_SOURCE_DIR}/src)
target_compile_definitions(trevanta_options INTERFACE
  TREVANTA_DATA_DIR="${PROJECT_SOURCE_DIR}/data")
if(TREVANTA_WERROR)
  target_compile_options(trevanta_options INTERFACE -Werror)
endif()
if(TREVANTA_SANITIZE)
  target_compile_options(trevanta_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(trevanta_options INTERFACE -fsanitize=address,undefined)
endif()

# trevanta_library(NAME DIR [DEPS ...]): a static library of the sources in DIR
# (not recursive), so each folder of src/ is one library.
function(trevanta_library name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  # An executable's entry point lives beside its library but is not part of it.
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC trevanta_options ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE trevanta_options ${ARGN})
  endif()
endfunction()

# Every folder below tests/ that holds sources is one GoogleTest executable,
# named after its path (tests/platform/core -> test_platform_core). It links
# the library of the same folder of src/ (or of its parent; trevanta_game for
# the game's folders) and the harness. The front end's tests need the front end.
function(trevanta_test_folders root)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${root}/*.cpp)
  set(dirs "")
  foreach(f ${all})
    get_filename_component(d ${f} DIRECTORY)
    list(APPEND dirs ${d})
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  foreach(d ${dirs})
    file(RELATIVE_PATH rel ${root} ${d})
    if(NOT TREVANTA_FRONTEND AND rel MATCHES "^frontend(/|$)")
      continue()
    endif()
    string(REPLACE "/" "_" id ${rel})
    file(GLOB sources CONFIGURE_DEPENDS ${d}/*.cpp)
    set(lib trevanta_${id})
    # The game's folders share one library.
    if(rel MATCHES "^(shell|battle|lobby|services)(/|$)")
      set(lib trevanta_game)
    endif()
    if(NOT TARGET ${lib})
      get_filename_component(parent ${rel} DIRECTORY)
      string(REPLACE "/" "_" pid "${parent}")
      set(lib trevanta_${pid})
    endif()
    if(NOT TARGET ${lib})
      set(lib trevanta_platform)
    endif()
    add_executable(test_${id} ${sources})
    target_link_libraries(test_${id} PRIVATE ${lib} trevanta_platform_testing GTest::gtest GTest::gmock GTest::gtest_main)
    target_include_directories(test_${id} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    if(EXISTS ${d}/extra_libs.txt)
      file(STRINGS ${d}/extra_libs.txt extra)
      target_link_libraries(test_${id} PRIVATE ${extra})
    endif()
    # An env.txt gives one environment setting for the folder's tests.
    set(env "TREVANTA_TEST=1")
    if(EXISTS ${d}/env.txt)
      file(STRINGS ${d}/env.txt env LIMIT_COUNT 1)
    endif()
    if(EXISTS ${d}/needs_app.txt)
      target_compile_definitions(test_${id} PRIVATE TREVANTA_EXE="$<TARGET_FILE:trevanta>")
      add_dependencies(test_${id} trevanta)
    endif()
    gtest_discover_tests(test_${id} DISCOVERY_TIMEOUT 120
      PROPERTIES ENVIRONMENT "${env}")
    # The whole program once more in one process, shuffled and repeated, so
    # state one test leaves behind for another fails here.
    add_test(NAME test_${id}.shuffled COMMAND test_${id} --gtest_shuffle --gtest_repeat=2)
    # These are the suite's longest single tests: a high cost starts them
    # first, so they run beside the short ones instead of after them.
    set_tests_properties(test_${id}.shuffled PROPERTIES ENVIRONMENT "${env}" COST 1000)
  endforeach()
endfunction()
