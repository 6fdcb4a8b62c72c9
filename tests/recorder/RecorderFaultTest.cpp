// Faults of the workstation recorder against the simulated camera: a worker held back by its file
// while frames keep coming, a write that fails part-way, two snapshots within one second, a
// snapshot whose picture cannot be written, and a recorder destroyed while it records.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <condition_variable>
#include <csignal>
#include <mutex>

#include <sys/resource.h>

#include "EngineRig.h"
#include "RecorderSupport.h"
#include "TempCanvas.h"
#include "exporter/ImageExporter.h"

namespace {

using namespace rectest;

camsim::CameraIdentity small() {
  camsim::CameraIdentity id;
  id.dataWidth = 160;
  id.dataHeight = 120;
  return id;
}

TEST(RecorderFault, AWorkerHeldBackTwoSecondsRecordsNoWrongOrRepeatedFrameAndCountsDrops) {
  RecorderRig rig(6, small());
  rig.manager().config()->applyRecord(RecorderConfig::defaults());
  ASSERT_TRUE(rig.makeModule());
  const uint32_t frameLen = 2 * 160 * 120 + 128;
  rig.rec()->setPoolBudget(16ull * frameLen);
  std::mutex m;
  std::condition_variable cv;
  bool release = false;
  // The head area's write (the first of the file) holds the worker up to 2 s, until the pool
  // has refused frames.
  rig.rec()->setWriteHook([&](uint64_t call, size_t n) {
    if (call == 0) {
      std::unique_lock<std::mutex> lk(m);
      cv.wait_for(lk, std::chrono::seconds(2), [&] { return release; });
    }
    return n;
  });
  ASSERT_TRUE(rig.open());
  // Idle without a pre-record buffer the recorder holds no frames; the start takes them.
  ASSERT_EQ(rig.rec()->poolCapacity(), 0u);
  ASSERT_TRUE(rig.triggerAndWait(257, 2));
  ASSERT_EQ(rig.rec()->poolCapacity(), 16u);
  ASSERT_TRUE(spinUntil([&] { return rig.rec()->framesDropped() > 0; }));
  {
    std::lock_guard<std::mutex> lk(m);
    release = true;
  }
  cv.notify_all();
  ASSERT_TRUE(rig.waitFrames(25));
  ASSERT_TRUE(rig.triggerAndWait(513, 0));
  EXPECT_EQ(rig.rec()->poolPeak(), 16u);
  EXPECT_EQ(rig.rec()->poolCapacity(), 0u);

  const std::string path = rig.rec()->file()->fn().toStdString();
  const auto f = pythonFacts("stream", path);
  EXPECT_EQ(num(f, "backwards"), 0);
  EXPECT_GT(num(f, "missing"), 0);
  EXPECT_LE(num(f, "missing"), int64_t(rig.rec()->framesDropped()));
  // Each frame's codes are the simulator's for that frame's own index.
  TFContext* ctx = TF_Create();
  ASSERT_NE(ctx, nullptr);
  ASSERT_EQ(TF_Open(ctx, path.c_str(), TfOpenType_Stream), 0);
  const camsim::TempStreamConfig& content = rig.stream().config();
  std::vector<int16_t> expected;
  int wrong = 0;
  for (int i = 0; i < num(f, "frames"); ++i) {
    TFFrame fr{};
    ASSERT_EQ(TF_ReadFrame(ctx, i, &fr), 0);
    camsim::FrameContent::codes(content, fr.head->frameIndex, expected);
    wrong += std::memcmp(fr.data, expected.data(), expected.size() * 2) != 0;
  }
  TF_Free(&ctx);
  EXPECT_EQ(wrong, 0);
}

TEST(RecorderFault, AWriteFailingPartWayEndsOnAWholeFrameAndSaysSo) {
  RecorderRig rig(7);  // 640 x 512: a 4 MiB piece every six or seven frames
  rig.manager().config()->applyRecord(RecorderConfig::defaults());
  ASSERT_TRUE(rig.makeModule());
  rig.rec()->setWriteHook([](uint64_t call, size_t n) { return call == 3 ? n / 2 : n; });
  ASSERT_TRUE(rig.open());
  ASSERT_TRUE(rig.triggerAndWait(257, 2));
  ASSERT_TRUE(spinUntil([&] { return rig.rec()->state() == 0; }));  // ends by itself
  RecorderFile* file = rig.rec()->file();
  EXPECT_EQ(file->failure(), QStringLiteral("write failed (-197)"));
  EXPECT_FALSE(file->endTime().isEmpty());
  const auto f = pythonFacts("stream", file->fn().toStdString());
  const long long k = num(f, "frames");
  const long long p = 640 * 512;
  EXPECT_GT(k, 0);
  EXPECT_EQ(num(f, "steps_of_one"), 1);
  // Whole frames, then the configuration block written after the last of them.
  EXPECT_EQ(num(f, "size"), 4 * p + 1216 + k * (2 * p + 128) + 7308);
  EXPECT_TRUE(file->frameCount().startsWith(QStringLiteral("%1 PRE-").arg(k))) << file->frameCount().toStdString();
}

TEST(RecorderFault, TwoSnapshotsInOneSecondGiveTwoFilesAndTheCounterAdvancesOnce) {
  RecorderRig rig(8, small());
  rig.manager().config()->applyRecord(RecorderConfig::defaults());
  ASSERT_TRUE(rig.makeModule());
  Recorder* r = rig.rec();
  // The module's own picture export refuses while no frame has been shown, and leaves no file.
  EXPECT_EQ(r->snap(), -7);
  EXPECT_TRUE(QDir(rig.saveDir()).entryList({QStringLiteral("*.jpg")}, QDir::Files).isEmpty());
  QStringList paths;
  r->setPictureExport([&](const QString& path, int kind, qint64 fileTime) {
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return -200;
    out.write(QStringLiteral("picture %1 %2").arg(kind).arg(fileTime).toUtf8());
    paths << path;
    return 0;
  });
  ASSERT_EQ(r->snap(), 0);
  ASSERT_EQ(r->snap(), 0);
  ASSERT_EQ(paths.size(), 2);
  EXPECT_NE(paths[0], paths[1]);
  EXPECT_EQ(QDir(rig.saveDir()).entryList({QStringLiteral("*.jpg")}, QDir::Files).size(), 2);
  for (const QString& p : paths) {
    QFile in(p);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_TRUE(in.readAll().startsWith("picture 1 1")) << p.toStdString();
  }
  // With the date-time alone two shots in one second differ by "-1".
  if (QFileInfo(paths[0]).completeBaseName().size() == 15) {
    EXPECT_EQ(paths[1], paths[0].chopped(4) + QStringLiteral("-1.jpg"));
  }

  r->config()->setFnCountEnable(true);
  r->config()->setFnDateTime(false);
  r->config()->setFnCount(41);
  r->reloadConfig();
  ASSERT_EQ(r->snap(), 0);
  ASSERT_EQ(r->snap(), 0);
  EXPECT_EQ(QFileInfo(paths[2]).fileName(), QStringLiteral("0041.jpg"));
  EXPECT_EQ(QFileInfo(paths[3]).fileName(), QStringLiteral("0042.jpg"));
  EXPECT_EQ(r->config()->fnCount(), 43);
  // A failed export leaves no empty file behind.
  r->setPictureExport([](const QString&, int, qint64) { return -197; });
  EXPECT_EQ(r->snap(), -197);
  EXPECT_FALSE(QFileInfo::exists(rig.saveDir() + QStringLiteral("/0043.jpg")));
}

// A file-size limit of 0 for the process: every write that would grow a file fails (EFBIG, as a
// full disk fails with ENOSPC) while empty files can still be created. Lifted when it ends.
class NoFileGrowth {
 public:
  NoFileGrowth() {
    getrlimit(RLIMIT_FSIZE, &old_);
    oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit none = old_;
    none.rlim_cur = 0;
    ok_ = setrlimit(RLIMIT_FSIZE, &none) == 0;
  }
  ~NoFileGrowth() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldSignal_);
  }
  bool ok() const { return ok_; }

 private:
  rlimit old_{};
  void (*oldSignal_)(int) = SIG_DFL;
  bool ok_ = false;
};

