// The live camera module against the simulated camera: display thinning while the recorder gets
// every frame, loss and restore, a camera that cannot be reached, deletion while the camera
// opens, and frames checked against the simulator's content after a stalled GUI.
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <atomic>
#include <thread>

#include "TempCanvas.h"
#include "WorkspaceSupport.h"
#include "settings/CConfigManager.h"
#include "modules/CModuleInputIr.h"
#include "workspace/CTabManager.h"

namespace {

using namespace workspace;

// One camera input, a tab manager and a live module with a checking canvas. Members end in the
// reverse order: the module first, then the canvas, the camera and the manager.
class LiveModule : public ::testing::Test {
 protected:
  void TearDown() override {
    module_.reset();
    displayFpsLimit.store(100);
  }

  // Creates the input as the input manager does (from a test login's record) and the module.
  void make(int host, const camsim::TempStreamConfig* content = nullptr) {
    ASSERT_TRUE(dir_.isValid());
    CameraBasicInfoRecord rec{};
    ASSERT_EQ(CInputIr::testLogin(qaddr(host), &rec), 0);
    makeWith(host, rec, content);
  }
  void makeWith(int host, const CameraBasicInfoRecord& rec, const camsim::TempStreamConfig* content) {
    camera_ = std::make_unique<CInputIr>(qaddr(host), rec);
    camera_->setConfigDir(dir_.path());
    canvas_ = std::make_unique<CheckingCanvas>(content);
    frame_ = manager_.tab_create()->frame(0);
    auto* m = qobject_cast<CModuleInputIr*>(manager_.module_create(1, camera_.get(), frame_));
    ASSERT_NE(m, nullptr);
    module_.reset(m);
    m->setTempCanvas(canvas_.get());
    ASSERT_EQ(m->tempCanvasObject(), canvas_.get());
  }
  CModuleInputIr* m() { return module_.get(); }
  // Waits for the open or close under way to report.
  bool settled() { return spinUntil([&] { return m()->busy() == 0; }); }
  // As the views do: asks for the open and waits for its outcome.
  int load() {
    const int r = m()->loadData();
    return r == 0 && !settled() ? -1 : r;
  }
  void unload() {
    m()->unloadData();
    EXPECT_TRUE(settled());
  }
  Recorder* rec() { return module_->recorder(); }

