#pragma once
// The game in this process, headless on a fresh data folder, with a driver attached: answers are read
// as --drive prints them. A fixture on other options (another scene, a session only) boots it with
// BootGame from its own SetUp.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/Driver.h"
#include "app/GameApp.h"
#include "platform/core/Settings.h"
#include "tests/support/ProcessReset.h"

class DriverFixture : public ::testing::Test {
protected:
    void SetUp() override {
        App::Options options = HeadlessOptions();
        options.settings = {"ads.a.ready=false", "ads.b.ready=false"};
        BootGame(options);
    }

    // Headless on seed 7.
    static App::Options HeadlessOptions() {
        App::Options options;
        options.headless = true;
        options.seed = 7;
        return options;
    }
    // The process reset, then the game on `options` in a fresh data folder with the driver attached;
    // what its Boot answered.
    bool BootGame(App::Options options, bool sessionOnly = false) {
        std::random_device rd;
        dir_ = std::filesystem::temp_directory_path() / ("driver-test-" + std::to_string(rd()));
        std::filesystem::create_directories(dir_);
        TestSupport::ResetProcess();
        options.dataDir = dir_.string();
        app_ = std::make_unique<App::GameApp>(options);
        driver_ = std::make_unique<App::Driver>(*app_);
        return app_->Boot(sessionOnly);
    }
    void TearDown() override {
        driver_.reset();
        app_.reset();
        TestSupport::ResetProcess();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // The answer lines to these commands, one a line.
    std::vector<std::string> Drive(const std::string& input) {
        std::istringstream in(input);
        std::ostringstream out;
        driver_->RunDrive(in, out);
        std::vector<std::string> lines;
        std::istringstream answers(out.str());
        for (std::string line; std::getline(answers, line);)
            lines.push_back(line);
        return lines;
    }
    std::string Answer(const std::string& line) {
        auto lines = Drive(line + "\n");
        return lines.empty() ? std::string() : lines.front();
    }

    std::filesystem::path dir_;
    std::unique_ptr<App::GameApp> app_;
    std::unique_ptr<App::Driver> driver_;
};
