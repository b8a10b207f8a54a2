# The Windows tests, run by ctest through wine (the toolchain's emulator).
brennix_tests(test_platform_win platform/win brennix_platform_win brennix_traffic brennix_settings)
brennix_tests(test_graph_win graph/win brennix_graph_win)
# Whole frames drawn with the system's glyphs.
target_sources(test_graph_win PRIVATE graph/frame/FrameRenderingTest.cpp)

# One wine server for the whole run, in a prefix of this build tree. It is started with every
# standard stream redirected: a server that inherits ctest's output pipe keeps each test
# waiting for its linger time, or the run hangs. wineboot makes the prefix (~15 s when cold).
set(wine_prefix ${CMAKE_BINARY_DIR}/wineprefix)
set(wine_environment "WINEPREFIX=${wine_prefix};WINEDEBUG=-all;WINEDLLOVERRIDES=mscoree,mshtml=")
find_program(BRENNIX_WINESERVER NAMES wineserver REQUIRED)
add_test(NAME wine_start
         COMMAND sh -c "'${BRENNIX_WINESERVER}' -p </dev/null >/dev/null 2>&1; '${CMAKE_CROSSCOMPILING_EMULATOR}' wineboot </dev/null >/dev/null 2>&1")
add_test(NAME wine_stop COMMAND ${BRENNIX_WINESERVER} -k)
set_tests_properties(wine_start PROPERTIES FIXTURES_SETUP wine ENVIRONMENT "${wine_environment}")
set_tests_properties(wine_stop PROPERTIES FIXTURES_CLEANUP wine ENVIRONMENT "${wine_environment}")

file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/artifacts)
get_property(windows_tests DIRECTORY PROPERTY TESTS)
foreach(test ${windows_tests})
    if(NOT test MATCHES "^wine_")
        set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT
                     ${wine_environment} "BRENNIX_ARTIFACTS=${CMAKE_BINARY_DIR}/artifacts")
        set_tests_properties(${test} PROPERTIES FIXTURES_REQUIRED wine)
    endif()
endforeach()
