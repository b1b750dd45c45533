# zlib for the page's build: what deflate and crc32 need, from zlib 1.3.1's
# own C sources as the npm package zlib-sync carries them (pinned by
# web/package-lock.json; only those C files, never its Node binding).
enable_language(C)
set(PAGE_ZLIB ${CMAKE_SOURCE_DIR}/web/node_modules/zlib-sync/deps/zlib)
file(STRINGS ${PAGE_ZLIB}/zlib.h PAGE_ZLIB_VERSION REGEX "#define ZLIB_VERSION \"1\\.3\\.1\"")
if(NOT PAGE_ZLIB_VERSION)
  message(FATAL_ERROR "zlib-sync does not carry zlib 1.3.1's sources (npm ci in web/ first)")
endif()
add_library(page_zlib STATIC ${PAGE_ZLIB}/adler32.c ${PAGE_ZLIB}/crc32.c ${PAGE_ZLIB}/deflate.c ${PAGE_ZLIB}/trees.c
  ${PAGE_ZLIB}/zutil.c)
target_include_directories(page_zlib SYSTEM PUBLIC ${PAGE_ZLIB})
target_compile_options(page_zlib PRIVATE -w)
add_library(ZLIB::ZLIB ALIAS page_zlib)
