# The frames' GL calls are observed by the shared recorder.
target_link_libraries(${test_name} PRIVATE gl_recording)
