// The recorder's naming rule: "-prefix", "-camera", "-YYYYMMDD-hhmmss", "-NNNN", "-suffix", each
// only when enabled, joined, the leading '-' dropped, under the save folder. Texts that come from
// a camera or a user become file-name safe first.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace recordcore {

// The next number of the names, one for every recorder counting with it, from any thread. A
// number is used up only by a file created under it: the name is composed and its file created
// while the counter is held, so no two files get one number and a file that could not be
// created leaves its number to the next.
class NameCounter {
 public:
  explicit NameCounter(int next = 1) : next_(next) {}
  int next() const;
  void set(int next);
  // Runs `create` with the next number while holding the counter; the number is used up when
  // `create` returns true.
  bool use(const std::function<bool(int number)>& create);
  // Gives `number` back when it is the last one used (its file was created but never written);
  // false when a later number was used meanwhile.
  bool giveBack(int number);

 private:
  mutable std::mutex m_;
  int next_;  // guarded by m_
};

struct NameSettings {
  bool prefixEnable = false;
  std::string prefix;
  bool countEnable = false;
  int countLen = 4;  // digits of the number, zero-padded (1 to 10; others are brought into it)
  std::shared_ptr<NameCounter> counter;  // without one no number is put in
  bool cameraIdentity = false;
  bool dateTime = true;
  bool suffixEnable = false;
  std::string suffix;
  std::string saveDir;
};

// Every byte outside [A-Za-z0-9._-] and non-ASCII UTF-8 kept, '/', '\\', control bytes and the
// rest of ASCII punctuation replaced by '_'; "." and ".." become "_".
std::string safeNamePart(const std::string& text);

struct RecordName {
  std::string base;       // saveDir + '/' + short base, no extension
  std::string shortBase;  // the name without folder and extension
  int counterUsed = -1;   // the number put into the name, -1 when counting is off
};

// Composes the name for local time `fileTime` (FILETIME), with `number` when counting is on.
// When every part is off the date-time part is used, so a name never is only its extension.
RecordName composeName(const NameSettings& s, const std::string& cameraModel, int64_t fileTime, int number);

struct NamedFile {
  int fd = -1;           // the descriptor, or -200
  int error = 0;         // errno when no file was created
  std::string path;      // the name taken, or the name meant when none was
  int counterUsed = -1;  // the number used up, -1 when none was
};

// Creates a new file named by the rule with `ext` (createExclusive: "-1", "-2", ... when the name
// exists). With counting on, the counter's number is used up only when the file was created.
NamedFile createNamedFile(const NameSettings& s, const std::string& cameraModel, int64_t fileTime,
                          const std::string& ext);

}  // namespace recordcore
