// FNV-1a, the one hash of the game's own state checks (the run's digest, the
// level's, a pack's identity): small, fast, and the same on every machine
// for the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr std::uint32_t kFnv32Basis = 2166136261u;
inline constexpr std::uint32_t kFnv32Prime = 16777619u;
inline constexpr std::uint64_t kFnv64Basis = 14695981039346656037ull;
inline constexpr std::uint64_t kFnv64Prime = 1099511628211ull;

// A running FNV-1a hash of `Word` bits (std::uint32_t or std::uint64_t).
template <typename Word>
struct Fnv1a {
    Word h;

    void bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = static_cast<Word>((h ^ b[i]) * prime());
    }
    // A value's bytes as they lie in memory.
    template <typename T>
    void add(T v) {
        bytes(&v, sizeof v);
    }

private:
    static constexpr Word prime() {
        static_assert(sizeof(Word) == 4 || sizeof(Word) == 8, "FNV-1a of 32 or 64 bits");
        if constexpr (sizeof(Word) == 4) {
            return kFnv32Prime;
        } else {
            return kFnv64Prime;
        }
    }
};

using Fnv1a32 = Fnv1a<std::uint32_t>;
using Fnv1a64 = Fnv1a<std::uint64_t>;

// Hashes begun afresh.
inline Fnv1a32 fnv1a32() { return Fnv1a32{kFnv32Basis}; }
inline Fnv1a64 fnv1a64() { return Fnv1a64{kFnv64Basis}; }
