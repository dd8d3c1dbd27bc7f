# Pictures are drawn as SVG under assets/art and baked to PNG by the build, at
# VOSTREL_ART_SCALE texture pixels per canvas unit (an SVG's own size is its size on
# the reference canvas). The game reads them from VOSTREL_ART_DIR by their path
# below assets/art, without the extension.

set(VOSTREL_ART_DIR "${CMAKE_BINARY_DIR}/art")
set(VOSTREL_ART_SCALE 2)
file(GLOB_RECURSE vostrel_art_sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/assets/art/*.svg")
set(vostrel_art_outputs)
foreach(svg IN LISTS vostrel_art_sources)
    file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}/assets/art" "${svg}")
    string(REGEX REPLACE "\\.svg$" ".png" relative_png "${relative}")
    set(png "${VOSTREL_ART_DIR}/${relative_png}")
    get_filename_component(png_dir "${png}" DIRECTORY)
    add_custom_command(OUTPUT "${png}"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${png_dir}"
        COMMAND ${RSVG_CONVERT} --zoom=${VOSTREL_ART_SCALE} --output "${png}" "${svg}"
        DEPENDS "${svg}"
        COMMENT "Baking ${relative}"
        VERBATIM)
    list(APPEND vostrel_art_outputs "${png}")
endforeach()
add_custom_target(vostrel_art ALL DEPENDS ${vostrel_art_outputs})
