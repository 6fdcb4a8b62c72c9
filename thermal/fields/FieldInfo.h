// The one vocabulary in which both programs describe a number or text that a view edits: a table
// row {property, offset, kind, width, scale, writable} with how its editor shows it (range, step,
// decimals, read-only, option list), and the rules every view and model reads from it: the range
// of a field, whether a value lies in it, and the map a view reads (fieldInfo). A model refuses
// what its table refuses, so no limit lives in a view alone.
#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace fields {

// IPv4: a u32 shown as dotted text; Mac: six bytes shown as colon-separated hex.
enum class Kind { Text, U8, I8, U16, I16, I32, U32, F32, Bool8, Bool16, Bool32, ColorRgb, IPv4, Mac };

struct Field {
  const char* property;
  int offset;     // byte offset in the record the table describes (0 for a value with no record)
  Kind kind;
  int width;      // bytes of a text field, its NUL included
  double scale;   // value = raw x scale for scaled integers (0: not scaled)
  bool writable;  // false: shown, never written back (identities, sizes the camera sets)
  // How the field's editor shows it; none of these changes a record byte.
  double lo = 0, hi = 0;  // the editor's range when narrower than the field's (lo == hi: the field's)
  bool loOpen = false;    // lo itself lies outside the editor's range (an emissivity of 0)
  int decimals = -1;      // a float editor's decimals (-1: those of the scale, else 1)
  double step = 0;        // a slider's step (0: one unit of the last decimal)
  bool readOnly = false;  // shown, never typed into (a writable field goes back as read)
  const char* options = nullptr;  // the common manager's option list whose codes the field holds
  bool address = false;           // a text field holding a dotted IPv4 address
  // The record itself refuses a value outside the range, not only its editor.
  bool strict = false;
  // The class loads and stores the field itself; the table only describes its editor.
  bool ownStore = false;
  // The record holds the raw step nearest to a typed value: a number of any decimals is taken,
  // so what the editor shows can always be typed back.
  bool nearest = false;

  // Table helpers: the editor's range, decimals, step, read-only flag, option list, address check.
  constexpr Field range(double min, double max) const {
    Field f = *this;
    f.lo = min;
    f.hi = max;
    return f;
  }
  constexpr Field aboveMin() const {
    Field f = *this;
    f.loOpen = true;
    return f;
  }
  constexpr Field places(int n) const {
    Field f = *this;
    f.decimals = n;
    return f;
  }
  constexpr Field stepBy(double s) const {
    Field f = *this;
    f.step = s;
    return f;
  }
  constexpr Field shownOnly() const {
    Field f = *this;
    f.readOnly = true;
    return f;
  }
  constexpr Field pick(const char* list) const {
    Field f = *this;
    f.options = list;
    return f;
  }
  constexpr Field ipv4Text() const {
    Field f = *this;
    f.address = true;
    return f;
  }
  constexpr Field refusedOutside() const {
    Field f = *this;
    f.strict = true;
    return f;
  }
  constexpr Field storedByClass() const {
    Field f = *this;
    f.ownStore = true;
    return f;
  }
  constexpr Field toNearestStep() const {
    Field f = *this;
    f.nearest = true;
    return f;
  }
};

// The most and least raw value an integer kind holds (I32's for the kinds that are no integer).
double kindMin(Kind k);
double kindMax(Kind k);
// The range of a field's values as the editors show them (scaled): the table's own range where it
// gives one, else all the field holds; for a text field the range of its length in UTF-8 bytes
// (the last byte of the field is its NUL).
void fieldRange(const Field& f, double* lo, double* hi);
// Whether a number is one the field's editor takes: finite, within the range (above an open
// minimum).
bool inRange(const Field& f, double v);
// `v` brought into the field's range: how a program applies a stored number its editor would
// refuse (the record keeps the number as it is).
double clampedInto(const Field& f, double v);
// The table row of `property`, or null.
const Field* findField(const Field* table, int count, const char* property);
// Whether `v` is a value the field of `property` in `table` takes; a property the table does not
// describe takes anything.
bool takes(const Field* table, int count, const char* property, double v);
// clampedInto of the row of `property` in `table`; `v` itself for a property the table does not
// describe.
double clampedIn(const Field* table, int count, const char* property, double v);
// How the editor of a field shows it: {property, kind ("int", "float", "text", "enum", "bool",
// "color", "address", "mac"), min, max, minOpen (numbers: min itself is out of range when true),
// decimals and step (numbers), nearest (numbers: typed decimals are never refused), readOnly, writable (stored back), maxBytes (texts), options (enums:
// the list's name)}.
QVariantMap describeField(const Field& f);
// describeField of the row of `property` (empty when the table has none), of every row.
QVariantMap fieldInfoIn(const Field* table, int count, const QString& property);
QVariantList fieldInfosIn(const Field* table, int count);
// The most UTF-8 bytes a text of a `width`-byte field holds (its NUL excluded), and whether a text
// fits.
inline int textBytes(int width) { return width > 0 ? width - 1 : 0; }
bool textFits(const QString& text, int width);

// The name of a measurement item as its record holds it: 64 bytes with the NUL.
inline constexpr int kNameWidth = 64;

// The settings both programs' settings panels edit alike: the highest frame rate the live view
// shows (a stored value outside still loads; it is applied clamped into the range), and a folder
// path of the settings file.
inline constexpr Field kDisplayFpsMax = Field{"displayFpsMax", 0, Kind::I32, 0, 0, true}.range(10, 100);
inline constexpr int kPathWidth = 1024;

}  // namespace fields
