/*
 * Turns the command line into a ParsedOptions, then answers the outcomes that end the program.
 * parseOptions walks the arguments once from left to right, and an argument it cannot accept ends
 * the walk through bad(). Checks on combinations follow the loop, so they do not depend on the
 * order of the options. Help and version are settled last. handleNonPlayOptions takes the result
 * and either prints and gives an exit status, or gives -1 for play. Numbers go through
 * wholeNumber, so the numeric options share one set of spelling rules.
 */
#include "app/options.h"

#include "app/numbers.h"

#include <cstdio>
#include <cstring>

#ifndef QUORVELLE_VERSION
// Stands in only when the build does not define the version itself.
#define QUORVELLE_VERSION "0.0.0"
#endif

namespace {

// A level number from 1 to kMaxStartLevel, or 0.
int startValue(const std::string& text) {
    // 0 can mean failure because the accepted range begins at 1: "12" gives 12, while "0", "007"
    // and "100000" give 0.
    int value = 0;
    return wholeNumber(text, 1, kMaxStartLevel, value) ? value : 0;
}

// The value of an option given as "--name VALUE" or "--name=VALUE", or null
// when "--name" is the last argument.
const char* optionValue(const std::string& name, int argc, const char* const* argv, int& i) {
    // Call this only after isOption has matched argv[i] with the same name, since any text other
    // than the bare name is taken for the joined form. For "--level=a.png" the pointer moves past
    // 7 characters and the '=', leaving "a.png" inside argv with no copy made.
    const std::string arg = argv[i];
    if (arg != name) return argv[i] + name.size() + 1;
    if (i + 1 >= argc) return nullptr;
    // Advancing the caller's i consumes the value, so the loop in parseOptions does not read it
    // again as an option. A null entry becomes an empty string, which keeps null for the one case
    // of a missing value.
    return argv[++i] != nullptr ? argv[i] : "";
}

// A shared pack's file, given alone on the command line (a double click).
bool isPackFile(const std::string& arg) {
    const std::string extension = ".qpack";
    // The size test comes first so that the subtraction cannot wrap round on a short argument;
    // being strict, it also turns down a bare ".qpack". Case counts: "a.QPACK" does not match.
    return arg.size() > extension.size() && arg.compare(arg.size() - extension.size(), extension.size(), extension) == 0;
}

bool isOption(const std::string& arg, const std::string& name) {
    // The '=' belongs to the prefix so that "--levels=x" is not taken for "--level".
    return arg == name || arg.rfind(name + "=", 0) == 0;
}

// Starts from a fresh result, so whatever the arguments before the error had set is dropped.
ParsedOptions bad(const std::string& error) {
    ParsedOptions parsed;
    parsed.outcome = OptionsOutcome::Bad;
    parsed.error = error;
    return parsed;
}

}  // namespace

