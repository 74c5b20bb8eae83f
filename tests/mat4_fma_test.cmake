# Link the math sources compiled with -march=haswell instead of the math library's copies; only these
# sources get the flag, so the test runner itself runs (and skips) on any x86-64 CPU.
set(fma_math_sources
  ${CMAKE_SOURCE_DIR}/math/vec.cpp ${CMAKE_SOURCE_DIR}/math/mat4.cpp ${CMAKE_SOURCE_DIR}/math/camera.cpp)
set_property(TARGET ${test_name} PROPERTY LINK_LIBRARIES GTest::gtest GTest::gtest_main demo_floor)
target_sources(${test_name} PRIVATE ${fma_math_sources})
target_include_directories(${test_name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
set_source_files_properties(${fma_math_sources} TARGET_DIRECTORY ${test_name}
  PROPERTIES COMPILE_OPTIONS -march=haswell)
