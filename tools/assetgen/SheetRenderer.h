// Renders every clip of a beat sheet to <outRoot>/<clip path>.wav: loops exactly cycleLoop steps
// long with their ring-out folded onto the start, one gain per beat for matched loudness.
#pragma once

#include <filesystem>

#include "BeatSheet.h"
#include "SynthRenderer.h"

namespace assetgen {

// Frames of one loop step and of a beat's clip, from the table's single-precision timeLoop.
int64_t StepFrames(const BeatSheet& sheet);
int64_t ClipFrames(const BeatSheet& sheet, const BeatSpec& beat);

// Theme sheets start the notes of their pitched beats early by their attack; bass lines, the UI
// sounds and the home tune play on the grid.
bool StartsNotesEarly(const BeatSheet& sheet, const BeatSpec& beat);
// The least attack worth moving for this beat (NoteAttack.h).
double MinAttackLeadSeconds(const BeatSpec& beat);

// Throws std::runtime_error naming the beat at fault.
void RenderSheet(const BeatSheet& sheet, SynthRenderer& synth, const std::filesystem::path& outRoot);

}  // namespace assetgen
