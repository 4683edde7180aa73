# Installs the build into a fresh prefix, moves the prefix (so no path of it can be baked into
# the program), and plays 60 frames of the moved copy from another working folder. The run must
# read the moved copy's settings, pictures and sounds and log no missing file.
# cmake -DBUILD_DIR=<build> -DWORK_DIR=<scratch> -P InstalledRun.cmake
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/elsewhere)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK_DIR}/prefix
                RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${installed}")
endif()
file(RENAME ${WORK_DIR}/prefix ${WORK_DIR}/moved)
set(share ${WORK_DIR}/moved/share/breakfast)
foreach(needed bin/breakfast share/breakfast/breakfast.settings
        share/breakfast/pictures/button_play.png share/breakfast/sounds/button_click.wav)
    if(NOT EXISTS ${WORK_DIR}/moved/${needed})
        message(FATAL_ERROR "the install has no ${needed}")
    endif()
endforeach()
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=BREAKFAST_SHARE_DIR BREAKFAST_AUDIO=none
            ${WORK_DIR}/moved/bin/breakfast --headless --frames 60 --data-dir ${WORK_DIR}/data
    WORKING_DIRECTORY ${WORK_DIR}/elsewhere
    RESULT_VARIABLE played OUTPUT_VARIABLE out ERROR_VARIABLE log)
if(NOT played EQUAL 0)
    message(FATAL_ERROR "the installed game failed (${played}):\n${log}")
endif()
string(FIND "${log}" "app: settings from ${share}/breakfast.settings; pictures and sounds from ${share}"
       found)
if(found EQUAL -1)
    message(FATAL_ERROR "the installed game did not read its own files:\n${log}")
endif()
foreach(problem "not loaded" "cannot load clip" "base: " "is not a picture name" "[error]")
    string(FIND "${log}" "${problem}" at)
    if(NOT at EQUAL -1)
        message(FATAL_ERROR "the installed game logged '${problem}':\n${log}")
    endif()
endforeach()