TEST(RecorderFault, ASnapshotWhoseWriteFailsLeavesNoFileAndAnEarlierFileIsKept) {
  TempCanvas canvas;  // windowless; it outlives the module
  RecorderRig rig(12, small());
  rig.manager().config()->applyRecord(RecorderConfig::defaults());
  ImageExporter exporter;
  rig.tabs().setManagers({.recorders = &rig.manager(), .exporter = &exporter});
  ASSERT_TRUE(rig.makeModule());
  rig.module()->setTempCanvas(&canvas);
  ASSERT_TRUE(rig.open());
  ASSERT_TRUE(spinUntil([&] { return rig.module()->currentFrame() != nullptr; }));
  // An empty file that was there before, exported to by name (as the export dialog does).
  const QString before = rig.saveDir() + QStringLiteral("/before.jpg");
  ASSERT_TRUE(QFile(before).open(QIODevice::WriteOnly));
  QSignalSpy finished(&exporter, &ImageExporter::saveFinished);
  {
    NoFileGrowth full;
    ASSERT_TRUE(full.ok());
    ASSERT_EQ(rig.rec()->snap(), 0);
    ASSERT_EQ(rig.module()->exportImage(before, 1, 0), 0);
    ASSERT_TRUE(spinUntil([&] { return finished.size() == 2; }));
  }
  EXPECT_EQ(finished[0][1].toInt(), -197);
  EXPECT_EQ(finished[1][1].toInt(), -197);
  EXPECT_EQ(QDir(rig.saveDir()).entryList(QDir::Files | QDir::Hidden).join(QLatin1Char(' ')).toStdString(), "before.jpg")
      << "after the failed snapshot " << finished[0][0].toString().toStdString();

  // A camera in a hidden tab gets its frames without picture, yet a snapshot still holds the
  // picture of a current frame.
  canvas.setVisible(false);
  finished.clear();
  ASSERT_TRUE(rig.waitFrames(10));
  ASSERT_EQ(rig.rec()->snap(), 0);
  ASSERT_TRUE(spinUntil([&] { return finished.size() == 1; }));
  EXPECT_GE(finished[0][1].toInt(), 0);
  QFile shot(finished[0][0].toString());
  ASSERT_TRUE(shot.open(QIODevice::ReadOnly)) << shot.fileName().toStdString();
  const QByteArray bytes = shot.readAll();
  EXPECT_TRUE(bytes.startsWith("\x89PNG\r\n\x1a\n")) << bytes.size();
  EXPECT_GT(bytes.size(), 160 * 120 * 2) << "the codes travel with the picture";
}

