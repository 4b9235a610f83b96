// A headless run driven through the automation driver, as a script would drive it: a fresh data
// folder, lockstep frames at the default step, and Send() for one JSON line and its answer.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/app/Runtime.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/driver/Driver.h"
#include "engine/platform/Application.h"
#include "engine/platform/LaunchOptions.h"
#include "support/TempFolder.h"

namespace testing_support {

class HeadlessDriverFixture : public ::testing::Test {
  protected:
    void TearDown() override { engine::Application::Instance().Reset(); }

    nlohmann::json Send(const std::string& line) { return nlohmann::json::parse(driver.HandleLine(line)); }

    TempFolder data;
    engine::LaunchOptions options = [this] {
        engine::LaunchOptions o;
        o.headless = o.driver = true;
        o.dataDir = data.path();
        return o;
    }();
    engine::Runtime runtime{options};
    engine::HeadlessBackend backend{runtime, options.dt};
    engine::Driver driver{runtime, backend};
};

}  // namespace testing_support
