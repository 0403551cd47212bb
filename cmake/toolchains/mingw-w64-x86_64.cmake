set(VELMORA_MINGW_ARCH x86_64)
set(VELMORA_WINE_LOADER /usr/lib/wine/wine64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
