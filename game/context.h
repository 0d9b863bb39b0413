// What a screen reaches besides the frame's input, handed to it by the frame
// loop (or by a screen that runs another inside it): where to draw and the
// window's events, the audio (the sounds, and the music when there is any),
// the player's settings, and the run it plays with that run's clock, assists
// and random source. Nothing of these is process-wide for a screen to save
// and put back: the title's demo and the replay viewer play in contexts of
// their own, through a silent audio, and never touch the player's.
#pragma once

#include "app/assets.h"
#include "app/music.h"
#include "app/settings.h"
#include "world/run.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Window/Event.hpp>
#include <vector>

// Where to draw this frame, and the window's events taken since the frame
// before (the editor reads text, the wheel and the mouse from them; other
// screens read the input alone).
struct ScreenFrame {
    sf::RenderTarget* target = nullptr;
    bool windowChanged = false;  // reopened or rescaled since the frame before: views are set anew
    std::vector<sf::Event> events;
};

// The sounds a run plays and the music over the screens: the player's
// speakers and score, or a silent output and no music.
struct Audio {
    cSoundOut* sounds = &speakers();
    Music* music = nullptr;  // none: a replay, --check, a test that wants silence
};

struct Context {
    ScreenFrame frame;
    Audio audio;
    // The player's settings (volumes, the assists chosen for the next run).
    const Settings* settings = &userSettings();
    // The run the screen plays, with its clock, assists and random source
    // (null: none, as in the editor). A screen that plays a run sets it.
    cRun* run = nullptr;

    // The assists in force: the run's (none without a run).
    const Assists& assists() const {
        static const Assists none;
        return run ? run->assists : none;
    }
};
