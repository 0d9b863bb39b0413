// The options menu and the keys menu. Every change is written to
// settings.ini at once (app/settings).
#include "app/assets.h"
#include "app/assists.h"
#include "app/bindings.h"
#include "app/input_frame.h"
#include "app/settings.h"
#include "app/window.h"
#include "game/game.h"
#include "game/pad_binding.h"

#include <algorithm>

namespace {

using Key = sf::Keyboard::Key;

enum OptionRow {
    SoundRow,
    VolumeRow,
    ScaleRow,
    FullscreenRow,
    KeysRow,
    ShowShuffleRow,
    SlideCornersRow,
    WidePitsRow,
    NoShuffleRow,
    InvincibleRow,
    SpeedRow,
    MusicVolumeRow,  // the later rows come before "Back": the rows above keep their places
    EscapeRow,
    OptionsBackRow,
    kOptionRows
};

constexpr int kVolumeStep = 10;
constexpr int kSpeeds[] = {100, 75, 50};

// A volume one step of ten on in the direction of `step` (0: onwards, round
// to silence after full), from the nearest ten.
int steppedVolume(int percent, int step) {
    const int now = (percent + kVolumeStep / 2) / kVolumeStep * kVolumeStep;
    return step == 0 ? (now >= kFullVolume ? 0 : now + kVolumeStep)
                     : std::clamp(now + step * kVolumeStep, 0, kFullVolume);
}

const char* onOff(bool on) { return on ? "on" : "off"; }

// The assists as the player set them last: those in force in the run, but
// for a speed that waits for the next run.
Assists chosenAssists(const Assists& inForce) {
    Assists assists = inForce;
    assists.speed = userSettings().assists.speed;
    if (!assistSpeedAllowed(assists.speed)) assists.speed = inForce.speed;
    return assists;
}

bool Assists::*switchOf(int row) {
    switch (row) {
        case ShowShuffleRow: return &Assists::showShuffle;
        case SlideCornersRow: return &Assists::slideCorners;
        case WidePitsRow: return &Assists::widePits;
        case NoShuffleRow: return &Assists::noShuffle;
        case InvincibleRow: return &Assists::invincible;
        default: return nullptr;
    }
}

std::vector<MenuRow> optionRows(bool inRun, const Assists& inForce, const cSoundOut& sounds) {
    std::vector<MenuRow> rows(kOptionRows);
    const WindowLayout& layout = currentLayout();
    const Assists assists = chosenAssists(inForce);
    rows[SoundRow] = MenuRow{"Sound", onOff(!sounds.muted()), ""};
    rows[VolumeRow] = MenuRow{"Volume", std::to_string(currentSoundVolume()) + " percent", ""};
    rows[ScaleRow] = MenuRow{"Window scale", windowScaleText(layout, largestScale()), ""};
    rows[ScaleRow].greyed = layout.fullscreen;
    rows[FullscreenRow] = MenuRow{"Fullscreen", onOff(layout.fullscreen), ""};
    rows[KeysRow] = MenuRow{"Keys", "", ""};
    rows[ShowShuffleRow] = MenuRow{"Show shuffle", onOff(assists.showShuffle), ""};
    rows[SlideCornersRow] = MenuRow{"Slide corners", onOff(assists.slideCorners), ""};
    rows[WidePitsRow] = MenuRow{"Wide pits", onOff(assists.widePits), ""};
    rows[NoShuffleRow] = MenuRow{"No shuffle", onOff(assists.noShuffle), ""};
    rows[InvincibleRow] = MenuRow{"Invincible", onOff(assists.invincible), ""};
    rows[SpeedRow] = MenuRow{"Speed", std::to_string(assists.speed) + " percent", ""};
    if (inRun && assists.speed != inForce.speed) rows[SpeedRow].value += " next run";
    rows[MusicVolumeRow] = MenuRow{"Music volume", std::to_string(userSettings().musicVolume) + " percent", ""};
    rows[EscapeRow] = MenuRow{"Escape in play", userSettings().escapePauses ? "pauses" : "quits", ""};
    rows[OptionsBackRow] = MenuRow{"Back", "", ""};
    return rows;
}

// What an assist does, in a line shown under the title while its row is marked.
const char* assistHelp(int row) {
    switch (row) {
        case ShowShuffleRow: return "A sign shows where each arrow goes.";
        case SlideCornersRow: return "He slides round corners he clips.";
        case WidePitsRow: return "A pit's whole tile takes him.";
        case NoShuffleRow: return "The arrows keep their places.";
        case InvincibleRow: return "A ghost's touch costs no heart.";
        case SpeedRow: return "The whole game runs slower.";
        default: return nullptr;
    }
}
constexpr double kAssistHelpY = 76;  // between the title and the first row

// The next value of a list in the direction of `step` (0: onwards, round to the first after the last).
int stepThrough(const int* values, int count, int current, int step) {
    int at = 0;
    for (int i = 0; i < count; ++i) {
        if (values[i] == current) at = i;
    }
    if (step == 0) return values[(at + 1) % count];
    return values[std::clamp(at + step, 0, count - 1)];
}

}  // namespace

