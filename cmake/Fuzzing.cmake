# BOARDAID_FUZZ: everything is compiled with libFuzzer's coverage and the address and
# undefined-behaviour sanitizers, and the targets in fuzz/ are built. Needs clang.
if(BOARDAID_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "BOARDAID_FUZZ needs clang (CXX=clang++): libFuzzer comes with it")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
