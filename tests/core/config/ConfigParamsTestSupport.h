#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/config/NorvaneConfigParams.h"

namespace quillon::test {

// Every test starts from the shipped table, freshly loaded, and leaves it that way.
class ConfigParamsFixture : public ::testing::Test {
 protected:
  void SetUp() override { Restore(); }
  void TearDown() override { Restore(); }

  // Runs the getters over `text` instead of the shipped table (nullopt: the resource is missing).
  static void UseTable(std::optional<std::string> text) {
    SetConfigParamsSource([text] { return text; });
    ResetConfigParams();
  }

 private:
  static void Restore() {
    SetConfigParamsSource({});
    ResetConfigParams();
  }
};

}  // namespace quillon::test
