// The run's numbers: the level, the hero's health and brain and the four
// statistics. The record holds them (cGame), a saved run keeps them
// (SavedRun), a recording ends with them (ReplayEnd) and the state digest
// folds them: all through this one type, so that a number added here reaches
// every one of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <tuple>

struct RunNumbers {
    std::int32_t currentLevel = 0;  // 1-based; 0 before the first level, one past the last at the ending
    std::int32_t health = 0;        // hearts left
    std::int32_t maxHealth = 0;     // heart slots
    bool hasBrain = false;
    // The statistics of the results screen.
    std::uint32_t heartsObtained = 0;
    std::uint32_t deaths = 0;
    std::uint32_t doorsBroken = 0;
    std::uint32_t signsRead = 0;

    // Every number, in the one order run.ini, the recordings and the digest take them.
    auto tied() { return std::tie(currentLevel, health, maxHealth, hasBrain, heartsObtained, deaths, doorsBroken, signsRead); }
    auto tied() const {
        return std::tie(currentLevel, health, maxHealth, hasBrain, heartsObtained, deaths, doorsBroken, signsRead);
    }
    // The numbers alone, whatever else the holder keeps beside them.
    RunNumbers& numbers() { return *this; }
    const RunNumbers& numbers() const { return *this; }
};

inline bool operator==(const RunNumbers& a, const RunNumbers& b) { return a.tied() == b.tied(); }
inline bool operator!=(const RunNumbers& a, const RunNumbers& b) { return !(a == b); }

// Each number's name in run.ini, in the order of `tied`.
inline constexpr const char* kRunNumberNames[] = {"level",           "health", "max_health",   "brain",
                                                  "hearts_obtained", "deaths", "doors_broken", "signs_read"};
static_assert(std::tuple_size<decltype(RunNumbers().tied())>::value ==
                  sizeof kRunNumberNames / sizeof kRunNumberNames[0],
              "every number has its name");

// Calls `visit(name, number)` for each number in order; `number` is a
// reference into `numbers` (const when `numbers` is).
template <typename Numbers, typename Visit>
void forEachRunNumber(Numbers& numbers, Visit&& visit) {
    std::size_t i = 0;
    std::apply([&](auto&... number) { (visit(kRunNumberNames[i++], number), ...); }, numbers.tied());
}