ParsedOptions parseOptions(int argc, const char* const* argv) {
    ParsedOptions parsed;
    // Only noted during the walk, so that the rest of the line is still checked: "--help
    // --nonsense" comes out as Bad, not Help.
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
            if (!joined && i + 1 >= argc) return bad("--scale needs a value from " + scaleRangeText());
            // The joined form points just past the '='. The separate form moves i on to the value,
            // which the check above has shown to be within argc. An empty value needs no test of
            // its own, as scaleFromText refuses it.
            const char* given = joined ? argv[i] + std::strlen("--scale=") : argv[++i];
            const std::string value = given != nullptr ? given : "";
            // Needed beside the value itself: "--scale 1" leaves scale at its default, and only
            // this flag shows that it was given.
            parsed.windowGiven = true;
            if (!scaleFromText(value, parsed.options.scale)) {
                return bad("bad value for --scale: '" + value + "' (a whole number from " + scaleRangeText() + ")");
            }
        } else if (isOption(arg, "--level")) {
            const char* value = optionValue("--level", argc, argv, i);
            if (value == nullptr || *value == '\0') return bad("--level needs a level image, e.g. --level mylevel.png");
            parsed.options.levelFile = value;
        } else if (isOption(arg, "--levels")) {
            const char* value = optionValue("--levels", argc, argv, i);
            if (value == nullptr || *value == '\0') return bad("--levels needs a pack's folder or name");
            parsed.options.levels = value;
        } else if (isOption(arg, "--start")) {
            const char* value = optionValue("--start", argc, argv, i);
            if (value == nullptr) return bad("--start needs a level number");
            parsed.options.startLevel = startValue(value);
            if (parsed.options.startLevel == 0) {
                return bad(std::string("bad value for --start: '") + value + "' (a level number from 1)");
            }
        } else if (isOption(arg, "--edit")) {
            const char* value = optionValue("--edit", argc, argv, i);
            if (value == nullptr || *value == '\0') return bad("--edit needs a level image, e.g. --edit mylevel.png");
            parsed.options.editFile = value;
        } else if (isOption(arg, "--size")) {
            const char* value = optionValue("--size", argc, argv, i);
            if (value == nullptr) return bad("--size needs a size, e.g. --size 30x20");
            // Both sides are at least 3 on success, so a non-zero editColumns serves after the
            // loop as the sign that --size was given.
            if (!levelSizeFromText(value, parsed.options.editColumns, parsed.options.editRows)) {
                return bad(std::string("bad value for --size: '") + value + "' (columns x rows, each from 3 to 1024, e.g. 30x20)");
            }
        } else if (isOption(arg, "--replay")) {
            const char* value = optionValue("--replay", argc, argv, i);
            if (value == nullptr || *value == '\0') return bad("--replay needs a recording, e.g. --replay run.qrec");
            parsed.options.replayFile = value;
        } else if (arg == "--check") {
            parsed.options.check = true;
        } else if (arg == "--records") {
            parsed.options.records = true;
        } else if (isOption(arg, "--export-pack")) {
            const char* name = optionValue("--export-pack", argc, argv, i);
            // optionValue has already moved i if the name was a separate argument, so argv[i + 1]
            // is the file for "--export-pack mypack a.qpack" and "--export-pack=mypack a.qpack"
            // alike. The bounds test must stay ahead of the reads of argv[i + 1].
            if (name == nullptr || *name == '\0' || i + 1 >= argc || argv[i + 1] == nullptr || argv[i + 1][0] == '\0') {
                return bad("--export-pack needs a pack's name and a file, e.g. --export-pack mypack mypack.qpack");
            }
            parsed.options.exportPackName = name;
            // Stepping over the file matters: left to the loop, a name ending in .qpack would be
            // taken for a pack to open.
            parsed.options.exportPackFile = argv[++i];
        } else if (isOption(arg, "--install-pack")) {
            const char* value = optionValue("--install-pack", argc, argv, i);
            if (value == nullptr || *value == '\0') return bad("--install-pack needs a file, e.g. --install-pack mypack.qpack");
            parsed.options.installPackFile = value;
        } else if (arg == "--replace") {
            parsed.options.replacePack = true;
        } else if (!arg.empty() && arg[0] != '-' && parsed.options.openPackFile.empty() && isPackFile(arg)) {
            // Holds one file at most: a second one finds openPackFile filled and ends as an
            // unknown option.
            parsed.options.openPackFile = arg;
        } else {
            return bad("unknown option '" + arg + "'");
        }
    }
    if (!parsed.options.levelFile.empty() && !parsed.options.levels.empty()) {
        return bad("--level and --levels cannot be used together");
    }
    if (!parsed.options.editFile.empty() && (!parsed.options.levelFile.empty() || !parsed.options.levels.empty())) {
        return bad("--edit cannot be used with --level or --levels");
    }
    if (parsed.options.editColumns != 0 && parsed.options.editFile.empty()) return bad("--size needs --edit");
    if (parsed.options.startLevel != 0 && parsed.options.levels.empty()) {
        return bad("--start needs --levels");
    }
    if (parsed.options.check && parsed.options.replayFile.empty()) return bad("--check needs --replay");
    const GameOptions& o = parsed.options;
    const bool packCommand = !o.exportPackName.empty() || !o.installPackFile.empty();
    // The bools add up as integers, so two of the three pack actions make 2 and are refused.
    // --start, --size and --check need no mention: the checks above have already refused them
    // without --levels, --edit and --replay, which are listed here.
    if (packCommand && (!o.exportPackName.empty() + !o.installPackFile.empty() + !o.openPackFile.empty() > 1 ||
                        !o.levelFile.empty() || !o.levels.empty() || !o.editFile.empty() || !o.replayFile.empty() ||
                        o.records)) {
        return bad("--export-pack and --install-pack go alone (with --replace for --install-pack)");
    }
    if (o.replacePack && o.installPackFile.empty()) return bad("--replace needs --install-pack");
    // A pack command beside the file was refused just above, so only the other modes are left to
    // exclude. --scale and --fullscreen stay allowed.
    if (!o.openPackFile.empty() && (!o.levelFile.empty() || !o.levels.empty() || !o.editFile.empty() ||
                                    !o.replayFile.empty() || o.records)) {
        return bad("a .qpack file is opened alone, to install it");
    }
    // --levels may accompany a replay. As a start level gets this far only together with --levels,
    // it has to be tested separately.
    if (!parsed.options.replayFile.empty() && (!parsed.options.levelFile.empty() || parsed.options.startLevel != 0)) {
        return bad("--replay plays a recording from its start: --level and --start do not go with it");
    }
    // Reached only when the whole line was accepted; help wins when both were asked for.
    if (help) {
        parsed.outcome = OptionsOutcome::Help;
    } else if (version) {
        parsed.outcome = OptionsOutcome::Version;
    }
    return parsed;
}

