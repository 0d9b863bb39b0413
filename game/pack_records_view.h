// A pack's records, opened from its entry on the packs screen: the best time,
// the fewest deaths and the best time of each level (and the same with
// assists, kept apart), with a row to watch the pack's best run in the
// replay viewer. It knows nothing of the record of a run: it is handed what
// the records file and the replays folder hold of the pack.
#pragma once

#include "app/input_frame.h"
#include "game/menu.h"
#include "game/records.h"
#include "game/screen.h"
#include "world/level_source.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct PackEntry;

// What the view shows of one pack.
struct PackRecordsFacts {
    std::string shownName;
    LevelSource source;       // where its levels are, for the viewer
    PackRecords plain;        // runs without assists
    PackRecords assisted;     // runs with any assist
    std::string bestRun;      // the best recording's file; empty when there is none
};

// What the records file and the replays folder hold of `pack`.
PackRecordsFacts packRecordsFacts(const PackEntry& pack);

// The lines the view shows: "Best time 5:12.3", "Fewest deaths 0", "Level 1
// 0:41.2", ..., the runs with assists after; a pack without any says so.
std::vector<std::string> packRecordsLines(const PackRecordsFacts& facts);

class cPackRecordsView {
public:
    enum class Choice { None, Back, Watch };
    explicit cPackRecordsView(PackRecordsFacts facts);

    // One frame of the menu: Back (or "Back") leaves, "Watch the best run"
    // asks for the viewer; a greyed row chooses nothing.
    Choice step(const FrameInput& input);
    void draw(sf::RenderTarget& target) const;
    std::vector<MenuRow> rows() const;
    const PackRecordsFacts& facts() const { return facts_; }
    // Said in the footer: why the best run could not be watched.
    std::string notice;
    MenuList list;

private:
    PackRecordsFacts facts_;
};

// The view as a screen of the frame loop, above the play-through's packs
// screen: it draws `backdrop` first (the menus' own), and pushes the replay
// viewer above itself for the best run.
class cPackRecordsScreen final : public cScreen {
public:
    using ViewerMaker = std::unique_ptr<cScreen> (*)(const std::string& path, const LevelSource& source);
    cPackRecordsScreen(PackRecordsFacts facts, std::function<void(sf::RenderTarget&)> backdrop, ViewerMaker openViewer);

    void update(const FrameInput& input, Context& context) override;
    bool still() const override { return true; }
    bool menuShown() const override { return true; }
    bool done() const override { return done_; }
    std::unique_ptr<cScreen> takeAbove() override;
    const cPackRecordsView& view() const { return view_; }

private:
    cPackRecordsView view_;
    std::function<void(sf::RenderTarget&)> backdrop_;
    ViewerMaker openViewer_;
    bool watch_ = false;
    bool done_ = false;
};

// The screen the packs screen opens for `pack`, with the replay viewer to
// watch its best run (Escape back from it to the records).
std::unique_ptr<cScreen> openPackRecords(const PackEntry& pack, std::function<void(sf::RenderTarget&)> backdrop);
