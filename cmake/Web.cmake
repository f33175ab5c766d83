# The web edition, built with emscripten (emcmake, from scripts/web): the
# game's libraries, the web machine and the page (data/web/), nothing else. The
# build-time tools that make sources (the stroked fonts, the rules text) are
# those of a native build, LEXIKULO_NATIVE_BUILD.
if(NOT LEXIKULO_NATIVE_BUILD)
  message(FATAL_ERROR "The web edition needs -DLEXIKULO_NATIVE_BUILD=<a native build directory>")
endif()
foreach(tool fontgen rulestext)
  add_executable(${tool} IMPORTED)
  set_target_properties(${tool} PROPERTIES IMPORTED_LOCATION ${LEXIKULO_NATIVE_BUILD}/bin/${tool})
endforeach()

foreach(dir
    platform/cp437 platform/dos platform/clock platform/graph platform/host
    platform/mouse platform/keyboard platform/speaker platform/console platform/dcl
    platform/cmdline
    game/core game/dictionary game/computer game/ui game/storage
    tools/lexikulo-engine data/web)
  add_subdirectory(${dir})
endforeach()
# Of the engine tool only its library is wanted (by bench/web's move timing).
set_target_properties(lexikulo-engine PROPERTIES EXCLUDE_FROM_ALL TRUE)
