#include "app/options.h"

#include <cstdio>
#include <cstring>

#ifndef QUORVELLE_VERSION
#define QUORVELLE_VERSION "0.0.0"
#endif

namespace {

// A whole number from kMinScale to kMaxScale written in plain digits, or 0.
int scaleValue(const char* text) {
    if (text == nullptr || *text == '\0' || std::strlen(text) > 2) return 0;
    int value = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9') return 0;
        value = value * 10 + (*c - '0');
    }
    return (value >= kMinScale && value <= kMaxScale) ? value : 0;
}

ParsedOptions bad(const std::string& error) {
    ParsedOptions parsed;
    parsed.outcome = OptionsOutcome::Bad;
    parsed.error = error;
    return parsed;
}

}  // namespace

ParsedOptions parseOptions(int argc, const char* const* argv) {
    ParsedOptions parsed;
    bool help = false, version = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i] != nullptr ? argv[i] : "";
        if (arg == "--help" || arg == "-h") {
            help = true;
        } else if (arg == "--version") {
            version = true;
        } else if (arg == "--fullscreen") {
            parsed.options.fullscreen = true;
            parsed.windowGiven = true;
        } else if (arg == "--scale" || arg.rfind("--scale=", 0) == 0) {
            const bool joined = arg != "--scale";
            if (!joined && i + 1 >= argc) return bad("--scale needs a value from 1 to 8");
            const char* value = joined ? argv[i] + std::strlen("--scale=") : argv[++i];
            parsed.options.scale = scaleValue(value);
            parsed.windowGiven = true;
            if (parsed.options.scale == 0) {
                return bad(std::string("bad value for --scale: '") + (value ? value : "") +
                           "' (a whole number from 1 to 8)");
            }
        } else {
            return bad("unknown option '" + arg + "'");
        }
    }
    if (help) {
        parsed.outcome = OptionsOutcome::Help;
    } else if (version) {
        parsed.outcome = OptionsOutcome::Version;
    }
    return parsed;
}

std::string usageText() {
    return "Usage: quorvelle [--scale N] [--fullscreen] [--help] [--version]\n"
           "\n"
           "  --scale N     open an N times larger window (N from 1 to 8), pixels kept crisp\n"
           "  --fullscreen  fill the screen with the largest whole scale that fits\n"
           "  --help        show this help and exit\n"
           "  --version     show the version and exit\n"
           "\n"
           "Keys: arrows walk, Space acts, S sound on/off, P (pad: Start) pauses,\n"
           "F11 or Alt+Enter fullscreen, + and - window size, Escape quits.\n";
}

// What `--version` prints, in the GNU manner: the version, then the copyright
// and the licences (the code's and the media's).
std::string versionText() {
    return std::string("quorvelle ") + QUORVELLE_VERSION +
           "\n"
           "Copyright (C) 2026 The Quorvelle developers\n"
           "Licences: MIT for the program, CC BY 4.0 for its pictures, sounds and levels.\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.";
}

int handleNonPlayOptions(const ParsedOptions& parsed) {
    switch (parsed.outcome) {
        case OptionsOutcome::Help:
            std::fputs(usageText().c_str(), stdout);
            return 0;
        case OptionsOutcome::Version:
            std::printf("%s\n", versionText().c_str());
            return 0;
        case OptionsOutcome::Bad:
            std::fprintf(stderr, "quorvelle: %s\n%s", parsed.error.c_str(), usageText().c_str());
            return 2;
        case OptionsOutcome::Play:
            break;
    }
    return -1;
}
