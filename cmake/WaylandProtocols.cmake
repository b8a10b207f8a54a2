# Client code of Wayland protocols, generated from their XML by wayland-scanner into the build
# folder: a static library `target` whose users include "<stem>-client-protocol.h".
pkg_get_variable(WAYLAND_PROTOCOLS_DIR wayland-protocols pkgdatadir)
if(NOT WAYLAND_PROTOCOLS_DIR)
    set(WAYLAND_PROTOCOLS_DIR /usr/share/wayland-protocols)
endif()

function(brennix_wayland_protocol target)
    set(folder ${CMAKE_BINARY_DIR}/wayland-protocols)
    set(sources)
    foreach(xml ${ARGN})
        get_filename_component(stem ${xml} NAME_WE)
        add_custom_command(
            OUTPUT ${folder}/${stem}-client-protocol.h ${folder}/${stem}-protocol.c
            COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
            COMMAND ${WAYLAND_SCANNER} client-header ${xml} ${folder}/${stem}-client-protocol.h
            COMMAND ${WAYLAND_SCANNER} private-code ${xml} ${folder}/${stem}-protocol.c
            DEPENDS ${xml}
            VERBATIM)
        list(APPEND sources ${folder}/${stem}-client-protocol.h ${folder}/${stem}-protocol.c)
    endforeach()
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${folder})
    target_link_libraries(${target} PUBLIC PkgConfig::WAYLAND)
endfunction()
