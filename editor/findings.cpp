#include "editor/findings.h"

#include "app/files.h"
#include "check/author_check.h"
#include "world/sign_texts.h"

#include <cstdio>
#include <filesystem>

const Finding* Findings::at(int column, int row) const {
    for (const Finding& f : list)
        if (f.column == column && f.row == row) return &f;
    return nullptr;
}

bool findingTile(const std::string& text, int& column, int& row) {
    int consumed = 0;
    return std::sscanf(text.c_str(), "pixel (%d, %d)%n", &column, &row, &consumed) == 2 && consumed > 0;
}

Findings checkEditLevel(const cEditLevel& level) {
    // The words the game would show: the author's text once there is a file
    // or some text, else what the game gives a level of this name.
    const bool textThere = linkStatus(level.textPath).exists();
    const bool ownText = textThere || level.hasSignText();
    authorcheck::SignWords words(
        ownText ? level.signTexts : signTextFor(std::filesystem::path(level.path).filename().string()));
    words.file = level.textPath;
    words.fromFile = ownText;
    authorcheck::Report report(nullptr);
    authorcheck::Placement where;
    authorcheck::checkLevel(level.path, level.image, words, where, report);

    Findings found;
    for (const authorcheck::Problem& problem : report.problems()) {
        Finding f;
        f.error = problem.severity == authorcheck::Severity::Error;
        f.text = problem.text;
        if (!findingTile(problem.text, f.column, f.row)) f.column = f.row = -1;
        (f.error ? found.errors : found.warnings) += 1;
        found.list.push_back(std::move(f));
    }
    return found;
}
