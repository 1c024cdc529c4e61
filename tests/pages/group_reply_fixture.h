#pragma once

#include "store/field_model.h"
#include "store/field_spec.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace rtu::test {

// A reply applier's view of the program: one model per group 1 to 8 (the
// main window's page and the seven windows), each filled by `fill`, behind a
// resolver that notes every group it is asked for and gives nothing for any
// other group.
class GroupReplyTest : public ::testing::Test {
 protected:
  explicit GroupReplyTest(const std::function<void(int group, FieldModel& model)>& fill = {}) {
    for (auto& m : models) m = std::make_unique<FieldModel>();  // models[0]: no group's, never asked for
    if (fill)
      for (int g = 1; g <= 8; ++g) fill(g, *models[g]);
    resolver = [this](int group) -> FieldModel* {
      asked.push_back(group);
      return group >= 1 && group <= 8 ? models[group].get() : nullptr;
    };
  }

  std::array<std::unique_ptr<FieldModel>, 9> models;
  std::vector<int> asked;
  GroupModelResolver resolver;
};

}  // namespace rtu::test
