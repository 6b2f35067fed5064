/*
 * Checks audio sources, clips and the listener by the events they send to the audio backend. The
 * fixture installs a headless backend that records them, so a test plays, pauses or changes a
 * source and then reads back kind, clip, volume, voice and time. Whether a sound still plays
 * follows from the clip lengths set in the fixture and the unscaled time the harness advances.
 * Pausing, stopping or changing a source reaches its main clip and its running one-shots, with one
 * event for each. The recording keeps growing, so tests clear it before a part they want to read
 * on its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/resources.h"
#include "platform/testing/harness.h"

namespace {

using Kind = AudioEventKind;

class AudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        previous_ = AudioBackend::Install(&rec);
        // A clip loads by its catalogue entry, so the names are added first. button_click is given
        // no length because one test reads the default length from it.
        for (const char* name : {"reload", "battle_bgm", "hit_brick", "button_click"})
            ResourceCatalogue::AddClip(name);
        AudioClip::SetLength("battle_bgm", 60.0f);
        AudioClip::SetLength("reload", 1.0f);
        AudioClip::SetLength("hit_brick", 0.25f);
    }
    // Members are destroyed in reverse order, so rec goes before h and its scene. The earlier
    // backend has to be back in place by then, or a source could still reach a destroyed recorder.
    void TearDown() override { AudioBackend::Install(previous_); }

    AudioSource& Source(const std::string& name, GameObject* parent = nullptr) {
        return h.scene().CreateGameObject(name, parent).AddComponent<AudioSource>();
    }
    // Reduces the recording to its kinds in order, so that one comparison catches a missing, extra
    // or misplaced event.
    std::vector<Kind> Kinds() const {
        std::vector<Kind> out;
        for (const AudioEvent& e : rec.events()) out.push_back(e.kind);
        return out;
    }

    Harness h;
    HeadlessAudioBackend rec;
    AudioBackend* previous_ = nullptr;
};

}  // namespace

TEST_F(AudioTest, PlayRecordsClipVolumeLoopSourceAndTime) {
    GameObject& root = h.scene().CreateGameObject("Audio");
    AudioSource& music = Source("Music", &root);
    music.SetClip(AudioClip::Load("battle_bgm"));
    music.SetVolume(0.3f);
    music.SetLoop(true);
    h.engine().SetTimeScale(0.5f);
    // At half speed the two clocks part: two steps of 0.5 s make 1000000 microseconds unscaled but
    // 500000 of engine time, over 2 frames.
    h.StepSeconds(0.5);
    h.StepSeconds(0.5);
    music.Play();
    ASSERT_EQ(rec.events().size(), 1u);
    const AudioEvent& e = rec.events()[0];
    EXPECT_EQ(e.kind, Kind::Play);
    EXPECT_EQ(e.clip, "battle_bgm");
    EXPECT_FLOAT_EQ(e.volume, 0.3f);
    EXPECT_FLOAT_EQ(e.audibleVolume(), 0.3f);
    EXPECT_TRUE(e.loop);
    EXPECT_FALSE(e.muted);
    // The source is named by its path in the scene, parent first.
    EXPECT_EQ(e.source, "Audio/Music");
    EXPECT_EQ(e.unscaledTimeMicros, 1000000);
    EXPECT_EQ(e.timeMicros, 500000);  // engine time runs at the time scale
    EXPECT_EQ(e.frame, 2u);
    EXPECT_TRUE(music.isPlaying());
    // Twice the 60 s length of the clip, so only looping can keep it playing.
    h.Advance(120.0);
    EXPECT_TRUE(music.isPlaying());  // looped
}

TEST_F(AudioTest, OneShotVolumeIsTheSourceVolumeTimesTheScale) {
    struct Case {
        float sourceVolume;
        float scale;
        float recorded;
    };
    // Each factor is limited to 0..1 before they are multiplied: a source volume of 7.0 counts as
    // 1 and gives 0.5 with a scale of 0.5, while 0.5 with a scale of 2.0 stays 0.5 and does not
    // become 1.0.
    const Case cases[] = {
        {1.0f, 1.0f, 1.0f},   {0.5f, 0.48f, 0.24f},
        {1.0f, 0.12f, 0.12f}, {0.5f, 2.0f, 0.5f},  // a scale above 1 does not amplify
        {1.0f, -1.0f, 0.0f},                       // nor below 0 invert
        {7.0f, 0.5f, 0.5f},                        // the source volume is kept within 0..1 too
    };
    auto clip = AudioClip::Load("hit_brick");
    for (const Case& c : cases) {
        AudioSource& effects = Source("Effects");
        effects.SetVolume(c.sourceVolume);
        // Cleared after the volume is set and just before the shot, so the single event belongs to
        // this case.
        rec.Clear();
        effects.PlayOneShot(clip, c.scale);
        ASSERT_EQ(rec.events().size(), 1u);
        EXPECT_EQ(rec.events()[0].kind, Kind::PlayOneShot);
        EXPECT_EQ(rec.events()[0].clip, "hit_brick");
        EXPECT_FLOAT_EQ(rec.events()[0].volume, c.recorded) << c.sourceVolume << " x " << c.scale;
    }
    // One-shots overlap and leave the main clip alone.
    AudioSource& effects = Source("Effects");
    rec.Clear();
    effects.PlayOneShot(clip, 1.0f);
    effects.PlayOneShot(clip, 1.0f);
    EXPECT_EQ(rec.PlaysOf("hit_brick").size(), 2u);
    // Each shot has a voice of its own, which is what lets a clip overlap itself.
    EXPECT_NE(rec.events()[0].voice, rec.events()[1].voice);
    // isPlaying() speaks for the main clip only; running one-shots do not count.
    EXPECT_FALSE(effects.isPlaying());
}

TEST_F(AudioTest, AClipEndsAfterItsLengthInRealTimeUnlessLooped) {
    AudioSource& s = Source("S");
    s.SetClip(AudioClip::Load("reload"));  // 1 s
    h.engine().SetTimeScale(0.0f);         // a paused game does not hold sounds
    s.Play();
    h.Advance(0.5);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.5f, 1e-6f);
    h.Advance(0.5);
    EXPECT_FALSE(s.isPlaying());
    // The position returns to 0 at the end and does not stay at the clip's length.
    EXPECT_EQ(s.time(), 0.0f);
    // It ended by itself: nothing to stop.
    s.Stop();
    // A natural end records no event, and the Stop after it adds none, so the Play stands alone.
    EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::Play}));

    s.SetLoop(true);
    s.Play();
    // Two full passes of 1 s and a quarter of the third, so the position reads 0.25.
    h.Advance(2.25);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.25f, 1e-5f);
    // Looping switched off later: it ends when the current pass does.
    s.SetLoop(false);
    // The current pass stands at 0.25 s: this step brings it to 0.75 s, still playing, and the
    // next one takes it past 1 s.
    h.Advance(0.5);
    EXPECT_TRUE(s.isPlaying());
    h.Advance(0.5);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioTest, PauseHoldsEverySoundOfTheSourceAndUnPauseResumes) {
    AudioSource& s = Source("S");
    s.SetClip(AudioClip::Load("reload"));  // 1 s
    s.Play();
    s.PlayOneShot(AudioClip::Load("hit_brick"));  // 0.25 s
    // Short enough to be inside both sounds, the 0.25 s one-shot included, so the pause finds two
    // voices and records two events.
    h.Advance(0.2);
    s.Pause();
    EXPECT_FALSE(s.isPlaying());
    h.Advance(5.0);
    s.UnPause();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.2f, 1e-6f);
    const std::vector<Kind> expected{Kind::Play,  Kind::PlayOneShot, Kind::Pause,
                                     Kind::Pause, Kind::UnPause,     Kind::UnPause};
    EXPECT_EQ(Kinds(), expected);
    const int64_t pausedAt = rec.events()[2].unscaledTimeMicros;
    EXPECT_EQ(pausedAt, 200000);
    // Unscaled time ran on through the pause: 0.2 s before it and 5.0 s during it.
    EXPECT_EQ(rec.events()[4].unscaledTimeMicros, 5200000);
    // The paused time does not count: 0.8 s of the clip is left.
    h.Advance(0.75);
    EXPECT_TRUE(s.isPlaying());
    // 0.2 s before the pause and 0.75 s after it make 0.95 s of the 1 s clip; this step crosses
    // the end.
    h.Advance(0.1);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioTest, PlayOnAPausedSourceResumesAndPlayAgainRestarts) {
    AudioSource& s = Source("S");
    s.SetClip(AudioClip::Load("battle_bgm"));
    s.Play();
    h.Advance(1.0);
    s.Pause();
    // On a paused source Play acts as UnPause: the position is kept and the backend gets no second
    // Play event.
    s.Play();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 1.0f, 1e-6f);
    EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::Play, Kind::Pause, Kind::UnPause}));

    rec.Clear();
    s.Play();  // from the start, on a new voice
    EXPECT_EQ(s.time(), 0.0f);
    // The old voice is stopped before the new one starts, so the main clip is not heard twice at
    // once.
    ASSERT_EQ(Kinds(), (std::vector<Kind>{Kind::Stop, Kind::Play}));
    EXPECT_NE(rec.events()[0].voice, rec.events()[1].voice);
    EXPECT_EQ(rec.events()[0].clip, "battle_bgm");
}

TEST_F(AudioTest, StopEndsTheClipAndItsOneShots) {
    AudioSource& s = Source("S");
    s.Stop();  // nothing playing: nothing to say
    EXPECT_TRUE(rec.events().empty());
    s.SetClip(AudioClip::Load("battle_bgm"));
    s.Play();
    s.PlayOneShot(AudioClip::Load("hit_brick"));
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
    const std::vector<Kind> expected{Kind::Play, Kind::PlayOneShot, Kind::Stop, Kind::Stop};
    EXPECT_EQ(Kinds(), expected);
    // The main clip is stopped first, then the one-shot, and each Stop carries the voice of the
    // sound it ends, so the two can be told apart.
    EXPECT_EQ(rec.events()[2].voice, rec.events()[0].voice);
    EXPECT_EQ(rec.events()[3].voice, rec.events()[1].voice);

    // A one-shot that already ended is not stopped again.
    rec.Clear();
    s.PlayOneShot(AudioClip::Load("hit_brick"));
    // Past the one-shot's 0.25 s, so it is over before Stop is called.
    h.Advance(0.5);
    s.Stop();
    EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::PlayOneShot}));
}

TEST_F(AudioTest, MuteAndVolumeChangesReachPlayingSounds) {
    AudioSource& s = Source("S");
    s.SetClip(AudioClip::Load("battle_bgm"));
    s.SetMute(true);
    s.Play();
    ASSERT_EQ(rec.events().size(), 1u);
    EXPECT_TRUE(rec.events()[0].muted);
    // audibleVolume() takes the mute flag into account; for an unmuted sound it equals the volume.
    EXPECT_EQ(rec.events()[0].audibleVolume(), 0.0f);
    EXPECT_TRUE(s.isPlaying());  // muted sources play on, unheard
    s.PlayOneShot(AudioClip::Load("hit_brick"), 0.5f);
    EXPECT_TRUE(rec.events()[1].muted);

    rec.Clear();
    s.SetMute(false);
    s.SetVolume(0.4f);
    s.SetVolume(0.4f);  // no change, no call
    // Two sounds are running, the main clip and the one-shot, so each change that counts is sent
    // twice, once for each.
    ASSERT_EQ(Kinds(), (std::vector<Kind>{Kind::Mute, Kind::Mute, Kind::Volume, Kind::Volume}));
    EXPECT_FALSE(rec.events()[0].muted);
    EXPECT_FLOAT_EQ(rec.events()[2].volume, 0.4f);
    // The new source volume of 0.4 times the scale of 0.5 given when the shot started.
    EXPECT_FLOAT_EQ(rec.events()[3].volume, 0.2f);  // the one-shot keeps its scale
    EXPECT_EQ(rec.events()[3].clip, "hit_brick");
}

TEST_F(AudioTest, DisabledSourcesPlayNothingAndDeactivationStops) {
    AudioSource& s = Source("S");
    s.SetClip(AudioClip::Load("battle_bgm"));
    s.SetEnabled(false);
    s.Play();
    s.PlayOneShot(AudioClip::Load("hit_brick"));
    EXPECT_TRUE(rec.events().empty());
    // Play and PlayOneShot each log their refusal, which makes two lines.
    EXPECT_EQ(h.LogCount("is disabled"), 2u);

    s.SetEnabled(true);
    s.Play();
    // Deactivating the object ends the sound and records the Stop without a call to Stop().
    s.gameObject().SetActive(false);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::Play, Kind::Stop}));

    rec.Clear();
    s.gameObject().SetActive(true);
    // Reactivating the object starts nothing by itself: the one Play recorded below comes from
    // this call.
    s.Play();
    // The Stop is recorded at once, as the events are read before the next step runs.
    h.scene().Destroy(&s.gameObject());
    EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::Play, Kind::Stop}));
    h.Step();
}

TEST_F(AudioTest, ChangingTheClipStopsIt) {
    AudioSource& s = Source("S");
    s.SetClip(AudioClip::Load("battle_bgm"));
    s.Play();
    s.SetClip(AudioClip::Load("battle_bgm"));  // the same clip: nothing happens
    EXPECT_TRUE(s.isPlaying());
    s.SetClip(AudioClip::Load("reload"));
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::Play, Kind::Stop}));
    s.SetClip(nullptr);
    s.Play();  // no clip: nothing to play
    // Still the two events from before: taking the clip away from a stopped source and playing
    // without one add nothing.
    EXPECT_EQ(rec.events().size(), 2u);
}

TEST_F(AudioTest, ClipsComeFromTheCatalogue) {
    auto a = AudioClip::Load("reload");
    ASSERT_TRUE(a);
    EXPECT_EQ(a, AudioClip::Load("reload"));  // the same clip object every time
    EXPECT_FLOAT_EQ(a->length(), 1.0f);
    EXPECT_FLOAT_EQ(AudioClip::Load("button_click")->length(), AudioClip::kDefaultLength);

    EXPECT_EQ(AudioClip::Load("no_such_clip"), nullptr);
    // Asked a second time to show that a missing name is logged once and not on each load.
    EXPECT_EQ(AudioClip::Load("no_such_clip"), nullptr);
    EXPECT_EQ(h.LogCount("Missing audio clip no_such_clip"), 1u);
}

TEST_F(AudioTest, AnUncataloguedClipPlaysHeadlessAndSaysSoOnce) {
    AudioSource& s = Source("S");
    // Create makes a clip that has no catalogue entry. It plays in all three ways used below, yet
    // the log mentions it once, not once for each play.
    auto made = AudioClip::Create("made_up_tone", 0.5f);
    s.SetClip(made);
    s.Play();
    s.PlayOneShot(made);
    AudioSource::PlayClipAtPoint(made, {1, 2, 0});
    EXPECT_EQ(rec.PlaysOf("made_up_tone").size(), 3u);
    EXPECT_EQ(h.LogCount("made_up_tone is not in the catalogue"), 1u);
    // Catalogued clips say nothing.
    s.PlayOneShot(AudioClip::Load("hit_brick"));
    EXPECT_EQ(h.LogCount("not in the catalogue"), 1u);
}

TEST_F(AudioTest, ClipAtAPointHasNoSourceAndCannotBeStopped) {
    AudioSource::PlayClipAtPoint(AudioClip::Load("button_click"), {3, 4, 0}, 0.36f);
    AudioSource::PlayClipAtPoint(nullptr, {0, 0, 0});
    // Two calls but one event: the null clip is ignored.
    ASSERT_EQ(rec.events().size(), 1u);
    const AudioEvent& e = rec.events()[0];
    EXPECT_EQ(e.kind, Kind::PlayOneShot);
    EXPECT_EQ(e.clip, "button_click");
    EXPECT_FLOAT_EQ(e.volume, 0.36f);
    EXPECT_EQ(e.source, "");
}

TEST_F(AudioTest, ListenerVolumeGoesToTheBackend) {
    AudioListener::SetVolume(0.5f);
    AudioListener::SetVolume(0.5f);
    AudioListener::SetVolume(3.0f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
    // Three calls make two events: the repeated 0.5 is no change and sends nothing, and 3.0 is
    // sent as the limit of 1.0.
    ASSERT_EQ(Kinds(), (std::vector<Kind>{Kind::ListenerVolume, Kind::ListenerVolume}));
    EXPECT_FLOAT_EQ(rec.events()[0].volume, 0.5f);
    EXPECT_FLOAT_EQ(rec.events()[1].volume, 1.0f);
}

TEST_F(AudioTest, WithoutAnInstalledBackendTheSharedHeadlessOneRecords) {
    // From here on rec receives nothing; TearDown still puts the earlier backend back.
    AudioBackend::Install(nullptr);
    HeadlessAudioBackend& shared = HeadlessAudioBackend::Shared();
    // The shared recorder does not belong to the fixture. It is cleared here so that earlier
    // events cannot count, and again at the end so that none are left behind.
    shared.Clear();
    Source("S").PlayOneShot(AudioClip::Load("hit_brick"), 0.24f);
    ASSERT_EQ(shared.PlaysOf("hit_brick").size(), 1u);
    EXPECT_FLOAT_EQ(shared.PlaysOf("hit_brick")[0].volume, 0.24f);
    shared.Clear();
}
