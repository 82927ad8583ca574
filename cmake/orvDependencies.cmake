# The packages the orv libraries need, found the same way by this build and by an installed
# orvConfig.cmake (which carries a copy of this file). A unit that needs another package adds it
# here and links its target in platform/CMakeLists.txt.
find_package(Threads REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
# The report list's XML documents and regular-expression filters.
pkg_check_modules(PUGIXML REQUIRED IMPORTED_TARGET pugixml)
pkg_check_modules(PCRE2 REQUIRED IMPORTED_TARGET libpcre2-8)
# The same, as pkg-config module names, for orv.pc (PNG is libpng there).
set(ORV_PKGCONFIG_REQUIRES "freetype2 fontconfig sdl2 libpng libjpeg pugixml libpcre2-8")
