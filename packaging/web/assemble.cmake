# cmake -DSOURCE=... -DBUILD=... -DOUTPUT=... -P assemble.cmake: the page's folder from the
# program built in BUILD and the page's files and data of SOURCE.
file(REMOVE_RECURSE ${OUTPUT})
file(MAKE_DIRECTORY ${OUTPUT})
foreach(page_file index.html page.js page.css)
  file(COPY ${SOURCE}/packaging/web/${page_file} DESTINATION ${OUTPUT})
endforeach()
file(COPY_FILE ${SOURCE}/packaging/icons/hicolor/64x64/apps/cylindrica.png ${OUTPUT}/icon.png)
file(COPY ${BUILD}/demo.js ${BUILD}/demo.wasm DESTINATION ${OUTPUT})
file(COPY ${SOURCE}/data/ DESTINATION ${OUTPUT}/data)

file(GLOB_RECURSE data_files RELATIVE ${SOURCE}/data ${SOURCE}/data/*)
list(SORT data_files)
set(list "")
foreach(data_file IN LISTS data_files)
  file(SIZE ${SOURCE}/data/${data_file} bytes)
  string(APPEND list "  [\"${data_file}\", ${bytes}],\n")
endforeach()
file(WRITE ${OUTPUT}/files.js
  "// The data files the page fetches into the program's file system, with their sizes (bytes).\n"
  "window.cylindricaFiles = [\n${list}];\n")
