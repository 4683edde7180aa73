# Writes FILE.gz (gzip -9) and FILE.br (brotli, best quality) beside every file of the served
# folder, for a server that sends a stored encoding instead of compressing on each request
# (web/serve.py). A copy newer than its file is kept, so a build only compresses what changed.
# A copy that would not be smaller than its file is not written (a tiny file), nor is one of a
# PNG, which is compressed already; copies whose file is gone are removed.
#   cmake -DSITE=<served folder> -DGZIP=<gzip> -DBROTLI=<brotli> -P precompress.cmake

# Writes ${file}.${suffix} from the compressor's standard output, when it is worth keeping.
function(precompress file suffix)
    set(copy ${file}.${suffix})
    if(EXISTS ${copy} AND NOT ${file} IS_NEWER_THAN ${copy})
        return()
    endif()
    execute_process(COMMAND ${ARGN} ${file} OUTPUT_FILE ${copy}.part RESULT_VARIABLE failed)
    if(failed)
        file(REMOVE ${copy}.part)
        message(FATAL_ERROR "precompress: ${ARGV2} could not compress ${file}")
    endif()
    file(SIZE ${file} size)
    file(SIZE ${copy}.part encoded)
    if(encoded LESS size)
        file(RENAME ${copy}.part ${copy})
    else()
        file(REMOVE ${copy}.part ${copy})
    endif()
endfunction()

file(GLOB names LIST_DIRECTORIES false RELATIVE ${SITE} ${SITE}/*)
foreach(name ${names})
    set(file ${SITE}/${name})
    if(name MATCHES "\\.(gz|br)\\.part$")  # left by a run that was stopped
        file(REMOVE ${file})
    elseif(name MATCHES "^(.*)\\.(gz|br)$")
        if(NOT EXISTS ${SITE}/${CMAKE_MATCH_1})
            file(REMOVE ${file})
        endif()
    elseif(NOT name MATCHES "\\.(png|part)$")
        precompress(${file} gz ${GZIP} -9 --no-name --stdout)
        precompress(${file} br ${BROTLI} --best --stdout)
    endif()
endforeach()
