/*
 * Checks that fields added one by one come out as a single percent-encoded body, joined by
 * ampersands in the order added.
 */
#include <gtest/gtest.h>

#include "game/services/ServerForm.h"

namespace game {
namespace {

TEST(ServerFormTest, FieldsAreEncodedInOrderWithReservedBytesEscaped) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> fields;
        const char* body;
    };
    // A space becomes %20, so a literal plus needs %2B. Non-ASCII text is escaped byte by byte,
    // and repeated names are all kept.
    const Case cases[] = {
        {{}, ""},
        {{{"a", "1"}}, "a=1"},
        {{{"a", "1"}, {"a", "2"}}, "a=1&a=2"},
        {{{"k y", "x+y/z?&="}}, "k%20y=x%2By%2Fz%3F%26%3D"},
        {{{"safe", "A-z_0.9~"}}, "safe=A-z_0.9~"},
        {{{"u", "\xC3\xA9"}}, "u=%C3%A9"},
        {{{"empty", ""}}, "empty="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        ServerForm form;
        for (const auto& [k, v] : c.fields) form.AddField(k, v);
        EXPECT_EQ(form.EncodedBody(), c.body);
    }
}

}  // namespace
}  // namespace game
