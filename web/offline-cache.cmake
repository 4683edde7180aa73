# Writes the site's service worker from web/service-worker.js with this build's name and the
# page's files in it. The name is a hash of every file the worker caches (files.json, the game's
# files it names, the page's files), so a rebuilt site is a changed worker, which every browser
# that keeps the old one installs in its place at its next visit.
#   cmake -DSITE=<served folder> -DTEMPLATE=<web/service-worker.js> -DPAGE_FILES=<a,b,...> -P offline-cache.cmake
string(REPLACE "," ";" page_files "${PAGE_FILES}")
file(READ ${SITE}/files.json manifest)
string(JSON count ERROR_VARIABLE problem LENGTH "${manifest}" files)
if(problem OR count EQUAL 0)
    message(FATAL_ERROR "offline-cache: ${SITE}/files.json names no files (${problem})")
endif()
set(game_files)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
    string(JSON name MEMBER "${manifest}" files ${i})
    list(APPEND game_files ${name})
endforeach()

set(hashes)
foreach(name files.json ${game_files} ${page_files})
    if(NOT EXISTS ${SITE}/${name})
        message(FATAL_ERROR "offline-cache: no ${name} in ${SITE}")
    endif()
    file(SHA256 ${SITE}/${name} hash)
    string(APPEND hashes "${name} ${hash}\n")
endforeach()
string(SHA256 build "${hashes}")
string(SUBSTRING ${build} 0 16 BREAKFAST_BUILD)
list(JOIN page_files " " BREAKFAST_PAGE_FILES)

file(READ ${TEMPLATE} text)
string(CONFIGURE "${text}" text @ONLY)
file(WRITE ${SITE}/service-worker.js.part "${text}")
file(RENAME ${SITE}/service-worker.js.part ${SITE}/service-worker.js)
