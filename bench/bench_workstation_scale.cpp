// The workstation with many cameras: N simulated cameras (each on its own loopback address, 50
// frames/s, scene "spots") and one Calorvue showing them in tabs of four, every recorder on and
// recording into a tmpfs folder. For N = 1, 4, 8, 16 at 640x512 and 1, 4, 8 at 1280x1024 it prints
// the program's processor use in its own threads (the software renderer's threads apart), per
// camera, its resident memory per camera, the frames kept in the recordings (read from the files),
// the frames drawn against received on the tab shown and the two rates of those modules'
// information lines (from the lines the modules log when they close).
// Each case runs the program twice: once showing only (the recorders idle) for the memory of a
// camera that does not record, once recording (started by the cameras' digital input, the
// recorders' camera tag trigger). A few seconds are measured per run.
// Run by hand inside a private network namespace under an X server with software OpenGL:
//   unshare -rn sh -c 'ip link set lo up; xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/bench_workstation_scale'
// Arguments (optional): the cases as NxWxH, e.g. "4x1280x1024 8x1280x1024". OSTREL_BENCH_CALORVUE
// names another program to run in place of the one built beside this benchmark.
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "camsim/CameraSim.h"
#include "foundation/RecorderTrigger.h"
#include "recorder/RecorderConfig.h"