std::string windowScaleText(const WindowLayout& layout, int largest) {
    if (layout.fullscreen) return "fullscreen";
    // At the largest that fits the screen it says so, as onwards goes back to 1x.
    return std::to_string(layout.scale) + "x" + (layout.scale >= largest ? " largest" : "");
}

void cGame::changeOption(int row, int step) {
    const bool inRun = startClock != -1 || state != Title;
    if (row == SoundRow) {
        sounds->switchSound();
    } else if (row == VolumeRow) {
        rememberVolume(steppedVolume(currentSoundVolume(), step));
    } else if (row == MusicVolumeRow) {
        rememberMusicVolume(steppedVolume(userSettings().musicVolume, step));  // the music follows next frame
    } else if (row == ScaleRow) {
        // Onwards from the largest that fits goes back to the smallest.
        bool changed = changeScale(step == 0 ? 1 : step);
        if (!changed && step == 0) changed = changeScale(-currentLayout().scale);
        if (changed) window = &gameCanvas();
    } else if (row == FullscreenRow) {
        if (setFullscreen(!currentLayout().fullscreen)) window = &gameCanvas();
    } else if (row == EscapeRow) {
        rememberEscapePauses(!userSettings().escapePauses);
    } else if (row == KeysRow) {
        if (step == 0) openMenu(MenuScreen::Keys);
    } else if (row == OptionsBackRow) {
        if (step == 0) backFromMenu();
    } else {
        Assists assists = chosenAssists(this->assists);
        if (row == SpeedRow) {
            assists.speed = stepThrough(kSpeeds, 3, assists.speed, step);
        } else if (bool Assists::*field = switchOf(row)) {
            assists.*field = !(assists.*field);
        }
        rememberAssists(assists);
        // The switches act at once; the speed at once only before a run
        // begins (the game clock's rate cannot change under one): else the
        // next run begins with it.
        Assists inForce = assists;
        if (inRun) inForce.speed = this->assists.speed;
        setAssists(inForce);
        assistsUsed = inRun ? assistsUnion(assistsUsed, inForce) : inForce;
    }
}

void layOutOptionsMenu(MenuList& list) {
    list.left = 96;
    list.top = 96;
    list.rowHeight = 26;  // fourteen rows above the panel's foot
    list.valueX = 368;
    list.visibleRows = kOptionRows;
}

void cGame::optionsStep() {
    MenuList& list = menus.lists[static_cast<int>(MenuScreen::Options)];
    layOutOptionsMenu(list);
    const FrameInput& input = frame_;
    if (menuPressed(input, MenuControl::Back)) {
        backFromMenu();
        return;
    }
    if (list.step(input, kOptionRows)) {
        changeOption(list.selected, 0);
    } else if (menuPressed(input, MenuControl::Left)) {
        changeOption(list.selected, -1);
    } else if (menuPressed(input, MenuControl::Right)) {
        changeOption(list.selected, +1);
    }
}

void cGame::drawOptions() {
    if (!window) return;
    drawMenuTitle(*window, "OPTIONS", 40);
    const bool inRun = startClock != -1 || state != Title;
    const MenuList& list = menus.lists[static_cast<int>(MenuScreen::Options)];
    drawMenuRows(*window, list, optionRows(inRun, assists, *sounds));
    if (const char* help = assistHelp(list.selected)) drawCentredLine(*window, help, kAssistHelpY);
}

// ---- The keys menu ----

namespace {

constexpr int kDefaultsRow = kActionCount;
constexpr int kKeysBackRow = kActionCount + 1;
constexpr int kKeyRows = kActionCount + 2;
constexpr std::size_t kKeysColumns = 18;

std::vector<MenuRow> keyRows() {
    std::vector<MenuRow> rows(kKeyRows);
    for (int a = 0; a < kActionCount; ++a) {
        const Action action = static_cast<Action>(a);
        const KeyList& keys = currentBindings().of(action);
        rows[a].label = actionLabel(action);
        rows[a].value = keys.empty() ? "none" : fitted(keyListText(keys), kKeysColumns, rows[a].whole);
        if (!rows[a].whole.empty()) rows[a].whole = rows[a].label + ": " + rows[a].whole;
        rows[a].side = padControlName(action);
    }
    rows[kDefaultsRow].label = "Defaults";
    rows[kKeysBackRow].label = "Back";
    return rows;
}

}  // namespace

