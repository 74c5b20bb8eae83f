# The soundtrack test renders with the synthesizer's library.
target_link_libraries(${test_name} PRIVATE synth_core)
