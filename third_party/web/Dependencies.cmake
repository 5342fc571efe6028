# The web build's stand-ins for the system libraries the native build finds with pkg-config:
# the same target names, so the engine and the game link the same way on both.
#
#   GL ES 2.0, EGL      emscripten's own (WebGL 1 underneath)
#   libpng, libjpeg     stb_image / stb_image_write (libstb-dev), used by engine/render/stb/
#   tinyxml2            a small reader of the same interface over rapidxml (librapidxml-dev)
#   nlohmann-json       the same header-only library (nlohmann-json3-dev)
#   JNI                 the JDK's headers; there is no JVM on a page
#
# Header-only packages live in /usr/include beside glibc's headers, which must never reach
# emscripten's compiler; only their own folders are linked into the build tree.
# docs/web.md says why each was chosen.

set(WEB_SYSTEM_HEADERS "${CMAKE_BINARY_DIR}/web-include")
file(MAKE_DIRECTORY "${WEB_SYSTEM_HEADERS}")
foreach(folder nlohmann stb rapidxml)
  if(NOT EXISTS "/usr/include/${folder}")
    message(FATAL_ERROR "/usr/include/${folder} is missing: run scripts/setup")
  endif()
  file(CREATE_LINK "/usr/include/${folder}" "${WEB_SYSTEM_HEADERS}/${folder}" SYMBOLIC)
endforeach()

add_library(PkgConfig::EGL INTERFACE IMPORTED)
target_link_options(PkgConfig::EGL INTERFACE "-lEGL")
add_library(PkgConfig::GLESV2 INTERFACE IMPORTED)
target_link_options(PkgConfig::GLESV2 INTERFACE "-lGL")

add_library(PkgConfig::PNG INTERFACE IMPORTED)
target_include_directories(PkgConfig::PNG SYSTEM INTERFACE "${WEB_SYSTEM_HEADERS}")
add_library(PkgConfig::JPEG INTERFACE IMPORTED)
target_include_directories(PkgConfig::JPEG SYSTEM INTERFACE "${WEB_SYSTEM_HEADERS}")

add_library(tinyxml2::tinyxml2 INTERFACE IMPORTED)
target_include_directories(tinyxml2::tinyxml2 SYSTEM INTERFACE
  "${CMAKE_CURRENT_LIST_DIR}" "${WEB_SYSTEM_HEADERS}")

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${WEB_SYSTEM_HEADERS}")

# Emscripten's toolchain keeps find_path inside its own sysroot; the JDK is outside it.
find_path(JNI_HEADER_DIR jni.h
  HINTS "$ENV{JAVA_HOME}/include" /usr/lib/jvm/default-java/include
        /usr/lib/jvm/java-17-openjdk-amd64/include
  NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_path(JNI_MD_HEADER_DIR jni_md.h HINTS "${JNI_HEADER_DIR}/linux" NO_CMAKE_FIND_ROOT_PATH
  REQUIRED)

# The skeleton reader catches the JSON library's exceptions.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