void layOutKeysMenu(MenuList& list) {
    list.left = 48;
    list.top = 64;
    list.rowHeight = 24;
    list.valueX = 224;
    list.sideX = 520;
    list.visibleRows = kKeyRows;
}

void cGame::keysStep() {
    MenuList& list = menus.lists[static_cast<int>(MenuScreen::Keys)];
    layOutKeysMenu(list);
    const FrameInput& input = frame_;

    if (menus.waiting) {
        // The next key pressed, of those that have a name; Escape (or the pad's back) cancels.
        if (input.escapePressed || input.menuHeld(kMenuKeyPadBack)) {
            menus.waiting = false;
            menus.notice = "Nothing changed.";
            settleInput();
            return;
        }
        for (Key key : namedKeys()) {
            const bool held = input.keyDown == static_cast<int>(key);  // one key at a time
            const bool pressed = held && !menus.keyWasHeld[key];
            menus.keyWasHeld[key] = held;
            if (!pressed || !menus.waiting) continue;
            KeyBindings bindings = currentBindings();
            const Action action = menus.waitingFor;
            const Action from = bindOneKey(bindings, action, key);
            setBindings(bindings);
            rememberKeys(bindings, from == action ? std::vector<Action>{action} : std::vector<Action>{action, from});
            menus.notice = from == action ? std::string(actionLabel(action)) + ": " + keyName(key)
                                          : std::string(keyName(key)) + " was " + actionLabel(from) + "'s key.\n" +
                                                actionLabel(from) + " now has " +
                                                keyListText(bindings.of(from)) + ".";
            menus.waiting = false;
        }
        const int button = input.padButtonDown();  // one button at a time; the menus' back cancels, above
        for (int b = 0; b < kPadButtonCount; ++b) {
            const bool pressed = b == button && !menus.padWasHeld[b];
            menus.padWasHeld[b] = b == button;
            if (pressed && menus.waiting) {
                menus.notice = bindPadButtonFor(menus.waitingFor, b);
                menus.waiting = false;
            }
        }
        if (!menus.waiting) settleInput();
        return;
    }

    if (menuPressed(input, MenuControl::Back)) {
        if (menus.askingDefaults) {
            menus.askingDefaults = false;  // Back answers the question, and leaves nothing
            menus.notice = "Nothing changed.";
            return;
        }
        backFromMenu();
        return;
    }
    const bool chosen = list.step(input, kKeyRows);
    if (menus.askingDefaults && list.selected != kDefaultsRow) {
        menus.askingDefaults = false;
        menus.notice = "Nothing changed.";
    }
    if (!chosen) return;
    if (list.selected == kKeysBackRow) {
        backFromMenu();
    } else if (list.selected == kDefaultsRow && !menus.askingDefaults) {
        menus.askingDefaults = true;
        menus.notice = "Put every key back as it was?\nChoose Defaults again: yes.";
    } else if (list.selected == kDefaultsRow) {
        menus.askingDefaults = false;
        setBindings(defaultBindings());
        std::vector<Action> all;
        for (int a = 0; a < kActionCount; ++a) all.push_back(static_cast<Action>(a));
        rememberKeys(defaultBindings(), all);
        rememberPadButtons(defaultBindings(), all);
        menus.notice = "Every key is back as it was.";
    } else {
        menus.waiting = true;
        menus.waitingFor = static_cast<Action>(list.selected);
        for (Key key : namedKeys()) menus.keyWasHeld[key] = input.keyDown == static_cast<int>(key);  // the key that chose is no answer
        for (int b = 0; b < kPadButtonCount; ++b) menus.padWasHeld[b] = input.padButtonDown() == b;
        menus.notice = std::string("Press a key or pad button for ") + actionLabel(menus.waitingFor) +
                       ".\nEscape: no change.";
    }
}

void cGame::drawKeys() {
    if (!window) return;
    drawMenuTitle(*window, "KEYS", 20);
    const MenuList& list = menus.lists[static_cast<int>(MenuScreen::Keys)];
    std::vector<MenuRow> rows = keyRows();
    if (menus.waiting) rows[static_cast<int>(menus.waitingFor)].value = "...";
    drawMenuRows(*window, list, rows);
    drawMenuFooter(*window, footerText(menus.notice, list, rows), list.left, 424);
}
