#include <gtest/gtest.h>

#include "AudioTestSupport.h"

namespace engine {
namespace {

using audiotest::ConstantClip;
using audiotest::HeadlessRig;
using audiotest::kRate;
using audiotest::SineClip;

constexpr int64_t kFrame = 800;

// Keeps the group's samples and where on the timeline they began.
class PlacedSink : public AudioRecordSink {
  public:
    PlacedSink(std::vector<float>* out, int64_t* first) : out_(out), first_(first) {}
    void Begin(int64_t firstSample) override { *first_ = firstSample; }
    void Write(const float* s, size_t frames) override { out_->insert(out_->end(), s, s + 2 * frames); }
    void Finish() override {}

  private:
    std::vector<float>* out_;
    int64_t* first_;
};

class GroupRecordingTest : public ::testing::Test {
  protected:
    void StartBoth() {
        rig.Samples(kFrame, [&] {
            rig.Record();
            ASSERT_TRUE(rig.engine.StartGroupRecording("Beats", std::make_unique<PlacedSink>(&take, &first)));
        });
    }
    void StopBoth() {
        rig.Samples(kFrame, [&] {
            rig.engine.StopRecording();
            rig.engine.StopGroupRecording();
        });
    }

    HeadlessRig rig;
    std::vector<float> take;
    int64_t first = -1;
};

TEST_F(GroupRecordingTest, BeatsAloneAreTheFinalMixBitForBit) {
    // Loud enough that the limiter works: the take's limiter must follow the master's.
    rig.Samples(kFrame, [&] { rig.engine.Play(SineClip(100, 2000, 0.9f), VoiceOptions().OnGroup("Beats")); });
    rig.Samples(kFrame, [&] { rig.engine.Play(SineClip(77, 2000, 0.5f), VoiceOptions().OnGroup("Beats")); });
    StartBoth();
    for (int i = 0; i < 30; ++i) rig.Samples(kFrame);
    StopBoth();
    EXPECT_EQ(first, 3 * kFrame);  // the frame the recording started on
    // The group recording ends at once, the final mix at the end of the stopping frame.
    ASSERT_EQ(take.size(), 2u * 30 * kFrame);
    ASSERT_GE(rig.mix.size(), take.size());
    for (size_t i = 0; i < take.size(); ++i) ASSERT_EQ(take[i], rig.mix[i]) << "sample " << i;
}

TEST_F(GroupRecordingTest, OtherGroupsAndTheLevelsStayOut) {
    rig.Samples(kFrame, [&] {
        rig.engine.Play(ConstantClip(0.25f, kRate), VoiceOptions().OnGroup("Beats"));
        rig.engine.Play(ConstantClip(0.125f, kRate), VoiceOptions().OnGroup("SFX"));
        rig.engine.Play(ConstantClip(0.0625f, kRate), VoiceOptions().OnGroup("Music"));
        rig.engine.mixer().SetFloat("SoundVolume", -90.0f);  // the player's switch mutes what they hear
    });
    StartBoth();
    for (int i = 0; i < 4; ++i) rig.Samples(kFrame);
    StopBoth();
    ASSERT_FALSE(take.empty());
    for (float s : take) ASSERT_EQ(s, 0.25f);
    EXPECT_EQ(rig.mix[rig.mix.size() - 1], 0.0625f);  // what is heard: the music only
}

TEST_F(GroupRecordingTest, UnknownGroupIsRefusedAndNothingIsDeliveredAfterStop) {
    EXPECT_FALSE(rig.engine.StartGroupRecording("Drums", std::make_unique<PlacedSink>(&take, &first)));
    EXPECT_FALSE(rig.engine.groupRecording());
    StartBoth();
    rig.Samples(kFrame);
    StopBoth();
    const size_t kept = take.size();
    for (int i = 0; i < 3; ++i) rig.Samples(kFrame);
    EXPECT_EQ(take.size(), kept);
    EXPECT_EQ(kept % (2 * kFrame), 0u);
}

}  // namespace
}  // namespace engine