namespace {

constexpr int kFps = 50;
constexpr int kMeasureSeconds = 5;

struct Case {
  int cameras;
  uint16_t width, height;
};

// Processor ticks and name of each of the process's threads.
struct ThreadTicks {
  std::string name;
  long long ticks = 0;
};

std::map<int, ThreadTicks> readThreads(qint64 pid) {
  std::map<int, ThreadTicks> out;
  QDir task(QStringLiteral("/proc/%1/task").arg(pid));
  for (const QString& tid : task.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile f(task.filePath(tid + "/stat"));
    if (!f.open(QIODevice::ReadOnly)) continue;
    const QByteArray line = f.readAll();
    const qsizetype open = line.indexOf('('), close = line.lastIndexOf(')');
    if (open < 0 || close < 0) continue;
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    if (fields.size() < 13) continue;
    ThreadTicks t;
    t.name = line.mid(open + 1, close - open - 1).toStdString();
    t.ticks = fields[11].toLongLong() + fields[12].toLongLong();
    out[tid.toInt()] = t;
  }
  return out;
}

double residentMiB(qint64 pid) {
  QFile f(QStringLiteral("/proc/%1/status").arg(pid));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
  return -1;
}

// Mesa's software rasteriser and its helpers run in the program's process but are the X server's
// stand-in for a graphics card: counted apart.
bool rendererThread(const std::string& name) {
  return name.rfind("llvmpipe", 0) == 0 || name.rfind("lp:", 0) == 0 || name.rfind("gallium", 0) == 0 ||
         name.rfind("softpipe", 0) == 0;
}

QByteArray workspaceXml(const std::vector<std::string>& addresses) {
  QByteArray x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<workspace>\n<tabs tabSelected=\"0\">\n";
  const int tabs = int((addresses.size() + 3) / 4);
  for (int t = 0; t < tabs; ++t) {
    x += "<tab viewIndex=\"" + QByteArray::number(t) + "\" viewName=\"" + QByteArray::number(t + 1) +
         "\" layoutType=\"3\"><frames>\n";
    for (int f = 0; f < 4; ++f) {
      const size_t i = size_t(t * 4 + f);
      if (i < addresses.size()) {
        const QByteArray a = QByteArray::fromStdString(addresses[i]);
        x += "<frame viewIndex=\"" + QByteArray::number(f) + "\" moduleSelected=\"0\"><modules>" +
             "<module moduleType=\"1\" inputName=\"" + a + "\" viewName=\" [" + a +
             "]\"><moduleData></moduleData></module></modules></frame>\n";
      } else {
        x += "<frame viewIndex=\"" + QByteArray::number(f) + "\" moduleSelected=\"-1\"><modules/></frame>\n";
      }
    }
    x += "</frames></tab>\n";
  }
  return x + "</tabs>\n</workspace>\n";
}

// Calorvue's settings record: English, the save folder, the program's other defaults.
QByteArray appConfig(const QString& saveDir) {
  QByteArray d(2068, '\0');
  const int32_t head[2] = {20240101, 1};
  std::memcpy(d.data(), head, sizeof head);
  const QByteArray dir = saveDir.toUtf8();
  std::memcpy(d.data() + 8, dir.constData(), size_t(std::min<qsizetype>(dir.size(), 1023)));
  const int32_t tail[3] = {0, 0, 100};
  std::memcpy(d.data() + 2056, tail, sizeof tail);
  return d;
}

bool writeFile(const QString& path, const QByteArray& data) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// Frames in one stream file and the frames the camera sent over the same span (from the heads'
// frame indices).
struct Kept {
  uint64_t frames = 0, span = 0;
};

Kept readStream(const QString& path, uint32_t w, uint32_t h) {
  Kept k;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return k;
  const qint64 pixels = qint64(w) * h, headLen = 4 * pixels + 1216, frameLen = 2 * pixels + 128;
  uint16_t first = 0, last = 0;
  uint64_t advanced = 0;
  for (qint64 at = headLen; at + frameLen <= f.size(); at += frameLen) {
    f.seek(at);
    uint8_t head[12];
    if (f.read(reinterpret_cast<char*>(head), 12) != 12) break;
    const uint16_t fw = uint16_t(head[0] | head[1] << 8), fh = uint16_t(head[2] | head[3] << 8);
    if (fw != w || fh != h) break;  // the configuration block appended at the end
    const uint16_t index = uint16_t(head[10] | head[11] << 8);
    if (k.frames == 0)
      first = index;
    else
      advanced += uint16_t(index - last);
    last = index;
    ++k.frames;
  }
  (void)first;
  k.span = k.frames == 0 ? 0 : advanced + 1;
  return k;
}

struct RunFigures {
  bool ok = false;
  double ownCores = 0, rendererCores = 0, residentMiB = 0;
  std::map<std::string, double> threadCores;  // own threads by name (numbers folded)
  uint64_t sent = 0;                          // frames the cameras sent while measured
  uint64_t kept = 0, span = 0;                // frames in the recordings and the span they cover
  int files = 0;
  // The modules' own counts and their information line's two rates (their closing lines), for the
  // modules of the tab shown (the first four cameras): the others draw nothing.
  uint64_t received = 0, drawn = 0;
  QStringList infoRates;
  std::string error;
};

std::string threadGroup(std::string name) {
  for (char& c : name)
    if (c >= '0' && c <= '9') c = '#';
  return name;
}

template <class F>
bool waitFor(F done, int seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

// The program built beside this benchmark, or OSTREL_BENCH_CALORVUE (a kept copy of another build,
// to compare).
QString programPath() {
  const QByteArray other = qgetenv("OSTREL_BENCH_CALORVUE");
  return other.isEmpty() ? QStringLiteral(CALORVUE_PATH) : QString::fromLocal8Bit(other);
}

RunFigures runOnce(const Case& c, bool record, int caseIndex) {
  RunFigures r;
  QTemporaryDir dir;
  const QString program = dir.filePath(QStringLiteral("Calorvue"));
  const QString conf = dir.filePath(QStringLiteral("Calorvue-Config"));
  const QString saveDir = QStringLiteral("/dev/shm/bench-workstation-scale-%1-%2").arg(getpid()).arg(caseIndex);
  QDir(saveDir).removeRecursively();
  QDir().mkpath(saveDir);
  QDir().mkpath(conf);
  RecorderConfigRecord rc = RecorderConfig::defaults();
  rc.startTrigger = record ? ostrel::kCameraTagStart : ostrel::kManualStart;
  rc.fnCameraIdentity = 1;
  if (!QFile::copy(programPath(), program) ||
      !writeFile(conf + "/AppConfig.bin", appConfig(saveDir)) ||
      !writeFile(conf + "/RecorderConfig.bin", QByteArray(reinterpret_cast<const char*>(&rc), sizeof rc)) ||
      !writeFile(conf + "/qtquickcontrols2.conf", "[Controls]\nStyle=Fusion\n")) {
    r.error = "no program copy or settings";
    return r;
  }
  std::vector<std::unique_ptr<camsim::CameraSim>> sims;
  std::vector<std::string> addresses;
  for (int i = 0; i < c.cameras; ++i) {
    camsim::CameraSimOptions o;
    o.address = "127.41." + std::to_string(caseIndex % 250) + "." + std::to_string(i + 1);
    o.identity.cameraId = "SCALE-" + std::to_string(i + 1);
    o.identity.dataWidth = c.width;
    o.identity.dataHeight = c.height;
    o.identity.dataFps = kFps;
    o.tempScene = camsim::Scene::Spots;
    auto sim = std::make_unique<camsim::CameraSim>(o);
    if (sim->start() != 0) {
      r.error = "simulator did not start on " + o.address;
      return r;
    }
    // The input reads 1 from the first frame; its fall starts the recording.
    sim->tempStream()->digitalInput().set(0, 1);
    addresses.push_back(o.address);
    sims.push_back(std::move(sim));
  }
  const QString workspace = dir.filePath(QStringLiteral("scale.workspace"));
  if (!writeFile(workspace, workspaceXml(addresses))) {
    r.error = "no workspace";
    return r;
  }
  QProcess proc;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  if (!env.contains(QStringLiteral("DISPLAY"))) env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("OSTREL_DISCOVER_BROADCAST"), QStringLiteral("127.255.255.255"));
  proc.setProcessEnvironment(env);
  proc.setWorkingDirectory(dir.path());
  proc.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  proc.setStandardOutputFile(QProcess::nullDevice());
  proc.start(program, {workspace});
  if (!proc.waitForStarted(10000)) {
    r.error = "program did not start";
    return r;
  }
  const qint64 pid = proc.processId();
  auto allSent = [&](uint64_t n) {
    for (auto& s : sims)
      if (s->tempStream()->framesSent() < n) return false;
    return true;
  };
  // Every camera streams for two seconds before anything is measured.
  if (!waitFor([&] { return allSent(2 * kFps); }, 300)) {
    r.error = "not every camera streams";
  } else {
    if (record) {
      for (auto& s : sims) s->tempStream()->digitalInput().set(uint32_t(s->tempStream()->framesSent() + 5), 0);
      auto files = [&] {
        return int(QDir(saveDir).entryList({QStringLiteral("*.stream")}, QDir::Files).size());
      };
      if (!waitFor([&] { return files() >= c.cameras; }, 60)) r.error = "not every recorder started";
      std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    std::vector<uint64_t> sent0;
    for (auto& s : sims) sent0.push_back(s->tempStream()->framesSent());
    const auto before = readThreads(pid);
    const auto t0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(kMeasureSeconds));
    const auto after = readThreads(pid);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    r.residentMiB = residentMiB(pid);
    for (size_t i = 0; i < sims.size(); ++i) r.sent += sims[i]->tempStream()->framesSent() - sent0[i];
    const double tick = double(sysconf(_SC_CLK_TCK));
    for (const auto& [tid, t] : after) {
      const auto b = before.find(tid);
      const long long used = t.ticks - (b != before.end() ? b->second.ticks : 0);
      const double cores = double(used) / tick / seconds;
      if (rendererThread(t.name)) {
        r.rendererCores += cores;
      } else {
        r.ownCores += cores;
        r.threadCores[threadGroup(t.name)] += cores;
      }
    }
    r.ok = r.error.empty();
  }
  ::kill(pid_t(pid), SIGTERM);
  if (!proc.waitForFinished(120000)) {
    proc.kill();
    proc.waitForFinished(10000);
  }
  for (auto& s : sims) s->stop();
  QFile log(dir.path() + "/Calorvue-Log/Calorvue_" + QDate::currentDate().toString("yyyy-MM-dd") + ".log");
  if (log.open(QIODevice::ReadOnly)) {
    const QString text = QString::fromUtf8(log.readAll());
    static const QRegularExpression counts(QStringLiteral(
        "\\[127\\.41\\.\\d+\\.(\\d+)\\]: frames received (\\d+), drawn (\\d+); fps ([\\d.]+), drawn ([\\d.]+)"));
    for (auto m = counts.globalMatch(text); m.hasNext();) {
      const auto hit = m.next();
      if (hit.captured(1).toInt() > 4) continue;
      r.received += hit.captured(2).toULongLong();
      r.drawn += hit.captured(3).toULongLong();
      r.infoRates << QStringLiteral("fps %1 | drawn %2").arg(hit.captured(4), hit.captured(5));
    }
  }
  QDirIterator files(saveDir, {QStringLiteral("*.stream")}, QDir::Files);
  while (files.hasNext()) {
    const Kept k = readStream(files.next(), c.width, c.height);
    r.kept += k.frames;
    r.span += k.span;
    ++r.files;
  }
  QDir(saveDir).removeRecursively();
  return r;
}

QString loadAverage() {
  QFile f(QStringLiteral("/proc/loadavg"));
  if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("?");
  return QString::fromLatin1(f.readAll()).section(' ', 0, 2);
}

QString machine() {
  QProcess p;
  p.start(QStringLiteral("lscpu"), {});
  p.waitForFinished(10000);
  for (const QByteArray& line : p.readAllStandardOutput().split('\n'))
    if (line.startsWith("Model name:")) return QString::fromUtf8(line.mid(11).trimmed());
  return QStringLiteral("?");
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  std::vector<Case> cases;
  for (int i = 1; i < argc; ++i) {
    Case c{};
    if (std::sscanf(argv[i], "%dx%hux%hu", &c.cameras, &c.width, &c.height) == 3 && c.cameras > 0 && c.cameras <= 64)
      cases.push_back(c);
  }
  if (cases.empty())
    cases = {{1, 640, 512}, {4, 640, 512}, {8, 640, 512}, {16, 640, 512}, {1, 1280, 1024}, {4, 1280, 1024}, {8, 1280, 1024}};
  std::printf("machine: %s, %u processors; %d s measured per run, cameras at %d frames/s\n",
              qPrintable(machine()), std::thread::hardware_concurrency(), kMeasureSeconds, kFps);
  std::printf("%-12s %-6s %10s %10s %10s %11s %10s %12s %10s  %s\n", "case", "run", "own cores", "per camera",
              "renderer", "RSS MiB", "MiB/camera", "kept", "drawn", "load average");
  std::printf("(MiB/camera: above the one-camera run; drawn: frames drawn against received on the tab shown)\n");
  int index = 0;
  std::map<std::pair<int, bool>, double> oneCamera;  // resident MiB with one camera, by width and run
  for (const Case& c : cases) {
    for (bool record : {false, true}) {
      const RunFigures r = runOnce(c, record, ++index);
      const QString name = QStringLiteral("%1x%2x%3").arg(c.cameras).arg(c.width).arg(c.height);
      if (!r.ok) {
        std::printf("%-12s %-6s failed: %s  %s\n", qPrintable(name), record ? "record" : "show", r.error.c_str(),
                    qPrintable(loadAverage()));
        continue;
      }
      const QString kept = record ? QStringLiteral("%1/%2 %3%").arg(r.kept).arg(r.span).arg(
                                        r.span ? 100.0 * double(r.kept) / double(r.span) : 0.0, 0, 'f', 1)
                                  : QStringLiteral("-");
      // Memory per camera: above the one-camera run of the same size where there is one, else all.
      const auto base = oneCamera.find({c.width, record});
      if (c.cameras == 1) oneCamera[{c.width, record}] = r.residentMiB;
      const double perCamera = c.cameras > 1 && base != oneCamera.end()
                                   ? (r.residentMiB - base->second) / (c.cameras - 1)
                                   : r.residentMiB / c.cameras;
      const QString drawn = r.received ? QStringLiteral("%1%").arg(100.0 * double(r.drawn) / double(r.received), 0, 'f', 1)
                                       : QStringLiteral("n/a");
      std::printf("%-12s %-6s %10.2f %10.3f %10.2f %11.0f %10.1f %12s %10s  %s\n", qPrintable(name),
                  record ? "record" : "show", r.ownCores, r.ownCores / c.cameras, r.rendererCores, r.residentMiB,
                  perCamera, qPrintable(kept), qPrintable(drawn), qPrintable(loadAverage()));
      std::printf("    sent %llu frames in %d s; threads:", static_cast<unsigned long long>(r.sent), kMeasureSeconds);
      std::vector<std::pair<double, std::string>> busiest;
      for (const auto& [n, cores] : r.threadCores) busiest.emplace_back(cores, n);
      std::sort(busiest.rbegin(), busiest.rend());
      for (size_t i = 0; i < busiest.size() && i < 6; ++i)
        std::printf(" %s %.2f", busiest[i].second.c_str(), busiest[i].first);
      std::printf("\n");
      if (!r.infoRates.isEmpty()) {
        std::printf("    shown tab: received %llu, drawn %llu over the run; information lines' rates:",
                    static_cast<unsigned long long>(r.received), static_cast<unsigned long long>(r.drawn));
        for (const QString& line : r.infoRates) std::printf(" [%s]", qPrintable(line));
        std::printf("\n");
      }
      std::fflush(stdout);
    }
  }
  return 0;
}