  QTemporaryDir dir_;
  CTabManager manager_;
  CFrame* frame_ = nullptr;
  std::unique_ptr<CInputIr> camera_;
  std::unique_ptr<CheckingCanvas> canvas_;
  std::unique_ptr<CModuleInputIr> module_;
};

// Every frame the recorder was handed, without a gap in the heads' sequence.
void expectEveryFrameRecorded(Recorder* r, camsim::CameraSim& sim) {
  const uint64_t n = r->framesPushed();
  ASSERT_GT(n, 0u);
  EXPECT_EQ(static_cast<int64_t>(n), int64_t{r->lastFrameNumber()} - r->firstFrameNumber() + 1);
  // The simulator counts a frame once its last byte has left, so the receiver may hold the last
  // frame a moment before the count does: wait for the count rather than read it once.
  EXPECT_TRUE(spinUntil([&] { return sim.tempStream()->framesSent() >= n; }))
      << n << " frames recorded, " << sim.tempStream()->framesSent() << " sent";
}

// The meter reads its clock once per measurement of a second's frames; this clock moves a second
// a reading, so the meter finds the camera's own rate whatever the machine's load (a stalled
// receiver would otherwise measure half the rate, or a burst after it twice the rate, and rightly
// change what is shown for a second).
int64_t oneSecondPerReading() {
  static std::atomic<int64_t> ticks{0};
  return ticks.fetch_add(10000000, std::memory_order_relaxed) + 10000000;
}

TEST_F(LiveModule, FiftyFpsAtLimitTwentyFiveShowsEverySecondFrameAndRecordsAll) {
  camsim::CameraIdentity id;
  id.dataWidth = 160;
  id.dataHeight = 120;
  id.dataFps = 50;
  CameraEnv env(10, id);
  make(10, &env.sim->tempStream()->config());
  m()->setMeterClock(&oneSecondPerReading);
  displayFpsLimit.store(25);
  m()->setShowInfo(true);
  EXPECT_TRUE(canvas_->overlay);

  QSignalSpy paused(m(), &CModuleInputIr::isPausedChanged);
  ASSERT_EQ(load(), 0);
  EXPECT_TRUE(camera_->isOpen());
  EXPECT_FALSE(m()->isPaused());
  EXPECT_EQ(paused.count(), 0);
  EXPECT_EQ(m()->fpsInterval(), 50u);  // one measurement per second of the camera's rate
  EXPECT_EQ(canvas_->module(), m());
  EXPECT_EQ(canvas_->begins, 1);
  EXPECT_EQ(canvas_->width_, 160);
  EXPECT_EQ(canvas_->height_, 120);
  EXPECT_EQ(canvas_->paletteType, 5);  // the camera's default settings record
  EXPECT_EQ(m()->imageConfig()->paletteType(), 5);
  EXPECT_EQ(load(), 0);  // already open

  // The first measurement ends after N = 50 frames: 50 fps, so every second frame from then on.
  ASSERT_TRUE(spinUntil([&] { return m()->measuredFps() > 0; }));
  ASSERT_TRUE(spinUntil([&] { return m()->decimation() == 2; }))
      << "fps " << m()->measuredFps() << " decimation " << m()->decimation();
  EXPECT_EQ(m()->measuredFps(), 50.0);
  const size_t shownBefore = canvas_->numbers.size();
  const uint64_t recordedBefore = rec()->framesPushed();
  // Two frames shown one after the other two apart: the decimation is 2 and not more. A loaded
  // GUI skips frames, so this waits for such a pair rather than expecting one in a fixed window.
  const auto shownTwoApart = [&] {
    const auto& n = canvas_->numbers;
    for (size_t i = shownBefore + 2; i < n.size(); ++i)
      if (n[i] - n[i - 1] == 2) return true;
    return false;
  };
  ASSERT_TRUE(spinUntil([&] { return rec()->framesPushed() >= recordedBefore + 100 && shownTwoApart(); }))
      << rec()->framesPushed() - recordedBefore << " frames recorded, none shown two after the one before";
  const size_t shownAfter = canvas_->numbers.size();
  const uint64_t recordedAfter = rec()->framesPushed();
  unload();
  EXPECT_FALSE(camera_->isOpen());
  EXPECT_EQ(canvas_->ends, 1);

  // The recorder got every frame, so a frame's place in the stream is its number less the first
  // one's. The frame shown first after the count may have been chosen before the decimation went
  // to 2; every later one was chosen at 2, so it is an even frame of the stream, and the GUI being
  // late (a skip) can only widen a gap to another even one.
  expectEveryFrameRecorded(rec(), *env.sim);
  const int32_t first = rec()->firstFrameNumber();
  ASSERT_GE(shownAfter, shownBefore + 5);
  // At most every second recorded frame (and the one chosen before the count) was shown.
  EXPECT_LE(shownAfter - shownBefore, (recordedAfter - recordedBefore) / 2 + 2);
  for (size_t i = shownBefore + 1; i < shownAfter; ++i) {
    const int32_t number = canvas_->numbers[i];
    EXPECT_EQ((number - first + 1) % 2, 0) << "frame " << number << " of a stream starting at " << first;
  }
  EXPECT_EQ(canvas_->badFrames, 0);
  EXPECT_EQ(canvas_->tornFrames, 0);
  // Both rates: the camera's and the canvas's, every second frame at this limit.
  static const QRegularExpression info(R"(^fpa -?\d+\.\d \| shell -?\d+\.\d \| fps 50\.0 \| drawn (\d+\.\d)$)");
  const QRegularExpressionMatch rates = info.match(canvas_->infoText);
  ASSERT_TRUE(rates.hasMatch()) << canvas_->infoText.toStdString();
  EXPECT_GT(rates.captured(1).toDouble(), 5.0);
  EXPECT_LE(rates.captured(1).toDouble(), 26.0);
}

TEST_F(LiveModule, ThirtyFpsAtLimitHundredShowsEveryFrame) {
  camsim::CameraIdentity id;
  id.dataWidth = 160;
  id.dataHeight = 120;
  id.dataFps = 30;
  CameraEnv env(11, id);
  make(11, &env.sim->tempStream()->config());
  m()->setMeterClock(&oneSecondPerReading);
  displayFpsLimit.store(100);
  ASSERT_EQ(load(), 0);
  ASSERT_TRUE(spinUntil([&] { return rec()->framesPushed() >= 75; }));
  EXPECT_EQ(m()->decimation(), 1u);
  EXPECT_EQ(m()->measuredFps(), 30.0);
  unload();

  expectEveryFrameRecorded(rec(), *env.sim);
  // Shown, or skipped: the GUI still held the previous frame, or the open had not ended yet.
  const uint64_t accounted = canvas_->numbers.size() + m()->framesSkipped();
  EXPECT_LE(accounted, rec()->framesPushed());
  EXPECT_GE(accounted + 1, rec()->framesPushed());
  if (m()->framesSkipped() == 0) {
    for (size_t i = 1; i < canvas_->numbers.size(); ++i)
      EXPECT_EQ(canvas_->numbers[i], canvas_->numbers[i - 1] + 1) << i;
  }
  EXPECT_EQ(canvas_->tornFrames, 0);

  // A pause stops the delivery until it is resumed, so a frame arriving meanwhile is neither shown
  // nor recorded: it is checked on a second open, after the every-frame checks above.
  const size_t shownBefore = canvas_->numbers.size();
  ASSERT_EQ(load(), 0);
  ASSERT_TRUE(spinUntil([&] { return canvas_->numbers.size() >= shownBefore + 5; }));
  QSignalSpy paused(m(), &CModuleInputIr::isPausedChanged);
  EXPECT_EQ(m()->pause(true), 0);
  EXPECT_TRUE(m()->isPaused());
  EXPECT_EQ(m()->pause(false), 0);
  EXPECT_FALSE(m()->isPaused());
  EXPECT_EQ(paused.count(), 2);
  const size_t resumedAt = canvas_->numbers.size();
  ASSERT_TRUE(spinUntil([&] { return canvas_->numbers.size() >= resumedAt + 10; }));
  unload();
  EXPECT_EQ(canvas_->tornFrames, 0);
}

TEST_F(LiveModule, AStallSetsAndClearsReconnecting) {
  camsim::CameraIdentity id;
  id.dataWidth = 160;
  id.dataHeight = 120;
  id.dataFps = 25;
  CameraEnv env(12, id);
  make(12);
  ASSERT_EQ(load(), 0);
  ASSERT_TRUE(spinUntil([&] { return canvas_->numbers.size() >= 5; }));
  QSignalSpy reconnecting(m(), &CModuleInputIr::isReconnectingChanged);
  env.sim->tempStream()->setFault(camsim::StreamFault::Stall, 5000);
  ASSERT_TRUE(spinUntil([&] { return m()->isReconnecting(); }, 30s));
  ASSERT_TRUE(spinUntil([&] { return !m()->isReconnecting(); }, 30s));
  EXPECT_EQ(reconnecting.count(), 2);
  const size_t shown = canvas_->numbers.size();
  ASSERT_TRUE(spinUntil([&] { return canvas_->numbers.size() >= shown + 3; }));
  unload();
  // Frames in flight when the connection was given up are lost to everyone, the recorder too.
  EXPECT_GE(rec()->framesPushed(), canvas_->numbers.size());
}

TEST_F(LiveModule, AnUnreachableCameraLeavesThePauseSet) {
  ASSERT_EQ(Ostrel_InitSDK(), 0);
  CameraBasicInfoRecord rec{};
  std::snprintf(rec.cameraId, sizeof rec.cameraId, "GONE");
  makeWith(13, rec, nullptr);  // nothing listens on address(13)
  QSignalSpy paused(m(), &CModuleInputIr::isPausedChanged);
  EXPECT_EQ(load(), 0);
  EXPECT_TRUE(m()->isPaused());
  EXPECT_EQ(paused.count(), 1);
  EXPECT_FALSE(camera_->isOpen());
  EXPECT_EQ(canvas_->begins, 0);
  EXPECT_EQ(m()->busy(), 0);
  EXPECT_EQ(m()->pause(false), -7);
  EXPECT_EQ(m()->applyImageConfig(), -7);
  EXPECT_FALSE(m()->input_saveRequired());
  // A second attempt is allowed and fails the same way.
  EXPECT_EQ(load(), 0);
  EXPECT_TRUE(m()->isPaused());
  module_.reset();
  EXPECT_EQ(camera_->module(), nullptr);
  Ostrel_FreeSDK();
}

TEST_F(LiveModule, DeletedWhileTheLoginReplyIsDelayed) {
  camsim::CameraIdentity id;
  id.dataWidth = 160;
  id.dataHeight = 120;
  CameraEnv env(14, id);
  make(14);
  camsim::CommandFaults slow;
  slow.replyDelayMs = 1500;
  env.sim->command().setFaults(slow);
  env.sim->log().clear();

  CModuleInputIr* doomed = module_.release();
  QPointer<CModuleInputIr> watched(doomed);
  EXPECT_EQ(doomed->loadData(), 0);
  // As the views would: the module is deleted while the open waits for the camera's reply. The
  // deletion follows the open's report and the close it asked for.
  ASSERT_TRUE(spinUntil([&] { return env.sim->log().count() > 0; }));
  manager_.module_delete(doomed);
  EXPECT_TRUE(spinUntil([&] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return watched.isNull();
  }));
  EXPECT_FALSE(camera_->isOpen());
  EXPECT_EQ(camera_->module(), nullptr);
  EXPECT_TRUE(frame_->modules().isEmpty());
  // No consumer is left pointing at the freed module: the camera refuses to open.
  EXPECT_EQ(camera_->open(), -7);
  env.sim->command().setFaults({});
}

