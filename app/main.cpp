/*
 * Turns the command line into options and hands them to one front end, whose return value becomes
 * the exit status. A parse error ends the run with status 2, and help is answered before a front
 * end is chosen.
 */
#include "app/headless/CommandLine.h"
#include "app/headless/HeadlessRunner.h"
#ifdef VERADELL_HAS_WINDOW
#include "app/window/WindowRunner.h"
#endif

#include <iostream>
#include <string>
#include <variant>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    auto parsed = app::parseCommandLine(arguments);
    if (auto* error = std::get_if<app::CommandLineError>(&parsed)) {
        std::cerr << "veradell: " << error->message << "\nRun 'veradell --help' to see every flag.\n";
        return 2;
    }
    // The reference points into parsed, which lives until main returns.
    const app::Options& options = std::get<app::Options>(parsed);
    if (options.help) {
        std::cout << app::usage();
        return 0;
    }
#ifdef VERADELL_HAS_WINDOW
    if (!options.headless) return app::runWindow(options);
#else
    // Checked before the headless flag, so --screenshot is refused even together with --headless.
    if (!options.screenshotFile.empty()) {
        std::cerr << "veradell: --screenshot needs the window front end, which this build does not have\n";
        return 2;
    }
    if (!options.headless) std::cerr << "veradell: this build has no window front end; running headless\n";
#endif
    return app::runHeadless(options);
}
