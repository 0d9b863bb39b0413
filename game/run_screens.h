// The play-through's own screens over its pages: the pause (with its
// questions) and the menus (options, keys, the packs and their management,
// the question before a saved run is dropped). They stand on a stack the
// record owns, so that a replay, which hands the recorded input to the record
// alone, goes through them exactly as the player did. Opening a menu pushes
// it, Back takes it off again, and while play stands paused the pause is at
// the bottom of the stack; what the record shows is the top screen.
#pragma once

#include "game/menus.h"
#include "game/screen.h"

#include <SFML/Graphics/RenderTarget.hpp>

class cGame;

class cRunScreen : public cScreen {
public:
    cRunScreen(cGame& game, MenuScreen kind) : game_(game), kind_(kind) {}
    // One frame: the screen reads the input and moves on (the record it
    // belongs to is the context's run). Drawing is draw's, called by the
    // record after the frame's changes to the stack, for the screen then on top.
    void update(const FrameInput& input, Context& context) override;
    virtual void step(const FrameInput& input) = 0;
    virtual void draw(sf::RenderTarget& target) = 0;
    MenuScreen kind() const { return kind_; }
    bool menuShown() const override { return true; }
    bool still() const override { return true; }
    // Taken off the stack after the frame; nothing reads a closed screen.
    void close() { closed_ = true; }
    bool done() const override { return closed_; }

protected:
    cGame& game_;

private:
    MenuScreen kind_;
    bool closed_ = false;
};

// One of the game's menus: its rows and what choosing them does are the
// record's (menus*.cpp); its list is the record's too (MenuState::lists), so
// that a menu beneath can be marked anew while another shows.
class cMenuScreen final : public cRunScreen {
public:
    using cRunScreen::cRunScreen;
    void step(const FrameInput& input) override;
    void draw(sf::RenderTarget& target) override;
};

// The pause of play: its menu, and the question before a restart or a quit.
class cPauseMenu final : public cRunScreen {
public:
    enum Question { NoQuestion, RestartQuestion, QuitQuestion };
    explicit cPauseMenu(cGame& game);
    void step(const FrameInput& input) override;
    void draw(sf::RenderTarget& target) override;
    Question question() const { return question_; }
    const MenuList& list() const { return list_; }

private:
    MenuList list_;
    MenuList questionList_;
    Question question_ = NoQuestion;
    void questionStep(const FrameInput& input);
    void restartLevel();
};
