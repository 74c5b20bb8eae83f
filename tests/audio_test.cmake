# Fixture MP3s are encoded in the test with libmp3lame.
target_link_libraries(${test_name} PRIVATE mp3lame)