bool levelSizeFromText(const std::string& text, int& columns, int& rows) {
    // Splits at the first x of either case, so "30x20x5" leaves "20x5" for the rows and is refused
    // there, while "x20" fails on its empty columns.
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    int c = 0, r = 0;
    // Both halves are read into locals first, so "30x2" fails without having changed columns.
    if (!wholeNumber(text.substr(0, x), 3, 1024, c) || !wholeNumber(text.substr(x + 1), 3, 1024, r)) return false;
    columns = c;
    rows = r;
    return true;
}

// Built from the limits themselves, so a change to them reaches the error messages and the usage
// text too.
std::string scaleRangeText() { return std::to_string(kMinScale) + " to " + std::to_string(kMaxScale); }

bool scaleFromText(const std::string& text, int& scale) { return wholeNumber(text, kMinScale, kMaxScale, scale); }

std::string usageText() {
    // The closing line break is relied on: handleNonPlayOptions adds none after this text, though
    // it does after versionText.
    return "Usage: quorvelle [--scale N] [--fullscreen] [--help] [--version]\n"
           "       quorvelle [--scale N] [--fullscreen] --level FILE.png\n"
           "       quorvelle [--scale N] [--fullscreen] --levels DIR|NAME [--start N]\n"
           "       quorvelle [--scale N] [--fullscreen] --edit FILE.png [--size WxH]\n"
           "       quorvelle [--levels DIR|NAME] --replay FILE [--check]\n"
           "       quorvelle --records\n"
           "       quorvelle --export-pack NAME FILE.qpack\n"
           "       quorvelle --install-pack FILE.qpack [--replace]\n"
           "       quorvelle [--scale N] [--fullscreen] FILE.qpack\n"
           "\n"
           "  --scale N        open an N times larger window (N from " + scaleRangeText() + "), pixels kept crisp\n"
           "  --fullscreen     fill the screen with the largest whole scale that fits\n"
           "  --level FILE     play this one level image at once; F5 or saving it reloads it\n"
           "  --levels DIR     play the pack in DIR (its levels.txt and level images)\n"
           "  --levels NAME    play the pack in $XDG_DATA_HOME/quorvelle/packs/NAME\n"
           "                   (by default ~/.local/share/quorvelle/packs/NAME)\n"
           "  --start N        with --levels, begin straight in the pack's level N\n"
           "  --edit FILE      edit this level image in the level editor (a new level\n"
           "                   when there is no such file); Tab plays it, Ctrl+S saves\n"
           "  --size WxH       with --edit, the size of a new level in tiles (default 20x15)\n"
           "  --replay FILE    play a recording (keys: P pause, N next frame, 1 2 4 speed)\n"
           "  --check          with --replay, check it without showing it: exit 0 if it\n"
           "                   ends as recorded, 1 with the first frame that differs\n"
           "  --records        print the best times and fewest deaths of each pack\n"
           "  --export-pack NAME FILE\n"
           "                   write the pack NAME as one file to share (FILE.qpack)\n"
           "  --install-pack FILE\n"
           "                   install a shared pack in the packs folder; --replace\n"
           "                   replaces a pack of the same name\n"
           "  FILE.qpack       open the game and offer to install the pack and play it\n"
           "  --help           show this help and exit\n"
           "  --version        show the version and exit\n"
           "\n"
           "Keys: arrows walk, Space acts, S sound on/off, P (pad: Start) pauses,\n"
           "F11 or Alt+Enter fullscreen, + and - window size, Escape quits.\n";
}

std::string gameVersion() { return QUORVELLE_VERSION; }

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
            // The error may quote the player's own text, so it goes in through %s and a percent
            // sign in it is printed as it stands.
            std::fprintf(stderr, "quorvelle: %s\n%s", parsed.error.c_str(), usageText().c_str());
            return 2;
        case OptionsOutcome::Play:
            break;
    }
    return -1;
}
