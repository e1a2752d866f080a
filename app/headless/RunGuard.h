#pragma once

#include "app/headless/CommandLine.h"
#include "app/headless/HeadlessRunner.h"
#include "app/headless/WorldDump.h"

#include <exception>
#include <memory>
#include <ostream>
#include <string>

namespace app {

// Makes a runner, runs it and writes the dump, turning what goes wrong into
// the program's exit code: 2 when the run cannot be set up, 1 when it fails
// or the dump cannot be written, 0 otherwise. `report` sees the finished run.
template <class Make, class Report>
int guardRun(const Options& options, std::ostream& errors, const char* cannotStart, Make make, Report report) {
    decltype(make()) runner;
    try {
        checkOutputFiles(options);
        runner = make();
    } catch (const SetupError& error) {
        errors << "veradell: " << error.what() << "\n";
        return 2;
    } catch (const std::exception& error) {
        errors << "veradell: " << cannotStart << ": " << error.what() << "\n";
        return 1;
    }
    try {
        runner->run();
    } catch (const std::exception& error) {
        errors << "veradell: the run failed in frame " << runner->framesRun() + 1 << ": " << error.what() << "\n";
        return 1;
    } catch (...) {
        errors << "veradell: the run failed in frame " << runner->framesRun() + 1 << ": an unknown exception\n";
        return 1;
    }
    report(*runner);
    if (!options.dumpFile.empty()) {
        try {
            writeDump(runner->world(), options.dumpFile);
        } catch (const std::exception& error) {
            errors << "veradell: --dump: " << error.what() << "\n";
            return 1;
        }
    }
    return 0;
}

} // namespace app
