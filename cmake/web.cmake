# The browser build's libraries and page. scripts/web/build.sh builds every library from
# Debian source into TB_WEB_PREFIX and then configures this project with Emscripten.
set(TB_WEB_PREFIX "$ENV{HOME}/.cache/tank-bastion/web/prefix" CACHE PATH
    "Where scripts/web/build.sh installed the browser build's libraries")
set(web_lib ${TB_WEB_PREFIX}/lib)
foreach(lib SDL2 SDL2_ttf SDL2_mixer SDL2_image freetype sqlite3 crypto pugixml)
  if(NOT EXISTS ${web_lib}/lib${lib}.a)
    message(FATAL_ERROR "${web_lib}/lib${lib}.a is missing: build with scripts/web/build.sh")
  endif()
endforeach()

include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/cmake/web-include)
add_compile_options(-Wno-deprecated-experimental-coroutine)

# C++ exceptions in WebAssembly's own form: the JavaScript form costs a call out of the
# module around every call that unwinds through a destructor.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

function(tb_web_library name)
  add_library(${name} INTERFACE IMPORTED)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES
                        "${TB_WEB_PREFIX}/include;${TB_WEB_PREFIX}/include/SDL2")
  set(files)
  foreach(lib ${ARGN})
    list(APPEND files ${web_lib}/lib${lib}.a)
  endforeach()
  if(files)
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${files}")
  endif()
endfunction()
tb_web_library(PkgConfig::SDL2 SDL2_ttf freetype SDL2_mixer SDL2_image SDL2)
set(tb_sdl_libs PkgConfig::SDL2)
tb_web_library(nlohmann_json::nlohmann_json)
tb_web_library(pugixml::pugixml pugixml)
tb_web_library(OpenSSL::Crypto crypto)
tb_web_library(SQLite::SQLite3 sqlite3)
# Transfers go through the browser's fetch and addresses through its own URL parser
# (engine/net/web): there is no libcurl in the page.
set(tb_net_libs)

# The page: index.html (our own, from app/web/shell.html), index.js, index.wasm and
# index.data, which holds the text resources and the font with its licence.
function(tb_web_page target)
  set(page ${CMAKE_SOURCE_DIR}/app/web)
  target_sources(${target} PRIVATE ${page}/web_hooks.cpp)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME index SUFFIX .html)
  # The fonts with the scripts a player's texts are likely to use (Latin, Greek, Cyrillic,
  # punctuation, currency, the four arrows and a few marks): a seventh of their size, a
  # fifth of the whole download.
  set(fonts /usr/share/fonts/truetype/dejavu)
  set(subset ${CMAKE_BINARY_DIR}/fonts)
  find_program(TB_DEBIAN_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
  set(font_files)
  foreach(font DejaVuSans DejaVuSans-Bold)
    add_custom_command(OUTPUT ${subset}/${font}.ttf
      COMMAND ${CMAKE_COMMAND} -E make_directory ${subset}
      COMMAND ${TB_DEBIAN_PYTHON} -m fontTools.subset ${fonts}/${font}.ttf
        --unicodes=U+0020-007E,U+00A0-017F,U+0370-03FF,U+0400-04FF,U+2000-206F,U+20A0-20CF,U+2190-2195,U+2212,U+25A0-25A1,U+25CF,U+FFFD
        --layout-features=* --output-file=${subset}/${font}.ttf
      DEPENDS ${fonts}/${font}.ttf VERBATIM)
    list(APPEND font_files ${subset}/${font}.ttf)
  endforeach()
  add_custom_target(tb_web_fonts DEPENDS ${font_files})
  add_dependencies(${target} tb_web_fonts)
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sTOTAL_STACK=1048576
    -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2
    -sFETCH=1 -sFORCE_FILESYSTEM=1 -lidbfs.js -sMINIFY_HTML=0 -sLZ4=1
    # What SDL's browser code calls in Emscripten's own script library.
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${page}/library_funcs.json
    -sEXIT_RUNTIME=0 -sENVIRONMENT=web
    -sEXPORTED_RUNTIME_METHODS=FS,callMain,UTF8ToString,stringToUTF8,lengthBytesUTF8 -sINVOKE_RUN=0
    "SHELL:--shell-file ${page}/shell.html" "SHELL:--pre-js ${page}/page.js"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${subset}/DejaVuSans.ttf@/fonts/DejaVuSans.ttf"
    "SHELL:--preload-file ${subset}/DejaVuSans-Bold.ttf@/fonts/DejaVuSans-Bold.ttf"
    "SHELL:--preload-file /usr/share/doc/fonts-dejavu-core/copyright@/fonts/LICENSE")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
               ${page}/shell.html ${page}/page.js ${font_files})

  # What makes the page a game to keep: the manifest, the icons (drawn by the game's own
  # art code: the icon tool runs under node at build time, as the desktop build runs its
  # native twin) and the offline worker with gzip copies of the bundle.
  configure_file(${page}/manifest.webmanifest ${CMAKE_BINARY_DIR}/manifest.webmanifest COPYONLY)
  add_executable(web_icon_export ${CMAKE_SOURCE_DIR}/tools/icon_export.cpp)
  target_link_libraries(web_icon_export PRIVATE tb_app)
  target_link_options(web_icon_export PRIVATE -sENVIRONMENT=node -sNODERAWFS=1
    -sEXIT_RUNTIME=1 -sSINGLE_FILE=1 -sALLOW_MEMORY_GROWTH=1)
  # Emscripten's own emulator line passes node a flag that today's node refuses.
  find_program(TB_NODE node REQUIRED)
  set(icons)
  foreach(spec "icon-48;48" "icon-192;192" "icon-512;512" "icon-maskable-512;512;--maskable"
               "apple-touch-icon;180;--maskable")
    list(POP_FRONT spec name)
    set(icon ${CMAKE_BINARY_DIR}/${name}.png)
    add_custom_command(OUTPUT ${icon}
      COMMAND ${TB_NODE} $<TARGET_FILE:web_icon_export> ${icon} ${spec}
      DEPENDS web_icon_export VERBATIM)
    list(APPEND icons ${icon})
  endforeach()
  add_custom_target(tb_web_icons DEPENDS ${icons})
  add_dependencies(${target} tb_web_icons)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DDIR=${CMAKE_BINARY_DIR} -DTEMPLATE=${page}/sw.js.in
            -P ${CMAKE_SOURCE_DIR}/cmake/web_offline.cmake VERBATIM)
endfunction()

# The page's network side on a page of its own, checks/net_check.html (beside the game's
# page, not part of it), which tests/web/browser_test.py opens: the address tables of the desktop's tests read by the browser's URL parser, and
# fetches of the test's own server for the body cap, the time-out and the error texts.
function(tb_web_net_check)
  add_executable(net_check ${CMAKE_SOURCE_DIR}/tests/web/net_check.cpp)
  target_link_libraries(net_check PRIVATE tb_engine)
  set_target_properties(net_check PROPERTIES SUFFIX .html
                        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/checks)
  target_link_options(net_check PRIVATE -sFETCH=1 -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sMINIFY_HTML=0
    -sALLOW_MEMORY_GROWTH=1)
endfunction()
