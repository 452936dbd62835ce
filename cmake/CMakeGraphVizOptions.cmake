# What `cmake --graphviz` draws for docs/architecture.md: our own targets and how they link,
# without tests, benchmarks, fuzzers and the outside libraries.
set(GRAPHVIZ_GRAPH_NAME "kavo")
set(GRAPHVIZ_EXTERNAL_LIBS FALSE)
set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)
set(GRAPHVIZ_GENERATE_DEPENDERS FALSE)
set(GRAPHVIZ_IGNORE_TARGETS "^Qt6::.*" "^GTest::.*" "^JPEG::.*" "^OpenGL::.*" "^Threads::.*" "^Wrap.*" "^dl$"
    "kavo_render_icon")
