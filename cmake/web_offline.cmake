# Run after the page is linked (cmake -P): writes the offline worker with the bundle's
# checksum as its version, and gzip copies of the large files for servers that send
# precompressed files.   -DDIR=<the page's folder> -DTEMPLATE=<sw.js.in>
set(files index.html index.js index.wasm index.data manifest.webmanifest icon-48.png
    icon-192.png icon-512.png icon-maskable-512.png apple-touch-icon.png)
set(sums "")
set(quoted "'./'")
foreach(f ${files})
  file(SHA256 ${DIR}/${f} sum)
  string(APPEND sums ${sum})
  string(APPEND quoted ", '${f}'")
endforeach()
string(SHA256 version "${sums}")
string(SUBSTRING ${version} 0 16 TB_WEB_VERSION)
set(TB_WEB_FILES ${quoted})
configure_file(${TEMPLATE} ${DIR}/sw.js @ONLY)
foreach(f index.js index.wasm index.data)
  # -n leaves the time out, so an unchanged file packs to the same bytes.
  execute_process(COMMAND gzip -9 -n -k -f ${DIR}/${f} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot gzip ${DIR}/${f}")
  endif()
endforeach()
message(STATUS "web: offline bundle ${TB_WEB_VERSION}")
