# Turns a text file into a C++ source that holds it as a NUL-terminated char array:
#   cmake -DINPUT=gallery.dfm -DOUTPUT=gallery_dfm.cpp -DSYMBOL=kGalleryDfm -P embed.cmake
file(READ "${INPUT}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){24})" "\\1\n" bytes "${bytes}")
file(WRITE "${OUTPUT}" "// Generated from ${INPUT}; do not edit.\nextern const char ${SYMBOL}[];\nconst char ${SYMBOL}[] = {\n${bytes}0x00};\n")
