# cmake -DSOURCE=... -DBUILD=... -DOUTPUT=... -P assemble.cmake: the page's folder from the
# program built in BUILD and the page's files and data of SOURCE (packaging/web/load.js says
# which the page loads how):
#   demo.js, demo.wasm      the program's JavaScript and its WebAssembly
#   data/PATH               the data folder as the desktop has it, fetched by a served page
#   demo.wasm.N.js,         the same bytes as scripts of 768 KiB pieces of base64, for a page
#   data/PATH.N.js            opened from the disk, where fetch is refused
#   files.js                their list: paths, sizes and pieces
#   timeline.js             the seek bar's parts
file(REMOVE_RECURSE ${OUTPUT})
file(MAKE_DIRECTORY ${OUTPUT}/data)
foreach(page_file index.html page.js load.js controls.js page.css)
  file(COPY ${SOURCE}/packaging/web/${page_file} DESTINATION ${OUTPUT})
endforeach()
file(COPY_FILE ${SOURCE}/packaging/icons/hicolor/64x64/apps/cylindrica.png ${OUTPUT}/icon.png)
file(COPY ${BUILD}/demo.js ${BUILD}/demo.wasm DESTINATION ${OUTPUT})

# Writes FILE (a path under OUTPUT) again as scripts FILE.N.js, each handing the page one piece of
# 786,432 bytes (1,048,576 characters of base64; the last shorter) as cylindricaData('NAME', N,
# 'BASE64'); sets PIECES in the caller to their count.
set(piece_chars 1048576)
function(write_pieces file name pieces_var)
  execute_process(COMMAND base64 -w0 ${OUTPUT}/${file} OUTPUT_VARIABLE text COMMAND_ERROR_IS_FATAL ANY)
  string(LENGTH "${text}" chars)
  set(index 0)
  set(at 0)
  while(index EQUAL 0 OR at LESS chars)
    string(SUBSTRING "${text}" ${at} ${piece_chars} piece)
    file(WRITE ${OUTPUT}/${file}.${index}.js "cylindricaData('${name}', ${index}, '${piece}');\n")
    math(EXPR index "${index} + 1")
    math(EXPR at "${at} + ${piece_chars}")
  endwhile()
  set(${pieces_var} ${index} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE data_files RELATIVE ${SOURCE}/data ${SOURCE}/data/*)
list(SORT data_files)
set(list "")
foreach(data_file IN LISTS data_files)
  file(SIZE ${SOURCE}/data/${data_file} bytes)
  get_filename_component(folder ${OUTPUT}/data/${data_file} DIRECTORY)
  file(MAKE_DIRECTORY ${folder})
  file(COPY_FILE ${SOURCE}/data/${data_file} ${OUTPUT}/data/${data_file})
  write_pieces(data/${data_file} ${data_file} pieces)
  string(APPEND list "  ['${data_file}', ${bytes}, ${pieces}],\n")
endforeach()
file(SIZE ${OUTPUT}/demo.js script_bytes)
file(SIZE ${OUTPUT}/demo.wasm wasm_bytes)
write_pieces(demo.wasm demo.wasm wasm_pieces)
file(WRITE ${OUTPUT}/files.js
  "// The data files the page loads into the program's file system: path, bytes, pieces.\n"
  "window.cylindricaFiles = [\n${list}];\n"
  "// The program: its script and its WebAssembly, with their bytes and the WebAssembly's pieces.\n"
  "window.cylindricaProgram = { script: ['demo.js', ${script_bytes}], wasm: ['demo.wasm', ${wasm_bytes}, ${wasm_pieces}] };\n")

# The timeline's named parts (show/timeline.h) and its length and tempo (show/music.h).
file(STRINGS ${SOURCE}/show/timeline.h part_rows REGEX "^ *{\"[a-z ]+\", [0-9.]+},$")
list(LENGTH part_rows part_count)
if(part_count LESS 2)
  message(FATAL_ERROR "no named parts found in ${SOURCE}/show/timeline.h")
endif()
set(parts "")
foreach(row IN LISTS part_rows)
  string(REGEX REPLACE "^ *{\"([a-z ]+)\", ([0-9.]+)},$" "  ['\\1', \\2],\n" row "${row}")
  string(APPEND parts "${row}")
endforeach()
file(READ ${SOURCE}/show/music.h music_h)
string(REGEX MATCH "constexpr int demoBeats = ([0-9]+)" found "${music_h}")
set(beats "${CMAKE_MATCH_1}")
string(REGEX MATCH "constexpr int beatsPerMinute = ([0-9]+)" found "${music_h}")
set(tempo "${CMAKE_MATCH_1}")
if(NOT beats OR NOT tempo)
  message(FATAL_ERROR "no demoBeats or beatsPerMinute found in ${SOURCE}/show/music.h")
endif()
file(WRITE ${OUTPUT}/timeline.js
  "// The timeline as the seek bar shows it (show/timeline.h, show/music.h): its parts by name\n"
  "// with their first beats, the beat at which it ends and the beats a minute.\n"
  "window.cylindricaTimeline = {\n  parts: [\n${parts}  ],\n  beats: ${beats},\n  beatsPerMinute: ${tempo},\n};\n")
