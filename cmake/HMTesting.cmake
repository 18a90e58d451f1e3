# hm_add_test(<name> SOURCES <files...> LIBS <targets...> [QT] [XVFB])
#
# One GoogleTest binary per library or program. Every test case becomes its
# own ctest entry. QT runs it on the offscreen platform; XVFB runs it under
# xvfb-run for OpenGL. Every test gets a private HOME and XDG folders, so no
# test reads or writes the user's settings.
#
# With HM_TEST_SHARD_SIZE above 0, a ctest entry runs a shard of about that
# many cases (GoogleTest's own sharding) instead of one case. The sanitizer
# tree uses it: a sanitized process spends about two seconds starting and
# checking for leaks at exit, which over a thousand cases was most of its run.
# The entry is named by its binary and shard, and its output names every
# case it ran, the last one being the case that hung or failed.
include(GoogleTest)
find_package(GTest REQUIRED)
set(HM_TEST_SHARD_SIZE 0 CACHE STRING "Test cases per ctest entry (0: one entry per case)")

function(hm_add_test name)
  cmake_parse_arguments(T "QT;XVFB" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    HM_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    HM_BINARY_DIR="${CMAKE_BINARY_DIR}"
    HM_BIN_DIR="${CMAKE_BINARY_DIR}/bin"
    HM_REALDATA_DIR="${CMAKE_SOURCE_DIR}/../shared/realdata")
  set(home ${CMAKE_BINARY_DIR}/testhome/${name})
  file(MAKE_DIRECTORY ${home}/config ${home}/data ${home}/cache ${home}/runtime)
  set(env
    "HOME=${home}"
    "XDG_CONFIG_HOME=${home}/config"
    "XDG_DATA_HOME=${home}/data"
    "XDG_CACHE_HOME=${home}/cache"
    "XDG_RUNTIME_DIR=${home}/runtime")
  # Qt refuses a runtime folder that others may read.
  file(CHMOD ${home}/runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  if(T_QT AND NOT T_XVFB)
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  # The environment reaches every case (and the listing of the cases) through
  # env(1) as the launcher: gtest_discover_tests flattens a list-valued
  # ENVIRONMENT property down to its first entry.
  find_program(ENV_PROGRAM env REQUIRED)
  set(launcher ${ENV_PROGRAM} ${env})
  set(serial FALSE)
  if(T_XVFB)
    find_program(XVFB_RUN xvfb-run REQUIRED)
    list(APPEND launcher ${XVFB_RUN} -a -s "-screen 0 1280x1024x24")
    set(serial TRUE)
  endif()
  # gtest_discover_tests reads the launcher when it is called: set it first.
  set_property(TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR "${launcher}")
  # Every case has a bound, so a test that waits for ever fails under its
  # own name instead of holding up the whole run. The bound is a hang guard,
  # not a speed check: on a machine shared with other work (a load average
  # of 40 on 8 cores) the slowest cases took 65 s, against 17 s alone. The
  # sanitizer build runs several times slower.
  set(timeout 300)
  if(HM_SANITIZE)
    math(EXPR timeout "${timeout} * 3")
  endif()
  if(HM_TEST_SHARD_SIZE GREATER 0)
    hm_add_test_shards(${name} "${T_SOURCES}" "${launcher}" ${serial} ${timeout})
    return()
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES RUN_SERIAL ${serial} TIMEOUT ${timeout}
    TEST_PREFIX "${name}."
    DISCOVERY_TIMEOUT 60)
endfunction()

# The shards of one binary: <name>.shard<k>of<n>. The number of shards comes
# from the test macros in the sources, so it follows the binary as it grows;
# a shard that gets no case passes. The shard keeps the bound of one case:
# its cases together take seconds, far below it.
function(hm_add_test_shards name sources launcher serial timeout)
  set(cases 0)
  foreach(src ${sources})
    if(src MATCHES "\\.cpp$")
      file(STRINGS ${src} macros REGEX "^(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\\(")
      list(LENGTH macros n)
      math(EXPR cases "${cases} + ${n}")
    endif()
  endforeach()
  math(EXPR shards "(${cases} + ${HM_TEST_SHARD_SIZE} - 1) / ${HM_TEST_SHARD_SIZE}")
  if(shards LESS 1)
    set(shards 1)
  endif()
  # env(1) comes first in the launcher: the shard's two variables join its list.
  list(POP_FRONT launcher env_program)
  math(EXPR last "${shards} - 1")
  foreach(k RANGE ${last})
    set(test ${name}.shard${k}of${shards})
    add_test(NAME ${test}
      COMMAND ${env_program} GTEST_TOTAL_SHARDS=${shards} GTEST_SHARD_INDEX=${k} ${launcher}
        $<TARGET_FILE:${name}>)
    set_tests_properties(${test} PROPERTIES RUN_SERIAL ${serial} TIMEOUT ${timeout})
  endforeach()
endfunction()
