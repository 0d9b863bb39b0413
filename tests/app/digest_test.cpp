// FNV-1a, 32 and 64 bits: the published values, so that the digests of old
// recordings stay what they were.
#include "app/digest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

TEST(Fnv1a, GivesThePublishedValues) {
    struct Case {
        std::string text;
        std::uint32_t h32;
        std::uint64_t h64;
    };
    const Case cases[] = {
        {"", 0x811c9dc5u, 0xcbf29ce484222325ull},
        {"a", 0xe40c292cu, 0xaf63dc4c8601ec8cull},
        {"foobar", 0xbf9cf968u, 0x85944171f73967e8ull},
    };
    for (const Case& c : cases) {
        Fnv1a32 d32 = fnv1a32();
        d32.bytes(c.text.data(), c.text.size());
        EXPECT_EQ(d32.h, c.h32) << c.text;
        Fnv1a64 d64 = fnv1a64();
        d64.bytes(c.text.data(), c.text.size());
        EXPECT_EQ(d64.h, c.h64) << c.text;
    }
}

TEST(Fnv1a, AddsAValueAsItsBytesAndGoesOnFromAnyStart) {
    Fnv1a32 whole = fnv1a32();
    whole.bytes("ab", 2);
    Fnv1a32 first = fnv1a32();
    first.add('a');
    Fnv1a32 second{first.h};  // a hash continued from where another stopped
    second.add('b');
    EXPECT_EQ(second.h, whole.h);
    const std::uint32_t number = 0x01020304u;
    Fnv1a32 added = fnv1a32();
    added.add(number);
    Fnv1a32 byBytes = fnv1a32();
    byBytes.bytes(&number, sizeof number);
    EXPECT_EQ(added.h, byBytes.h);
}

}  // namespace
