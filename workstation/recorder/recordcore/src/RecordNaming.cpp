#include "recordcore/RecordNaming.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "foundation/Helpers.h"
#include "recordcore/StreamFileWriter.h"

namespace recordcore {

int NameCounter::next() const {
  std::lock_guard<std::mutex> lk(m_);
  return next_;
}

void NameCounter::set(int next) {
  std::lock_guard<std::mutex> lk(m_);
  next_ = next;
}

bool NameCounter::use(const std::function<bool(int number)>& create) {
  std::lock_guard<std::mutex> lk(m_);
  if (!create(next_)) return false;
  ++next_;
  return true;
}

bool NameCounter::giveBack(int number) {
  std::lock_guard<std::mutex> lk(m_);
  if (next_ != number + 1) return false;
  next_ = number;
  return true;
}

std::string safeNamePart(const std::string& text) {
  std::string out = text;
  for (char& ch : out) {
    const auto c = static_cast<unsigned char>(ch);
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                    c == '_' || c == '-' || c >= 0x80;
    if (!ok) ch = '_';
  }
  if (out == "." || out == "..") out = "_";
  return out;
}

RecordName composeName(const NameSettings& s, const std::string& cameraModel, int64_t fileTime, int number) {
  std::string joined;
  const ostrel::LocalDate d = ostrel::filetimeToLocalDate(fileTime);
  char buf[64];
  auto dateTime = [&] {
    std::snprintf(buf, sizeof buf, "-%04d%02d%02d-%02d%02d%02d", d.year, d.month, d.day, d.hour, d.minute, d.second);
    joined += buf;
  };
  RecordName r;
  if (s.prefixEnable) joined += "-" + safeNamePart(s.prefix);
  if (s.cameraIdentity) joined += "-" + safeNamePart(cameraModel);
  if (s.dateTime) dateTime();
  if (s.countEnable) {
    r.counterUsed = number;
    // A 32-bit number has at most ten digits.
    std::snprintf(buf, sizeof buf, "-%0*d", std::clamp(s.countLen, 1, 10), number);
    joined += buf;
  }
  if (s.suffixEnable) joined += "-" + safeNamePart(s.suffix);
  if (joined.empty()) dateTime();
  r.shortBase = joined.substr(1);
  r.base = s.saveDir + "/" + r.shortBase;
  return r;
}

NamedFile createNamedFile(const NameSettings& s, const std::string& cameraModel, int64_t fileTime,
                          const std::string& ext) {
  NamedFile f;
  auto create = [&](const NameSettings& with, int number) {
    const RecordName name = composeName(with, cameraModel, fileTime, number);
    f.fd = createExclusive(name.base, ext, &f.path);
    if (f.fd >= 0) {
      f.counterUsed = name.counterUsed;
      return true;
    }
    f.error = errno;
    f.path = name.base + ext;
    return false;
  };
  if (s.countEnable && s.counter != nullptr) {
    s.counter->use([&](int number) { return create(s, number); });
  } else {
    NameSettings uncounted = s;
    uncounted.countEnable = false;
    create(uncounted, -1);
  }
  return f;
}

}  // namespace recordcore
