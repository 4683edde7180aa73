# Writes files.json beside the linked game: the byte size of each file the page's loader fetches
# (web/loader.js), so its progress runs over the whole download from the first byte. The sizes
# are those of the files as built; a server that sends them compressed still hands fetch() these
# decoded bytes.
#   cmake -DSITE=<served folder> -P files-manifest.cmake
set(entries)
foreach(name breakfast.js breakfast.wasm breakfast.data)
    if(NOT EXISTS ${SITE}/${name})
        message(FATAL_ERROR "files-manifest: no ${name} in ${SITE}")
    endif()
    file(SIZE ${SITE}/${name} size)
    list(APPEND entries "\"${name}\": ${size}")
endforeach()
list(JOIN entries ", " text)
file(WRITE ${SITE}/files.json.part "{\"files\": {${text}}}\n")
file(RENAME ${SITE}/files.json.part ${SITE}/files.json)
