// Fuzz target: the player's own files, settings.ini and run.ini, fed whole.
//
// Whatever the bytes: the INI reader gives them back byte for byte, and a
// rewrite of one setting keeps every other line (and reads back, with or
// without comments after values); the settings reader ends
// with no key bound to two actions; a saved run is either refused or reads
// back exactly as it writes.
#include "app/bindings.h"
#include "app/ini_file.h"
#include "app/settings.h"
#include "game/saved_run.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    IniFile file = parseIni(bytes);
    if (file.text() != bytes) std::abort();
    const std::size_t lines = file.lines.size();
    file.set("game", "sound", "off");
    const IniFile again = parseIni(file.text());
    const IniLine* sound = again.find("game", "sound");
    if (sound == nullptr || sound->value != "off") std::abort();
    if (again.lines.size() < lines || again.lines.size() > lines + 3) std::abort();

    // The same, for a file that may hold comments after its values.
    IniFile commented = parseIni(bytes, IniComments::AfterValues);
    if (commented.text() != bytes) std::abort();
    commented.set("game", "sound", "off");
    const IniFile reread = parseIni(commented.text(), IniComments::AfterValues);
    const IniLine* off = reread.find("game", "sound");  // points into `reread`, which must outlive it
    if (off == nullptr || off->value != "off") std::abort();

    std::vector<std::string> warnings;
    const Settings settings = readSettings(parseIni(bytes), "settings.ini", warnings);
    std::set<int> keys;
    for (int a = 0; a < kActionCount; ++a) {
        for (sf::Keyboard::Key key : settings.keys.keys[a]) {
            if (!keys.insert(static_cast<int>(key)).second) std::abort();
        }
    }
    if (settings.scale < kMinScale || settings.scale > kMaxScale) std::abort();

    SavedRun run;
    int line = 0;
    std::string why;
    if (parseSavedRun(bytes, run, line, why)) {
        const std::string text = savedRunText(run);
        SavedRun back;
        if (!parseSavedRun(text, back, line, why) || savedRunText(back) != text) std::abort();
        if (run.currentLevel < 1 || run.currentLevel > static_cast<std::int32_t>(run.levelNames.size())) std::abort();
        if (run.levelMarks.size() != run.levelNames.size()) std::abort();
    }
    return 0;
}
