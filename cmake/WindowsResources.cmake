# brennix.exe's resources as the object library brennix_win_resources: the application icon,
# drawn from data/icons/brennix.svg at build time (rsvg-convert renders each size, ImageMagick
# packs them into one .ico), the manifest and the version (settings/Version.h). An executable adds
# them with target_link_libraries(... brennix_win_resources).
enable_language(RC)
find_program(BRENNIX_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(BRENNIX_IMAGEMAGICK NAMES convert-im6.q16 convert REQUIRED)

set(resources ${CMAKE_SOURCE_DIR}/src/app/win/resources)
set(generated ${CMAKE_BINARY_DIR}/win-resources)
file(MAKE_DIRECTORY ${generated})

# The sizes Explorer and the taskbar ask for at 100 % to 300 % scaling.
set(icon_pngs)
foreach(size 16 32 48 256)
    set(png ${generated}/brennix-${size}.png)
    add_custom_command(OUTPUT ${png}
        COMMAND ${BRENNIX_RSVG_CONVERT} -w ${size} -h ${size} -o ${png}
                ${CMAKE_SOURCE_DIR}/data/icons/brennix.svg
        DEPENDS ${CMAKE_SOURCE_DIR}/data/icons/brennix.svg VERBATIM)
    list(APPEND icon_pngs ${png})
endforeach()
add_custom_command(OUTPUT ${generated}/brennix.ico
    COMMAND ${BRENNIX_IMAGEMAGICK} ${icon_pngs} ${generated}/brennix.ico
    DEPENDS ${icon_pngs} VERBATIM)

add_library(brennix_win_resources OBJECT ${resources}/brennix.rc)
target_include_directories(brennix_win_resources PRIVATE ${generated} ${resources}
                           ${BRENNIX_GENERATED})
set_source_files_properties(${resources}/brennix.rc PROPERTIES OBJECT_DEPENDS
    "${generated}/brennix.ico;${BRENNIX_GENERATED}/settings/Version.h;${resources}/brennix.exe.manifest")
