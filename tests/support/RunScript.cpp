/*
 * Runs the headless runner as a child process on a script kept in a temporary folder, waits for
 * its end and turns the captured streams into a ScriptRun. Non-empty lines of standard output are
 * parsed as one JSON value each, while standard error stays plain text.
 */
#include "RunScript.h"

#include "Files.h"
#include "Programs.h"
#include "TempFolder.h"

#include <fstream>
#include <sstream>

namespace plonkaro::test_support {

ScriptRun runScript(const std::string& script, const std::vector<std::string>& arguments, bool fromStandardInput) {
    const TempFolder dir("e2e");
    const auto scriptFile = dir / "script.txt", out = dir / "out.txt", err = dir / "err.txt";
    writeFile(scriptFile, script);
    Launch launch = runnerLaunch(arguments);
    if (fromStandardInput) {
        launch.input = Stream::file(scriptFile);
    } else {
        launch.argv.push_back(scriptFile.string());
    }
    // With files in place of pipes, nobody has to drain the streams while runToEnd waits. Both are
    // read after the child has ended.
    launch.output = Stream::file(out);
    launch.error = Stream::file(err);
    launch.timeLimit = kRunnerTimeAllowed;

    ScriptRun run;
    run.status = runToEnd(std::move(launch));
    run.exitStatus = run.status.codeOrMinusOne();
    std::istringstream lines(contentOf(out));
    for (std::string line; std::getline(lines, line);) {
        // A non-empty line that is not JSON makes parse throw, and the caller gets no ScriptRun.
        if (!line.empty()) run.dumps.push_back(nlohmann::json::parse(line));
    }
    run.stderrText = contentOf(err);
    return run;
}

} // namespace plonkaro::test_support