// A close asked while the open runs, and an open asked while the close runs (by the same module
// or by the one the camera is placed in next), follow the task that runs; neither call runs an
// event posted before it.
TEST_F(LiveModule, RequestsDuringATaskFollowItAndRunNoEvents) {
  CameraEnv env(17);
  make(17, &env.sim->tempStream()->config());
  bool ran = false;
  QMetaObject::invokeMethod(m(), [&] { ran = true; }, Qt::QueuedConnection);
  ASSERT_EQ(m()->loadData(), 0);
  EXPECT_FALSE(ran) << "an event ran inside loadData";
  EXPECT_EQ(m()->busy(), 1);
  QMetaObject::invokeMethod(m(), [&] { ran = true; }, Qt::QueuedConnection);
  m()->unloadData();
  EXPECT_FALSE(ran) << "an event ran inside unloadData";
  // The view went while the camera opened: no frame may reach its canvas.
  canvas_.reset();
  ASSERT_TRUE(settled());
  EXPECT_FALSE(camera_->isOpen());

  auto canvas = std::make_unique<CheckingCanvas>(&env.sim->tempStream()->config());
  m()->setTempCanvas(canvas.get());
  ASSERT_EQ(load(), 0);
  ASSERT_TRUE(spinUntil([&] { return canvas->numbers.size() >= 3; }));
  m()->unloadData();
  EXPECT_EQ(m()->busy(), 100);
  EXPECT_EQ(m()->loadData(), 0);
  ASSERT_TRUE(settled());
  EXPECT_TRUE(camera_->isOpen());
  EXPECT_FALSE(m()->isPaused());
  EXPECT_EQ(canvas->begins, 2);
  EXPECT_EQ(canvas->ends, 1);
  const size_t shown = canvas->numbers.size();
  EXPECT_TRUE(spinUntil([&] { return canvas->numbers.size() >= shown + 3; }));

  // Deleted and placed again at once, as reopening the workspace does: the new module opens the
  // camera once the old one closed it, and the old one's canvas gets nothing more.
  QPointer<CModuleInputIr> old(module_.release());
  manager_.module_delete(old);
  const size_t oldShown = canvas->numbers.size();
  module_.reset(qobject_cast<CModuleInputIr*>(manager_.module_create(1, camera_.get(), frame_)));
  ASSERT_NE(m(), nullptr);
  CheckingCanvas next(&env.sim->tempStream()->config());
  m()->setTempCanvas(&next);
  EXPECT_EQ(m()->loadData(), 0);
  ASSERT_TRUE(spinUntil([&] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return old.isNull() && next.numbers.size() >= 3;
  }));
  EXPECT_TRUE(camera_->isOpen());
  EXPECT_EQ(canvas->numbers.size(), oldShown);
  EXPECT_EQ(canvas->ends, 2);
  unload();
  EXPECT_FALSE(camera_->isOpen());
  EXPECT_EQ(canvas->badFrames + canvas->tornFrames + next.badFrames + next.tornFrames, 0);
  module_.reset();
}

