# The Windows tests, run by ctest through wine (the toolchain's emulator).
# The tray makes windows: its tests need an X server under wine. The traffic history's clocks
# and the zone Windows is set to (wine takes it from TZ).
brennix_tests(test_platform_win platform/win X_DISPLAY
              brennix_platform_win brennix_traffic brennix_settings)
set_property(TEST test_platform_win APPEND PROPERTY ENVIRONMENT "TZ=Europe/Berlin")
brennix_tests(test_graph_win graph/win brennix_graph_win)
# The traffic history's window on real Win32 controls.
brennix_tests(test_history_win history/win X_DISPLAY brennix_history_win brennix_history_fake)
# A program with brennix.exe's resources, which reads them back.
brennix_tests(test_win_resources app/win/resources brennix_win_resources version)
target_include_directories(test_win_resources PRIVATE ${BRENNIX_GENERATED})
# The release zip's packing and DLL check, with that statically linked program as the .exe.
add_test(NAME package_windows_zip
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/package/test_windows_zip.sh
                 $<TARGET_FILE:test_win_resources>)
set_tests_properties(package_windows_zip PROPERTIES SKIP_RETURN_CODE 77)
# The setup made from brennix.exe, installed, tried and uninstalled in a copy of the prefix.
add_test(NAME package_windows_setup
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/package/test_windows_setup.sh
                 $<TARGET_FILE:brennix>)
set_tests_properties(package_windows_setup PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
# Whole frames drawn with the system's glyphs.
target_sources(test_graph_win PRIVATE graph/frame/FrameRenderingTest.cpp
                                     graph/frame/GlyphRasteriserTest.cpp)

# The external address lookup against echo services on 127.0.0.1 that its script starts.
file(GLOB echo_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/platform/win/echo/*.cpp)
add_executable(test_echo_win ${echo_tests})
target_link_libraries(test_echo_win PRIVATE brennix_test_core brennix_platform_win crypt32)
add_test(NAME test_echo_win
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/platform/win/echo/run-with-echo-servers.sh
                 $<TARGET_FILE:test_echo_win>)
set_tests_properties(test_echo_win PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)

# The options window as a Win32 dialog, with brennix.exe's manifest (common controls 6).
brennix_tests(test_options_win options/win X_DISPLAY brennix_options_win brennix_win_resources)
target_include_directories(test_options_win PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
# Its texts once more on a screen of 144 dots per inch (a display scale of 150 %).
add_test(NAME test_options_win_144dpi
         COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/support/wine-on-xvfb.sh
                 $<TARGET_FILE:test_options_win> --gtest_filter=WinOptions.*Fit*)
set_tests_properties(test_options_win_144dpi PROPERTIES ENVIRONMENT
                     "BRENNIX_WINE_DPI=144;BRENNIX_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}")

# The Win32 shell of the monitor on real windows.
brennix_tests(test_app_win app/win X_DISPLAY brennix_app_win brennix_platform_fake brennix_history_fake)

# brennix.exe itself under wine on a private X server with icewm.
add_test(NAME e2e_windows_exe
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/wine/test_windows_exe.sh $<TARGET_FILE:brennix>)
set_tests_properties(e2e_windows_exe PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77 RUN_SERIAL ON)
add_test(NAME e2e_windows_history
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/wine/test_windows_history.sh
                 $<TARGET_FILE:brennix>)
set_tests_properties(e2e_windows_history PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77 RUN_SERIAL ON)
# An adapter that comes up after the start, counted without a click.
add_test(NAME e2e_windows_adapter_late
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/wine/test_windows_adapter_late.sh
                 $<TARGET_FILE:brennix>)
set_tests_properties(e2e_windows_adapter_late PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77 RUN_SERIAL ON)
# Its options dialog: opened, the presets, a colour, the transparency, the external address.
add_test(NAME e2e_windows_options
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/wine/test_windows_options.sh
                 $<TARGET_FILE:brennix>)
set_tests_properties(e2e_windows_options PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77 RUN_SERIAL ON)

# One wine server for the whole run, in a fresh prefix of this build tree (nothing a run
# leaves in the registry reaches the next). The server is started with every standard stream
# redirected: one that inherits ctest's output pipe keeps each test waiting for its linger
# time, or the run hangs. wineboot makes the prefix (~15 s); the server is then restarted, which
# writes the registry to the prefix's files, so a test that copies the prefix gets all of it.
# A server started while the last one is still leaving refuses (exit 2): it is asked again. The
# second wineboot (~2 s) starts the session's services with no inherited output either.
set(wine_prefix ${CMAKE_BINARY_DIR}/wineprefix)
set(wine_environment "WINEPREFIX=${wine_prefix};WINEDEBUG=-all;WINEDLLOVERRIDES=mscoree,mshtml=")
find_program(BRENNIX_WINESERVER NAMES wineserver REQUIRED)
set(quiet "</dev/null >/dev/null 2>&1")
add_test(NAME wine_start
         COMMAND sh -c "'${BRENNIX_WINESERVER}' -k ${quiet}; rm -rf '${wine_prefix}' && mkdir -p '${wine_prefix}' && { '${BRENNIX_WINESERVER}' -p ${quiet}; '${CMAKE_CROSSCOMPILING_EMULATOR}' wineboot ${quiet}; '${BRENNIX_WINESERVER}' -k ${quiet}; for i in $(seq 50); do '${BRENNIX_WINESERVER}' -p ${quiet} && break; sleep 0.1; done; '${CMAKE_CROSSCOMPILING_EMULATOR}' wineboot ${quiet}; }")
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
