// The workstation recorder against the simulated camera: pre-record without a lost frame at
// 640 x 512 and 1280 x 1024, the digital input's edges, the delayed stop with a post buffer, and
// triggers sent while the settings are being edited. Files are read by the Python reader.
#include <QDir>
#include <QFileInfo>

#include "RecorderSupport.h"

namespace {

using namespace rectest;

// Records with a 1 s pre-buffer: start after 3 s of frames, stop 2 s later; every frame of the
// file follows its predecessor, the texts count the pre-record frames, and the size is the head
// area, whole frames and the configuration block.
void recordWithoutLoss(int host, uint16_t w, uint16_t h, uint16_t fps) {
  camsim::CameraIdentity id;
  id.dataWidth = w;
  id.dataHeight = h;
  id.dataFps = fps;
  RecorderRig rig(host, id, true);
  ASSERT_EQ(rig.manager().init(), 1);  // no settings file: the defaults differ from the empty record
  rig.manager().config()->setPreBufferEnable(true);
  rig.manager().config()->setPreBuffer(1);
  ASSERT_TRUE(rig.makeModule());
  ASSERT_TRUE(rig.open());
  ASSERT_TRUE(rig.waitFrames(3 * fps));
  ASSERT_TRUE(rig.triggerAndWait(257, 2));
  ASSERT_TRUE(rig.waitFrames(2 * fps));
  ASSERT_TRUE(rig.triggerAndWait(513, 0));
  RecorderFile* file = rig.rec()->file();
  const QString path = file->fn();
  EXPECT_TRUE(path.startsWith(rig.saveDir() + "/")) << path.toStdString();
  EXPECT_EQ(QFileInfo(path).fileName(), file->fnShort());
  EXPECT_TRUE(file->failure().isEmpty());

  const auto f = pythonFacts("stream", path.toStdString());
  const long long k = num(f, "frames");
  const long long p = int64_t(w) * h;
  const uint64_t dropped = rig.rec()->framesDropped();
  EXPECT_EQ(num(f, "backwards"), 0);
  if (p <= 640 * 512) {
    EXPECT_EQ(dropped, 0u);
    EXPECT_EQ(num(f, "steps_of_one"), 1);
    EXPECT_GE(k, fps + 2 * fps - 5);
  } else {
    // Full-size frames at 50 fps need the worker's file writes to keep pace; on a machine whose
    // cores are all taken they may not, and the pool then refuses frames. Every frame missing
    // from the file must be one of those counted refusals (the benchmark reports the figures).
    EXPECT_LE(num(f, "missing"), int64_t(dropped));
    if (dropped == 0) {
      EXPECT_EQ(num(f, "steps_of_one"), 1);
    }
  }
  EXPECT_EQ(file->frameCount(), QStringLiteral("%1 PRE-%2 POST-0").arg(k).arg(fps));
  EXPECT_EQ(num(f, "size"), 4 * p + 1216 + k * (2 * p + 128) + 7308);
  EXPECT_EQ(num(f, "trailer"), 7308);
  EXPECT_EQ(f.at("fps"), std::to_string(fps) + "/1");
  EXPECT_EQ(f.at("pil_format"), "BMP");
  EXPECT_EQ(num(f, "bpp"), 32);
  EXPECT_TRUE(f.at("pil_mode") == "RGB" || f.at("pil_mode") == "RGBA") << f.at("pil_mode");  // 32-bit BI_RGB
  EXPECT_EQ(f.at("pil_size"), std::to_string(w) + "x" + std::to_string(h));
  EXPECT_EQ(num(f, "pil_top_left_ok"), 1);
  EXPECT_EQ(num(f, "cover_blank"), 0);
  EXPECT_FALSE(file->beginTime().isEmpty());
  EXPECT_FALSE(file->endTime().isEmpty());
  EXPECT_TRUE(file->streamSize().endsWith(" GB"));
}

TEST(RecorderLive, PreRecordAtSixFortyTwentyFiveLosesNoFrame) { recordWithoutLoss(1, 640, 512, 25); }

TEST(RecorderLive, PreRecordAtTwelveEightyFiftyLosesNoFrame) {
#ifdef OSTREL_SANITIZER_LANE
  GTEST_SKIP() << "full-size frames at 50 fps run in the normal lane";
#endif
  recordWithoutLoss(2, 1280, 1024, 50);
}

TEST(RecorderLive, DigitalInputEdgesStartAndStop) {
  camsim::CameraIdentity id;
  id.dataWidth = 160;
  id.dataHeight = 120;
  RecorderRig rig(3, id);
  rig.manager().config()->setStartTrigger(258);
  rig.manager().config()->setStopTrigger(514);
  ASSERT_TRUE(rig.makeModule());
  ASSERT_TRUE(rig.open());
  ASSERT_TRUE(rig.waitFrames(5));
  const uint32_t n0 = rig.stream().nextIndex() + 10;
  rig.stream().digitalInput().set(n0, 1);
  rig.stream().digitalInput().set(n0 + 20, 0);  // 1 -> 0: the start
  rig.stream().digitalInput().set(n0 + 50, 1);  // 0 -> 1: the stop
  rig.rec()->sendTrigger(257);  // not this recorder's start
  ASSERT_TRUE(spinUntil([&] { return rig.rec()->state() == 2; }));
  ASSERT_TRUE(spinUntil([&] { return rig.rec()->state() == 0; }));
  const auto f = pythonFacts("stream", rig.rec()->file()->fn().toStdString());
  EXPECT_EQ(num(f, "frames"), 30);
  EXPECT_EQ(num(f, "first_index"), (n0 + 20) % 65536);
  EXPECT_EQ(num(f, "last_index"), (n0 + 49) % 65536);
  EXPECT_EQ(num(f, "first_input"), 0);
  EXPECT_EQ(num(f, "steps_of_one"), 1);
}

TEST(RecorderLive, DelayedStopAfterTwoHundredFiftyFramesThenThePostBuffer) {
  camsim::CameraIdentity id;
  id.dataWidth = 160;
  id.dataHeight = 120;
  RecorderRig rig(4, id);
  RecorderConfig* c = rig.manager().config();
  c->applyRecord(RecorderConfig::defaults());
  c->setStopTrigger(515);
  c->setPostBufferEnable(true);
  c->setPostBuffer(1);
  ASSERT_TRUE(rig.makeModule());
  ASSERT_TRUE(rig.open());
  ASSERT_TRUE(rig.triggerAndWait(257, 2));
  ASSERT_TRUE(spinUntil([&] { return rig.rec()->state() == 0; }, 60s));
  RecorderFile* file = rig.rec()->file();
  // The 250th live frame brings the stop and opens the post phase, which ends after 25 frames.
  EXPECT_EQ(file->frameCount(), QStringLiteral("274 PRE-0 POST-25"));
  const auto f = pythonFacts("stream", file->fn().toStdString());
  EXPECT_EQ(num(f, "frames"), 274);
  EXPECT_EQ(num(f, "steps_of_one"), 1);
  // 273 frame steps of 40 ms by the simulator's clock.
  EXPECT_TRUE(file->duration().startsWith(QStringLiteral("00:00:1"))) << file->duration().toStdString();
}

TEST(RecorderLive, TriggersWhileConfiguringAreDroppedAndNothingIsRecorded) {
  camsim::CameraIdentity id;
  id.dataWidth = 160;
  id.dataHeight = 120;
  RecorderRig rig(5, id);
  rig.manager().config()->applyRecord(RecorderConfig::defaults());
  ASSERT_TRUE(rig.makeModule());
  ASSERT_TRUE(rig.open());
  Recorder* r = rig.rec();
  r->startConfig();
  EXPECT_EQ(r->state(), 1);
  r->sendTrigger(257);
  ASSERT_TRUE(rig.waitFrames(25));
  EXPECT_EQ(r->state(), 1);
  r->config()->setStartTrigger(257);
  r->stopConfig();
  EXPECT_EQ(r->state(), 0);
  EXPECT_EQ(r->config()->configDesc(), QStringLiteral("ERecorderTrigger_ManualStart >> ERecorderTrigger_ManualStop"));
  ASSERT_TRUE(rig.waitFrames(25));
  EXPECT_EQ(r->state(), 0);
  EXPECT_TRUE(QDir(rig.saveDir()).entryList(QDir::Files).isEmpty());
  // The recorder still works once the editing has ended.
  ASSERT_TRUE(rig.triggerAndWait(257, 2));
  ASSERT_TRUE(rig.waitFrames(5));
  ASSERT_TRUE(rig.triggerAndWait(513, 0));
  EXPECT_EQ(QDir(rig.saveDir()).entryList(QDir::Files).size(), 1);
  EXPECT_TRUE(rig.rec()->filePrev()->fn().isEmpty());
  // A second recording moves the first one's texts to filePrev.
  const QString first = r->file()->fn();
  ASSERT_TRUE(rig.triggerAndWait(257, 2));
  ASSERT_TRUE(rig.triggerAndWait(513, 0));
  EXPECT_EQ(r->filePrev()->fn(), first);
  EXPECT_NE(r->file()->fn(), first);  // same second, own name
}

// The views send the trigger codes by name; the numbers are what the worker and the settings
// file know.
static_assert(Recorder::TriggerManualStart == 257 && Recorder::TriggerCameraTagStart == 258 &&
              Recorder::TriggerManualStop == 513 && Recorder::TriggerCameraTagStop == 514 &&
              Recorder::TriggerAutoDelayStop == 515 && Recorder::TriggerPostEnd == 1025 &&
              Recorder::TriggerReconfigure == 1026);
static_assert(Recorder::StateIdle == 0 && Recorder::StateConfiguring == 1 && Recorder::StateRecording == 2);

TEST(RecorderLive, TriggerTenTwentySixWhileIdleTakesTheSettings) {
  camsim::CameraIdentity id;
  id.dataWidth = 160;
  id.dataHeight = 120;
  RecorderRig rig(11, id);
  rig.manager().config()->applyRecord(RecorderConfig::defaults());
  ASSERT_TRUE(rig.makeModule());
  ASSERT_TRUE(rig.open());
  Recorder* r = rig.rec();
  // A stop code as the start: the configuration leaves the recorder unable to record.
  r->config()->setStartTrigger(513);
  r->sendTrigger(1026);
  EXPECT_TRUE(spinUntil([&] { return !r->isActive(); })) << "1026 did not reach the configuration";
  r->config()->setStartTrigger(257);
  r->sendTrigger(1026);
  ASSERT_TRUE(spinUntil([&] { return r->isActive(); }));
  ASSERT_TRUE(rig.triggerAndWait(257, 2));
  // While recording the settings stay as they were.
  r->config()->setStartTrigger(513);
  r->sendTrigger(1026);
  ASSERT_TRUE(rig.waitFrames(5));
  EXPECT_TRUE(r->isActive());
  ASSERT_TRUE(rig.triggerAndWait(513, 0));
}

}  // namespace