TEST_F(LiveModule, AStalledGuiNeverSeesATornFrame) {
  CameraEnv env(15);  // 640 x 512 at 25 fps: the ring wraps every 0.64 s
  make(15, &env.sim->tempStream()->config());
  ASSERT_EQ(load(), 0);
  ASSERT_TRUE(spinUntil([&] { return canvas_->numbers.size() >= 3; }));

  // Block the GUI thread for about 2 s (50 frames): whatever is pending meanwhile must still be
  // the frame it was when it was handed over.
  const uint64_t target = rec()->framesPushed() + 50;
  const auto end = std::chrono::steady_clock::now() + 20s;
  while (rec()->framesPushed() < target && std::chrono::steady_clock::now() < end) std::this_thread::yield();
  ASSERT_GE(rec()->framesPushed(), target);
  const size_t shownBefore = canvas_->numbers.size();
  ASSERT_TRUE(spinUntil([&] { return canvas_->numbers.size() >= shownBefore + 5; }));
  unload();

  EXPECT_GE(m()->framesSkipped(), 40u);
  EXPECT_EQ(canvas_->tornFrames, 0);
  EXPECT_EQ(canvas_->badFrames, 0);
  // The frame held through the block was followed by one about 50 frames later.
  int32_t widest = 0;
  for (size_t i = 1; i < canvas_->numbers.size(); ++i)
    widest = std::max(widest, canvas_->numbers[i] - canvas_->numbers[i - 1]);
  EXPECT_GE(widest, 40);
}

