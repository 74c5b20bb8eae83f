# The test runs the caption tool, so building the test builds the tool.
add_dependencies(${test_name} captions)
target_compile_definitions(${test_name} PRIVATE CAPTIONS_TOOL="$<TARGET_FILE:captions>")
