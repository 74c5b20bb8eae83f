// The vector, matrix and camera code compiled again for an FMA-capable CPU (-march=haswell, see
// mat4_fma_test.cmake) must give the same bits: -ffp-contract=off forbids fusing a product into
// the following sum. Runs the matrix and camera tables against that build, each suite renamed
// with the prefix Fma so that its tests are told apart from the ordinary build's.
#define GTEST_DONT_DEFINE_TEST 1
#include <gtest/gtest.h>
#define TEST(suite, name) GTEST_TEST(Fma##suite, name)

#include "camera_test.cpp"
#include "mat4_test.cpp"

namespace {

class FmaCpu : public testing::Environment {
 public:
  void SetUp() override {
    if (!__builtin_cpu_supports("fma")) GTEST_SKIP() << "CPU without FMA: nothing to compare";
  }
};

testing::Environment* const fmaCpu = testing::AddGlobalTestEnvironment(new FmaCpu);

}  // namespace
