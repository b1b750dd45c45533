# The page's build (emcmake): pubcvt and icopik as WebAssembly modules for
# the page's workers, from the same source lists as every other build.
# Each program's .wasm stays a file of its own: a worker compiles it once
# and instantiates it for every run. pubcvt also answers the page's
# questions on its own rules (web/page_facts.cpp) and a rescue's
# (web/page_rescue.cpp), fills the records the page reads by name
# (web/page_records.cpp), makes the previews as the thumbnailer does
# (web/page_preview.cpp) and builds the icons' pictures and refuses a library with pmicons'
# code and words (web/icon_facts.cpp). The functions the page calls are listed once, in
# web/page_exports.txt.
target_sources(pubcvt PRIVATE web/page_facts.cpp web/page_rescue.cpp web/page_records.cpp web/icon_facts.cpp
  web/page_preview.cpp printmaster/icon_picture.cpp thumbnailer/block_average.cpp icons/library_files.cpp pmicons/messages.cpp)
target_link_libraries(pubcvt rescue_rules)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/page_exports.txt)
file(STRINGS ${CMAKE_SOURCE_DIR}/web/page_exports.txt PAGE_EXPORTS REGEX "^[a-z_]+$")
list(TRANSFORM PAGE_EXPORTS PREPEND "_")
list(JOIN PAGE_EXPORTS "," PAGE_EXPORT_LIST)
set(PAGE_LINK_OPTIONS -sMODULARIZE=1 -sINVOKE_RUN=0 -sEXIT_RUNTIME=1 -sFORCE_FILESYSTEM=1 -lworkerfs.js
  -sENVIRONMENT=worker,node -sALLOW_MEMORY_GROWTH=1 -sTOTAL_STACK=262144 -sINITIAL_MEMORY=1048576)
target_link_options(pubcvt PRIVATE ${PAGE_LINK_OPTIONS} -sEXPORT_NAME=createPubcvt
  -sEXPORTED_RUNTIME_METHODS=callMain,FS,ccall,HEAPU8,HEAPU32
  -sEXPORTED_FUNCTIONS=${PAGE_EXPORT_LIST})
target_link_options(icopik PRIVATE ${PAGE_LINK_OPTIONS} -sEXPORT_NAME=createIcopik
  -sEXPORTED_RUNTIME_METHODS=callMain,FS,ENV)
