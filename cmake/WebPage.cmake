# The page: game.js + game.wasm, the fonts embedded at the paths the settings name by default, and the
# store's folder on IndexedDB (app/web/pre.js mounts it before main runs).
set(WEB_FONT_DIR /usr/share/fonts/truetype/dejavu)
target_link_options(game PRIVATE
  -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3=1
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sENVIRONMENT=web -sEXIT_RUNTIME=0 -lidbfs.js
  "-sEXPORTED_FUNCTIONS=['_main','_game_drive']"
  "-sEXPORTED_RUNTIME_METHODS=['ccall','cwrap','FS','UTF8ToString']"
  # SDL's browser audio calls two runtime helpers this emscripten leaves out unless asked; their
  # names start with '$', which no build tool passes through unharmed, so they sit in a response file.
  "@${CMAKE_SOURCE_DIR}/app/web/audio-helpers.rsp"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/app/web/pre.js"
  "SHELL:--embed-file ${WEB_FONT_DIR}/DejaVuSans.ttf@${WEB_FONT_DIR}/DejaVuSans.ttf"
  "SHELL:--embed-file ${WEB_FONT_DIR}/DejaVuSans-Bold.ttf@${WEB_FONT_DIR}/DejaVuSans-Bold.ttf")
set_target_properties(game PROPERTIES SUFFIX ".js")
configure_file(${CMAKE_SOURCE_DIR}/app/web/index.html ${CMAKE_BINARY_DIR}/page/index.html COPYONLY)
add_custom_command(TARGET game POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE_DIR:game>/game.js $<TARGET_FILE_DIR:game>/game.wasm
          ${CMAKE_BINARY_DIR}/page/)
