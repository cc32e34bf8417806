// The fixture of the window tests that need the whole program: the shell and every window
// made over a copy of the sample data in a temporary folder, message boxes recorded and
// answered, the help viewer hidden afterwards.
#pragma once

#include "core/UApplication.h"
#include "tests/testkit/TestKit.h"
#include "widgets/UMessages.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace zandor {
class TfmDeckED;
}

namespace zandor::test {

class TShellFixture : public ::testing::Test {
protected:
    // Copies the sample data to dir/data and the help file to dir/help, then starts the shell.
    void SetUp() override;
    void TearDown() override;
    // Loads the base from dataDir and makes every window; a test that changed the data ends
    // the shell (shell.reset(), FreeCardDatabase) and starts it again.
    void StartShell();
    // Called between loading the base and making the windows, for settings the windows read.
    virtual void PrepareBase() {}

    TfmDeckED& ed();

    TTempDir dir;        // the program's folder; decks are opened and saved here
    std::string dataDir; // dir/data, the copy of the sample data
    TCardDatabase db;
    std::unique_ptr<TZandorShell> shell;
    std::vector<TMessage> messages; // every message box shown
    bool answer = true;             // the answer to every question
};

} // namespace zandor::test
