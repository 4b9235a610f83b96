// RemoteDocument: the published remote configuration, read strictly: one flat JSON object from
// remote key to a text, a number or a boolean, each key once. Anything else is refused whole, with
// the reason, so that a broken document never changes a single value.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "sdk/remoteconfig/RemoteValue.h"

namespace sdk {

struct RemoteDocument {
    std::optional<RemoteValues> values;  // absent when refused
    std::string problem;                 // why it was refused

    static RemoteDocument Parse(std::string_view text);
    static std::string Serialize(const RemoteValues& values);

    // The first problem with `values` against the registered defaults: a key whose value cannot be
    // read in the kind of its default. Empty when every value fits.
    static std::string CheckKinds(const RemoteValues& values, const RemoteValues& defaults);
};

}  // namespace sdk
