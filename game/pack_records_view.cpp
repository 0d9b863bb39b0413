/*
 * Gathers what is kept of one pack's runs, turns it into lines of text and shows them above a
 * two-row menu. The records are read once, when the screen is made, and the view draws from that
 * copy. Each frame the screen hands the input to the view and turns its choice into a flag: one
 * ends the screen, the other makes the next takeAbove build the replay viewer.
 */
#include "game/pack_records_view.h"

#include "app/files.h"
#include "app/font.h"
#include "game/pack_list.h"
#include "game/replay_run.h"

#include <algorithm>
#include <utility>

namespace {

// Indices into the menu's rows. kRecordsRows is their count, so it must stay last.
enum RecordsRow { WatchRow, BackRow, kRecordsRows };

constexpr double kNameTop = 64, kLinesLeft = 48, kLinesTop = 100, kLinesBottom = 356, kLineHeight = 16;
constexpr double kColumnsWidth = 560;
constexpr int kMostColumns = 4;
constexpr double kGlyph = kGlyphSize * kMenuTextScale;  // a half-scale letter's width

bool fileThere(const std::string& path) { return !path.empty() && pathStatus(path).kind == PathKind::Regular; }

// A negative value means no record and gives no line, while 0 deaths is shown. Skipped levels
// leave gaps in the numbers: times {41200, -1, 39000} give lines for Level 1 and Level 3.
void addRecords(std::vector<std::string>& lines, const PackRecords& records, const std::string& prefix) {
    if (records.bestMillis >= 0) lines.push_back(prefix + "Best time " + recordTimeText(records.bestMillis));
    if (records.fewestDeaths >= 0) lines.push_back(prefix + "Fewest deaths " + std::to_string(records.fewestDeaths));
    for (std::size_t i = 0; i < records.levelMillis.size(); ++i) {
        if (records.levelMillis[i] < 0) continue;
        lines.push_back(prefix + "Level " + std::to_string(i + 1) + " " + recordTimeText(records.levelMillis[i]));
    }
}

// Must test the same fields as addRecords, or the "With assists:" heading could stand over
// nothing.
bool any(const PackRecords& records) {
    return records.bestMillis >= 0 || records.fewestDeaths >= 0 ||
           std::any_of(records.levelMillis.begin(), records.levelMillis.end(), [](std::int32_t m) { return m >= 0; });
}

}  // namespace

PackRecordsFacts packRecordsFacts(const PackEntry& pack) {
    PackRecordsFacts facts;
    facts.shownName = pack.shownName;
    facts.source = pack.source;
    // An empty name is looked up as kShippedRecordName, for records and recordings alike.
    const std::string name = pack.name.empty() ? kShippedRecordName : pack.name;
    facts.plain = readPackRecords(name, false);
    facts.assisted = readPackRecords(name, true);
    // The best run without assists, else the best with them.
    for (const bool assisted : {false, true}) {
        const std::string path = bestRecordingPath(name, assisted);
        if (facts.bestRun.empty() && fileThere(path)) facts.bestRun = path;
    }
    return facts;
}

std::vector<std::string> packRecordsLines(const PackRecordsFacts& facts) {
    std::vector<std::string> lines;
    addRecords(lines, facts.plain, "");
    if (any(facts.assisted)) {
        if (!lines.empty()) lines.push_back("");
        lines.push_back("With assists:");
        addRecords(lines, facts.assisted, "");
    }
    if (lines.empty()) lines.push_back("No records yet: finish a run of this pack.");
    return lines;
}

cPackRecordsView::cPackRecordsView(PackRecordsFacts facts) : facts_(std::move(facts)) {
    list.left = 64;
    list.top = 384;
    list.rowHeight = 28;
    list.visibleRows = kRecordsRows;
    // With no run to watch, the menu starts on Back and not on the greyed row.
    list.selected = facts_.bestRun.empty() ? BackRow : WatchRow;
}

std::vector<MenuRow> cPackRecordsView::rows() const {
    std::vector<MenuRow> rows(kRecordsRows);
    rows[WatchRow].label = "Watch the best run";
    rows[WatchRow].greyed = facts_.bestRun.empty();
    rows[BackRow].label = "Back";
    return rows;
}

