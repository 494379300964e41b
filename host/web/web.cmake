# The web build, configured with emcmake: C++ exceptions through the toolchain's JavaScript
# unwinding (compile and link alike), no desktop host, no tools and no test suite of its own (the
# native build tests the page in a browser).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
set(TESSARO_SDL OFF CACHE BOOL "" FORCE)
