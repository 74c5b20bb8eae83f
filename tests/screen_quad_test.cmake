# The draws are observed by the shared GL call recorder.
target_link_libraries(${test_name} PRIVATE gl_recording)
