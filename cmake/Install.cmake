# `cmake --install` lays the game out as PREFIX/bin/vostrel (and vostrel-server) with
# its read-only files in PREFIX/share/vostrel: the tables and sheets as they stand in
# assets/, the pictures as the build baked them. The game finds that folder from its
# own executable, so an installed copy runs from any folder and needs no source tree.

include(GNUInstallDirs)

set(VOSTREL_INSTALL_ASSETS "${CMAKE_INSTALL_DATADIR}/vostrel")
if(TARGET vostrel)
    install(TARGETS vostrel RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
endif()
# ./play builds the game alone; the server comes along once it has been built too.
if(TARGET vostrel-server)
    install(TARGETS vostrel-server RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" OPTIONAL)
endif()
install(DIRECTORY "${PROJECT_SOURCE_DIR}/assets/" DESTINATION "${VOSTREL_INSTALL_ASSETS}"
    PATTERN "*.svg" EXCLUDE)
install(DIRECTORY "${VOSTREL_ART_DIR}/" DESTINATION "${VOSTREL_INSTALL_ASSETS}/art")

# The way from the installed executable's folder to its assets, for the game's look-up.
file(RELATIVE_PATH vostrel_assets_from_program "${CMAKE_INSTALL_FULL_BINDIR}" "${CMAKE_INSTALL_FULL_DATADIR}/vostrel")
target_compile_definitions(platform_system PRIVATE VOSTREL_INSTALLED_ASSETS="${vostrel_assets_from_program}")

# The game stops with one clear line where it cannot run, and an installed copy finds
# its files from another folder.
if(VOSTREL_TESTS AND TARGET vostrel)
    foreach(case IN ITEMS no-display no-gl)
        add_test(NAME vostrel.StartUp.${case} COMMAND "${PROJECT_SOURCE_DIR}/tests/app/start-up" ${case} $<TARGET_FILE:vostrel>)
    endforeach()
    add_test(NAME vostrel.StartUp.installed COMMAND "${PROJECT_SOURCE_DIR}/tests/app/start-up" installed "${CMAKE_BINARY_DIR}")
endif()
