// The name of a parameterised case, taken from what PrintTo writes of it: letters and digits
// kept, anything else made "_". Give the case type a PrintTo that writes its description, and
// pass CaseName{} as the table's name generator, so that ctest -N and a failure name the case
// in words rather than by its index or its bytes.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace orvalis::testing_support {

struct CaseName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    std::string name;
    for (const char c : ::testing::PrintToString(info.param)) {
      name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return name;
  }
};

}  // namespace orvalis::testing_support
