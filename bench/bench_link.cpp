// Command-channel exchanges on loopback against the simulator: one Ostrel_GetFixInfo (connect,
// request, 76-byte reply, close) per iteration, sequential and from 8 threads. Each exchange
// should stay well under 150 us; a step near 40 ms means a reply held back by Nagle's algorithm.
// And a record read on one camera while a snapshot of a stopped camera waits for its receive
// time-out: the snapshot holds the SDK's one lock for its whole exchange, so the read waits too.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "OstrelSDK.h"
#include "camsim/CameraSim.h"
#include "frame/SdkState.h"

namespace {

struct BenchCamera {
  camsim::CameraSim sim{camsim::CameraSimOptions{"127.0.1.250", camsim::kCommandPort, {}}};
  int user = -1;
  BenchCamera() {
    if (sim.start() != 0 || Ostrel_InitSDK() != 0) return;
    const_cast<ostrel::sdk::SdkConfig&>(ostrel::sdk::sdkConfig()).syncTime = 0;
    LoginInfo info{};
    std::snprintf(info.ip, sizeof info.ip, "127.0.1.250");
    CameraBasicInfoRecord rec{};
    user = Ostrel_Login(&info, &rec);
  }
};

BenchCamera& camera() {
  static BenchCamera c;
  return c;
}

void BM_GetFixInfo(benchmark::State& state) {
  const int user = camera().user;
  if (user < 0) {
    state.SkipWithError("simulator or login failed");
    return;
  }
  FixInfoRecord fix;
  int64_t failures = 0;
  for (auto _ : state) {
    if (Ostrel_GetFixInfo(user, &fix) != 0) ++failures;
    benchmark::DoNotOptimize(fix);
  }
  state.counters["exchanges/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["failures"] = double(failures);
  if (failures) state.SkipWithError("exchanges failed");
}

BENCHMARK(BM_GetFixInfo)->Iterations(10000)->UseRealTime();
BENCHMARK(BM_GetFixInfo)->Iterations(10000 / 8)->Threads(8)->UseRealTime();

// The second camera's snapshot port is a socket that listens and never accepts, as a camera whose
// program has stopped: the connection completes in the kernel and the reply never comes.
void BM_RecordReadBehindAStalledSnapshot(benchmark::State& state) {
  const int user = camera().user;
  static camsim::CameraSimOptions options = [] {
    camsim::CameraSimOptions o;
    o.address = "127.0.1.251";
    o.tempStream = false;
    o.snapshot = false;
    return o;
  }();
  static camsim::CameraSim stopped{options};
  static int listener = -1;
  static int stoppedUser = [] {
    if (stopped.start() != 0) return -1;
    listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(camsim::kSnapshotPort);
    ::inet_pton(AF_INET, "127.0.1.251", &a.sin_addr);
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listener, 8) != 0)
      return -1;
    LoginInfo info{};
    std::snprintf(info.ip, sizeof info.ip, "127.0.1.251");
    CameraBasicInfoRecord rec{};
    return Ostrel_Login(&info, &rec);
  }();
  if (user < 0 || stoppedUser < 0) {
    state.SkipWithError("simulator, listener or login failed");
    return;
  }
  using Clock = std::chrono::steady_clock;
  double readMs = 0, snapshotMs = 0;
  int64_t failures = 0;
  for (auto _ : state) {
    std::atomic<int> snapRc{1};
    const Clock::time_point t0 = Clock::now();
    std::thread snap([&] { snapRc = Ostrel_SaveFrame(stoppedUser, "/dev/null", 1); });
    // The snapshot holds the lock once its connection waits in the listener's queue.
    pollfd p{listener, POLLIN, 0};
    if (::poll(&p, 1, 5000) != 1) ++failures;
    const Clock::time_point r0 = Clock::now();
    FixInfoRecord fix;
    if (Ostrel_GetFixInfo(user, &fix) != 0) ++failures;
    readMs += std::chrono::duration<double, std::milli>(Clock::now() - r0).count();
    snap.join();
    snapshotMs += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    if (snapRc == 0) ++failures;  // the stopped camera's snapshot ends by its time-out
    // Take the queued connection off, so the next round waits for its own.
    const int fd = ::accept(listener, nullptr, nullptr);
    if (fd >= 0) ::close(fd);
  }
  state.counters["record read ms"] = readMs / double(state.iterations());
  state.counters["stopped snapshot ms"] = snapshotMs / double(state.iterations());
  if (failures) state.SkipWithError("the record read failed or the snapshot did not wait");
}

BENCHMARK(BM_RecordReadBehindAStalledSnapshot)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
