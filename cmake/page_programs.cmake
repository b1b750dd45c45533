# The page's build (emcmake): pubcvt and icopik as WebAssembly modules for
# the page's workers, from the same source lists as every other build.
# Each program's .wasm stays a file of its own: a worker compiles it once
# and instantiates it for every run. pubcvt also answers the page's
# questions on its own rules (web/page_facts.cpp), makes the previews as the thumbnailer does
# (web/page_preview.cpp) and builds the icons'
# pictures with pmicons' code (web/icon_facts.cpp).
target_sources(pubcvt PRIVATE web/page_facts.cpp web/icon_facts.cpp web/page_preview.cpp printmaster/icon_picture.cpp
  thumbnailer/block_average.cpp)
set(PAGE_LINK_OPTIONS -sMODULARIZE=1 -sINVOKE_RUN=0 -sEXIT_RUNTIME=1 -sFORCE_FILESYSTEM=1 -lworkerfs.js
  -sENVIRONMENT=worker,node -sALLOW_MEMORY_GROWTH=1 -sTOTAL_STACK=262144 -sINITIAL_MEMORY=1048576)
target_link_options(pubcvt PRIVATE ${PAGE_LINK_OPTIONS} -sEXPORT_NAME=createPubcvt
  -sEXPORTED_RUNTIME_METHODS=callMain,FS,ccall,HEAPU8,HEAPU32
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_page_input_name,_page_output_name,_page_shown_name,_page_art_facts,_page_art_cut_header,_page_icon_record_sizes,_page_icon_art,_page_icon_file_base,_page_preview_begin,_page_preview_rows,_page_preview_end)
target_link_options(icopik PRIVATE ${PAGE_LINK_OPTIONS} -sEXPORT_NAME=createIcopik
  -sEXPORTED_RUNTIME_METHODS=callMain,FS,ENV)
