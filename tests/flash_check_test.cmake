# The flash check's analysis, from the tool's own library.
target_link_libraries(${test_name} PRIVATE flash_analysis)
