# The site's own copies of the game's data, made from the desktop build's files and smaller than
# them, since every byte of them is downloaded before the game starts (the desktop keeps its files
# as they are). Included by web/CMakeLists.txt, which packages what it lists.
#  - Pictures: each PNG recompressed by optipng. Its pixels, colour type and bit depth stay the
#    same (-nc -nb -np), so both PNG decoders read the same image; only the deflate stream is
#    better and the text chunks are gone.
#  - Sounds: each WAV encoded as Ogg Vorbis (oggenc -q 3: short effects and plain tunes need no
#    more), which the browser's SDL_mixer decodes with its stb_vorbis (scripts/build-web-deps);
#    the game then asks for "<name>.ogg" (BREAKFAST_SOUND_EXTENSION, scene/SoundClips.cpp). A
#    fixed stream serial keeps a rebuild byte for byte the same.
#  - Fonts: DejaVu Sans and DejaVu Sans Bold cut down by pyftsubset to the characters a text of
#    the game can hold: the game's own texts are ASCII, the rest is room for the service texts
#    (Latin-1 and the usual dashes, quotes, ellipsis, bullet and euro). Any other character
#    draws as the font's missing-glyph box (.notdef is kept), as one the whole font lacks does.
#    The layout tables go: SDL_ttf here is built without HarfBuzz and never reads them. The
#    kept glyphs render to the same pixels as with the whole font.
# Sets site_packaged (--preload-file entries: source@path in the program's file system) and
# site_data_files (every file made), and adds the target site_data that makes them.
find_program(OPTIPNG optipng REQUIRED)        # Debian's optipng
find_program(OGGENC oggenc REQUIRED)          # Debian's vorbis-tools
find_program(PYFTSUBSET pyftsubset REQUIRED)  # Debian's fonttools

set(site_data ${CMAKE_BINARY_DIR}/site-data)
set(site_data_files)

file(GLOB_RECURSE pictures RELATIVE ${BREAKFAST_WEB_DATA}/pictures CONFIGURE_DEPENDS
     ${BREAKFAST_WEB_DATA}/pictures/*.png)
foreach(picture ${pictures})
    set(out ${site_data}/pictures/${picture})
    get_filename_component(out_dir ${out} DIRECTORY)
    add_custom_command(OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
        COMMAND ${OPTIPNG} -quiet -o2 -strip all -nc -nb -np -clobber
                -out ${out} ${BREAKFAST_WEB_DATA}/pictures/${picture}
        DEPENDS ${BREAKFAST_WEB_DATA}/pictures/${picture}
        VERBATIM)
    list(APPEND site_data_files ${out})
endforeach()

file(GLOB_RECURSE sounds RELATIVE ${BREAKFAST_WEB_DATA}/sounds CONFIGURE_DEPENDS
     ${BREAKFAST_WEB_DATA}/sounds/*.wav)
foreach(sound ${sounds})
    string(REGEX REPLACE "\\.wav$" ".ogg" ogg ${sound})
    set(out ${site_data}/sounds/${ogg})
    get_filename_component(out_dir ${out} DIRECTORY)
    add_custom_command(OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
        COMMAND ${OGGENC} --quiet --quality 3 --serial 1 --output ${out}
                ${BREAKFAST_WEB_DATA}/sounds/${sound}
        DEPENDS ${BREAKFAST_WEB_DATA}/sounds/${sound}
        VERBATIM)
    list(APPEND site_data_files ${out})
endforeach()

set(font_dir /usr/share/fonts/truetype/dejavu)  # Debian's fonts-dejavu-core
set(font_characters
    U+0020-007E              # printable ASCII
    U+00A0-00FF              # Latin-1 Supplement
    U+2013-2014 U+2018-201A  # en and em dash; single quotes
    U+201C-201E U+2022       # double quotes; bullet
    U+2026 U+2039-203A       # ellipsis; single angle quotes
    U+20AC U+2122)           # euro; trade mark
list(JOIN font_characters "," font_unicodes)
set(site_packaged
    "${site_data}/pictures@/game/data/pictures"
    "${site_data}/sounds@/game/data/sounds")
foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf)
    set(out ${site_data}/fonts/${font})
    add_custom_command(OUTPUT ${out}
        COMMAND ${PYFTSUBSET} ${font_dir}/${font} --unicodes=${font_unicodes} --notdef-outline
                --drop-tables+=GSUB,GPOS,GDEF,MATH,FFTM --output-file=${out}
        DEPENDS ${font_dir}/${font} ${CMAKE_CURRENT_LIST_FILE}
        VERBATIM)
    list(APPEND site_data_files ${out})
    # Where the engine opens it (engine/render/Font.h).
    list(APPEND site_packaged "${out}@${font_dir}/${font}")
endforeach()

add_custom_target(site_data DEPENDS ${site_data_files})
