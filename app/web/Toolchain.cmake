# The browser build's toolchain: emscripten's own CMake platform file, found through the
# installed emscripten (Debian's lives in /usr/share/emscripten).
find_program(HR_EM_CONFIG em-config REQUIRED)
execute_process(COMMAND "${HR_EM_CONFIG}" EMSCRIPTEN_ROOT OUTPUT_VARIABLE HR_EMSCRIPTEN_ROOT
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
include("${HR_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake")