cPackRecordsView::Choice cPackRecordsView::step(const FrameInput& input) {
    if (menuPressed(input, MenuControl::Back)) return Choice::Back;
    const int before = list.selected;
    const bool chosen = list.step(input, kRecordsRows);
    // A notice belongs to the row it was given on, so moving off that row clears it.
    if (list.selected != before) notice.clear();
    if (!chosen) return Choice::None;
    if (list.selected == BackRow) return Choice::Back;
    // The list is told only the number of rows, not which are greyed, so the greyed row is turned
    // down here.
    if (facts_.bestRun.empty()) {
        notice = "No best run is kept for this pack.";
        return Choice::None;
    }
    return Choice::Watch;
}

void cPackRecordsView::draw(sf::RenderTarget& target) const {
    drawMenuTitle(target, "RECORDS", 20);
    // A long name wraps; the records begin below its last line.
    const int nameLines = drawCentredLine(target, facts_.shownName, kNameTop);
    // A one-line name gives 64 + 16 + 20 = 100, which is kLinesTop; a second line moves the
    // records down to 116.
    const double top = std::max(kLinesTop, kNameTop + kLineHeight * nameLines + (kLinesTop - kNameTop - kLineHeight));
    // From 100 to 356 there is room for 16 lines. The minimum of 1 keeps the division by perColumn
    // below from being by zero.
    const int perColumn = std::max(1, static_cast<int>((kLinesBottom - top) / kLineHeight));
    // Top to bottom, then in as many columns as the lines take, each line
    // wrapped to its column's width so that no letter is cut or overlaps.
    const std::vector<std::string> records = packRecordsLines(facts_);
    int columns = 1;
    std::vector<std::string> lines;
    // Narrower columns can wrap lines into more parts, so the wrapping is done afresh for each
    // count. With 16 lines to a column, 20 short lines do not fit one column but fit two.
    for (;; ++columns) {
        const std::size_t width = static_cast<std::size_t>(kColumnsWidth / columns / kGlyph);
        lines.clear();
        for (const std::string& line : records) {
            for (std::string& part : textLines(line, width)) lines.push_back(std::move(part));
        }
        if (lines.size() <= static_cast<std::size_t>(perColumn * columns) || columns == kMostColumns) break;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int column = static_cast<int>(i) / perColumn, row = static_cast<int>(i) % perColumn;
        drawText(target, lines[i], kLinesLeft + column * kColumnsWidth / columns, top + row * kLineHeight,
                 kMenuTextScale);
    }
    drawMenuRows(target, list, rows());
    drawMenuFooter(target, notice, 32, 448);
}

cPackRecordsScreen::cPackRecordsScreen(PackRecordsFacts facts, std::function<void(sf::RenderTarget&)> backdrop, ViewerMaker openViewer)
    : view_(std::move(facts)), backdrop_(std::move(backdrop)), openViewer_(openViewer) {}

void cPackRecordsScreen::update(const FrameInput& input, Context& context) {
    switch (view_.step(input)) {
        case cPackRecordsView::Choice::Back: done_ = true; break;
        case cPackRecordsView::Choice::Watch: watch_ = true; break;
        case cPackRecordsView::Choice::None: break;
    }
    // Input has been handled by now, so it counts even in a frame that draws nothing.
    if (!context.frame.target) return;
    if (backdrop_) backdrop_(*context.frame.target);
    view_.draw(*context.frame.target);
}

std::unique_ptr<cScreen> cPackRecordsScreen::takeAbove() {
    if (!watch_) return nullptr;
    // Cleared before the viewer is made, so one press asks for one viewer even when making it
    // fails.
    watch_ = false;
    std::unique_ptr<cScreen> viewer = openViewer_ ? openViewer_(view_.facts().bestRun, view_.facts().source) : nullptr;
    if (!viewer) view_.notice = "The best run cannot be played: see the terminal.";
    return viewer;
}

namespace {

// Fixes the third argument, so that the function fits the two parameters of ViewerMaker.
std::unique_ptr<cScreen> viewerFromGame(const std::string& path, const LevelSource& source) {
    return openReplayViewer(path, source, true);
}

}  // namespace

std::unique_ptr<cScreen> openPackRecords(const PackEntry& pack, std::function<void(sf::RenderTarget&)> backdrop) {
    return std::make_unique<cPackRecordsScreen>(packRecordsFacts(pack), std::move(backdrop), viewerFromGame);
}