TEST_F(LiveModule, TheSharedCanvasKeepsOnlyWholeFramesThroughAStalledGui) {
  CameraEnv env(16);
  const camsim::TempStreamConfig& content = env.sim->tempStream()->config();
  make(16);
  TempCanvas canvas;  // windowless: it takes and measures frames without drawing them
  m()->setTempCanvas(&canvas);
  ASSERT_EQ(m()->canvas() != nullptr, true);
  // After every hand-over the canvas's frame must be the frame its head names, the module's own
  // frame itself (no second copy), with a picture while the canvas is visible and none while not.
  int checked = 0, torn = 0, copied = 0, hiddenPictures = 0, hiddenFrames = 0;
  std::vector<int16_t> expected;
  QObject::connect(m(), &CModuleInputIr::dataRecved_SignalExternal, m(), [&](int status, TempData* frame) {
    if (status != 0 || !canvas.hasFrame()) return;
    camsim::FrameContent::codes(content, canvas.frameHead()->frameIndex, expected);
    const size_t pixels = size_t(canvas.imageWidth()) * canvas.imageHeight();
    torn += pixels != expected.size() || std::memcmp(canvas.frameData(), expected.data(), pixels * 2) != 0;
    copied += canvas.frameData() != frame->data;
    if (!canvas.isVisible()) {
      ++hiddenFrames;
      hiddenPictures += frame->image != nullptr;
    }
    ++checked;
  });
  m()->setShowInfo(true);
  ASSERT_EQ(load(), 0);
  ASSERT_FALSE(m()->isPaused());
  EXPECT_TRUE(canvas.begun());
  EXPECT_EQ(canvas.tfm_module(), m());
  EXPECT_EQ(canvas.imageWidth(), 640);
  EXPECT_TRUE(canvas.infoVisible());
  ASSERT_TRUE(spinUntil([&] { return checked >= 3; }));

  const uint64_t target = rec()->framesPushed() + 50;
  const auto end = std::chrono::steady_clock::now() + 20s;
  while (rec()->framesPushed() < target && std::chrono::steady_clock::now() < end) std::this_thread::yield();
  const int before = checked;
  ASSERT_TRUE(spinUntil([&] { return checked >= before + 5; }));
  EXPECT_TRUE(canvas.infoText().startsWith("fpa ")) << canvas.infoText().toStdString();
  // Hidden, the canvas still measures every frame it gets, but no picture is copied for it; the
  // first frame after hiding may have been copied before the module knew.
  canvas.setVisible(false);
  const uint64_t serialHidden = canvas.frameSerial();
  ASSERT_TRUE(spinUntil([&] { return hiddenFrames >= 6; }));
  EXPECT_GE(canvas.frameSerial(), serialHidden + 6);
  EXPECT_LE(hiddenPictures, 1) << hiddenFrames;
  unload();
  EXPECT_FALSE(canvas.begun());
  EXPECT_EQ(torn, 0) << checked;
  EXPECT_EQ(copied, 0) << checked;
  EXPECT_GE(m()->framesSkipped(), 40u);
  module_.reset();  // before the canvas goes
}

}  // namespace
