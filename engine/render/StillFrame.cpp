/*
 * Compares a draw list with the copy kept from an earlier call, along with the texture revisions,
 * so pixels rewritten in place count as a change too.
 */
#include "engine/render/StillFrame.h"

namespace engine {

std::vector<uint32_t> StillFrame::Revisions(const DrawList& list) {
    std::vector<uint32_t> out;
    out.reserve(list.commands().size());
    for (const DrawCommand& c : list.commands())
        out.push_back(c.state.texture ? c.state.texture->revision : 0);
    return out;
}

bool StillFrame::Same(const DrawList& list) {
    std::vector<uint32_t> revisions = Revisions(list);
    const bool same = valid_ && list.commands() == last_.commands() && list.indices() == last_.indices() &&
                      list.vertices() == last_.vertices() && revisions == revisions_;
    if (!same) {
        // Runs just for a changed list, so a still frame costs no copy.
        last_ = list;
        revisions_ = std::move(revisions);
        valid_ = true;
    }
    return same;
}

}  // namespace engine