TEST(RecorderFault, ARecorderDestroyedWhileRecordingStillClosesTheFileWithItsBlock) {
  RecorderRig rig(9, small());
  rig.manager().config()->applyRecord(RecorderConfig::defaults());
  ASSERT_TRUE(rig.makeModule());
  ASSERT_TRUE(rig.open());
  ASSERT_TRUE(rig.triggerAndWait(257, 2));
  ASSERT_TRUE(rig.waitFrames(10));
  const std::string path = rig.rec()->file()->fn().toStdString();
  rig.dropModule();
  const auto f = pythonFacts("stream", path);
  const long long p = 160 * 120;
  EXPECT_GE(num(f, "frames"), 5);
  EXPECT_EQ(num(f, "steps_of_one"), 1);
  EXPECT_EQ(num(f, "size"), 4 * p + 1216 + num(f, "frames") * (2 * p + 128) + 7308);
  TFContext* ctx = TF_Create();
  ASSERT_NE(ctx, nullptr);
  ASSERT_EQ(TF_Open(ctx, path.c_str(), TfOpenType_Stream), 0);
  TFRaw raw{};
  ASSERT_EQ(TF_ReadRaw(ctx, &raw), 0);
  EXPECT_EQ(raw.conf->width, 160);
  EXPECT_EQ(raw.conf->paletteIndex, 5);  // the module's palette, from the block
  TF_Free(&ctx);
}

}  // namespace
