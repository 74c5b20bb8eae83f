# The soundtrack test renders with the synthesizer's library.
target_link_libraries(${test_name} PRIVATE synth_core)
# It decodes the committed file with libmpg123 directly, as a reference outside the program.
target_link_libraries(${test_name} PRIVATE PkgConfig::MPG123)
