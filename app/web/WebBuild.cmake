# The browser version: the game's libraries as WebAssembly builds (scripts/web-deps builds them
# and writes where they are), then the engine, the packages, the game and the browser host. No
# tests, benchmarks or other hosts: those run natively.
if(NOT HR_WEB_LIBRARIES OR NOT EXISTS "${HR_WEB_LIBRARIES}")
    message(FATAL_ERROR "HR_WEB_LIBRARIES must name the file that scripts/web-deps writes "
                        "(./run web build runs both)")
endif()
include("${HR_WEB_LIBRARIES}")

# Archives are named by path: -lSDL2_mixer would make emcc switch on its own SDL "port",
# which it downloads.
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
# Not system includes: emcc puts the sysroot's SDL 1 headers on the system path, ahead of any
# -isystem, so SDL2's must come in with -I.
set_target_properties(PkgConfig::SDL2 PROPERTIES SYSTEM OFF)
target_include_directories(PkgConfig::SDL2 INTERFACE
    "${HR_WEB_SDL2}/include/SDL2" "${HR_WEB_SDL2_IMAGE}/include/SDL2" "${HR_WEB_SDL2_TTF}/include/SDL2"
    "${HR_WEB_SDL2_MIXER}/include/SDL2")
target_link_libraries(PkgConfig::SDL2 INTERFACE
    "${HR_WEB_SDL2_IMAGE}/lib/libSDL2_image.a" "${HR_WEB_SDL2_TTF}/lib/libSDL2_ttf.a"
    "${HR_WEB_SDL2_MIXER}/lib/libSDL2_mixer.a" "${HR_WEB_FREETYPE}/lib/libfreetype.a"
    "${HR_WEB_SDL2}/lib/libSDL2.a")

add_library(SQLite::SQLite3 INTERFACE IMPORTED)
target_include_directories(SQLite::SQLite3 INTERFACE "${HR_WEB_SQLITE3}/include")
target_link_libraries(SQLite::SQLite3 INTERFACE "${HR_WEB_SQLITE3}/lib/libsqlite3.a")

add_library(box2d::box2d INTERFACE IMPORTED)
target_include_directories(box2d::box2d INTERFACE "${HR_WEB_BOX2D}/include")
target_link_libraries(box2d::box2d INTERFACE "${HR_WEB_BOX2D}/lib/libbox2d.a")

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE "${HR_WEB_NLOHMANN_JSON}/include")

# No threads: the ad networks' callbacks run inline (packages/ad_sandbox/AdSandbox.h), so the
# page needs no shared memory and no cross-origin isolation.
add_library(Threads::Threads INTERFACE IMPORTED)
add_compile_definitions(HR_NO_THREADS)
# C++20 coroutines with a library that lacks <coroutine> (see compat/coroutine).
include_directories(SYSTEM "${CMAKE_CURRENT_LIST_DIR}/compat")

# The content is packaged at /content, and the font at the path the presenter reads it from.
set(HR_CONTENT_DIR "/content")

foreach(dir engine packages game app)
    add_subdirectory(${dir})
endforeach()
