// Running the media tools from tests: scratch folders and a child process.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace tool_tests {

// A fresh folder under the system's temporary folder, removed with everything in it.
class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorvelle-tool-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

struct RunResult {
    int status;
    std::string output;  // standard output and standard error together
};

// Runs a shell command line in `dir`, capturing what it prints.
inline RunResult runIn(const std::filesystem::path& dir, const std::string& command) {
    const std::filesystem::path log = dir / "run.log";
    const std::string line = "cd '" + dir.string() + "' && " + command + " > '" + log.string() + "' 2>&1";
    const int raw = std::system(line.c_str());
    std::ifstream in(log, std::ios::binary);
    std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(log);
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, output};
}

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The program at `built` as if it had been built in build/ inside the source
// tree, where it finds the media and the docs beside its build folder: a
// copy in build/ of a scratch tree whose media and docs are the source
// folder's. So the tests find them wherever the build folder is. One tree
// per program and process.
inline std::string inSourceTree(const std::string& built) {
    static ScratchDir tree;
    const std::filesystem::path build = tree.path() / "build";
    const std::filesystem::path program = build / std::filesystem::path(built).filename();
    if (!std::filesystem::exists(program)) {
        std::filesystem::create_directories(build);
        std::filesystem::copy_file(built, program);
        const std::filesystem::path source = QUORVELLE_SOURCE_DIR;
        for (const char* folder : {"media", "docs"}) {
            if (!std::filesystem::exists(tree.path() / folder))
                std::filesystem::create_directory_symlink(source / folder, tree.path() / folder);
        }
    }
    return program.string();
}

}  // namespace tool_tests
