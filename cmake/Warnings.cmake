# Applied per target so that third-party headers (found as system includes) stay quiet.
add_library(quorvent_warnings INTERFACE)
target_compile_options(quorvent_warnings INTERFACE -Wall -Wextra)
if(QUORVENT_WERROR)
  target_compile_options(quorvent_warnings INTERFACE -Werror)
endif()

if(QUORVENT_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(QUORVENT_FUZZ)
  if(NOT QUORVENT_SANITIZE)
    message(FATAL_ERROR "QUORVENT_FUZZ needs QUORVENT_SANITIZE")
  endif()
  # Everything is instrumented for coverage; only the fuzz targets carry the fuzzer's runtime, the
  # sanitizer runtime answers the coverage hooks in the other programs.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
