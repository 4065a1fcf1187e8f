// The error output of the command-line runs of each test, printed when it fails.

#include "support/run_cli.h"

namespace dormica::test {

std::string& cliRunLog()
{
    static std::string log;
    return log;
}

namespace {

// Prints the error output of the CLI runs of a test that failed.
class CliErrorPrinter : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { cliRunLog().clear(); }
    void OnTestEnd(const ::testing::TestInfo& info) override
    {
        if (info.result() && info.result()->Failed() && !cliRunLog().empty())
        {
            std::fputs("Error output of the command-line runs:\n", stderr);
            std::fwrite(cliRunLog().data(), 1, cliRunLog().size(), stderr);
        }
        cliRunLog().clear();
    }
};

const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new CliErrorPrinter);
    return true;
}();

} // namespace

} // namespace dormica::test
