# The browser build's libraries: built from Debian's source packages by scripts/build-web.sh into
# GAME_WEB_PREFIX, and presented under the same names the native build finds.
if(NOT GAME_WEB_PREFIX)
  message(FATAL_ERROR "GAME_WEB_PREFIX is not set: build for the browser with scripts/build-web.sh")
endif()
set(WEB_LIB ${GAME_WEB_PREFIX}/lib)
set(WEB_INC ${GAME_WEB_PREFIX}/include)

add_library(SQLite::SQLite3 STATIC IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES IMPORTED_LOCATION ${WEB_LIB}/libsqlite3.a
  INTERFACE_INCLUDE_DIRECTORIES ${WEB_INC})

add_library(CLI11::CLI11 INTERFACE IMPORTED)
set_target_properties(CLI11::CLI11 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${WEB_INC})

set(BULLET_INCLUDE_DIRS ${WEB_INC}/bullet)
set(BULLET_LIBRARIES ${WEB_LIB}/libBulletDynamics.a ${WEB_LIB}/libBulletCollision.a ${WEB_LIB}/libLinearMath.a)

set(RECAST_INCLUDE_DIR ${WEB_INC})
set(RECAST_LIBRARY ${WEB_LIB}/libRecast.a)

# SDL2 with its own browser video and audio back ends; GLES 3 is WebGL 2; stb is header-only.
add_library(PkgConfig::SDLDEPS INTERFACE IMPORTED)
set_target_properties(PkgConfig::SDLDEPS PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${WEB_INC}/SDL2;${WEB_INC}/stb;${WEB_INC}"
  INTERFACE_LINK_LIBRARIES "${WEB_LIB}/libSDL2.a;${WEB_LIB}/libstb.a")

# Exceptions are off by default there; the command line parser and the engine's guards use them.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
