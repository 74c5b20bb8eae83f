target_link_options(${test_name} PRIVATE -Wl,--wrap=glDrawElements)
