#include "fields/FieldInfo.h"

#include <QByteArray>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace fields {

double kindMin(Kind k) {
  switch (k) {
    case Kind::U8:
    case Kind::U16:
    case Kind::U32: return 0;
    case Kind::I8: return std::numeric_limits<int8_t>::min();
    case Kind::I16: return std::numeric_limits<int16_t>::min();
    default: return std::numeric_limits<int32_t>::min();
  }
}

double kindMax(Kind k) {
  switch (k) {
    case Kind::U8: return std::numeric_limits<uint8_t>::max();
    case Kind::I8: return std::numeric_limits<int8_t>::max();
    case Kind::U16: return std::numeric_limits<uint16_t>::max();
    case Kind::I16: return std::numeric_limits<int16_t>::max();
    case Kind::U32: return std::numeric_limits<uint32_t>::max();
    default: return std::numeric_limits<int32_t>::max();
  }
}

void fieldRange(const Field& f, double* lo, double* hi) {
  if (f.kind == Kind::Text) {
    *lo = 0;
    *hi = textBytes(f.width);
    return;
  }
  if (f.lo != f.hi) {
    *lo = f.lo;
    *hi = f.hi;
    return;
  }
  const double s = f.scale != 0.0 ? f.scale : 1.0;
  *lo = kindMin(f.kind) * s;
  *hi = kindMax(f.kind) * s;
}

bool inRange(const Field& f, double v) {
  double lo = 0, hi = 0;
  fieldRange(f, &lo, &hi);
  return std::isfinite(v) && (f.loOpen ? v > lo : v >= lo) && v <= hi;
}

double clampedInto(const Field& f, double v) {
  double lo = 0, hi = 0;
  fieldRange(f, &lo, &hi);
  return std::clamp(v, lo, hi);
}

const Field* findField(const Field* table, int count, const char* property) {
  for (int i = 0; i < count; ++i)
    if (std::strcmp(table[i].property, property) == 0) return &table[i];
  return nullptr;
}

bool takes(const Field* table, int count, const char* property, double v) {
  const Field* f = findField(table, count, property);
  return f == nullptr || inRange(*f, v);
}

double clampedIn(const Field* table, int count, const char* property, double v) {
  const Field* f = findField(table, count, property);
  return f == nullptr ? v : clampedInto(*f, v);
}

QVariantMap describeField(const Field& f) {
  QVariantMap m;
  m.insert(QStringLiteral("property"), QString::fromLatin1(f.property));
  m.insert(QStringLiteral("readOnly"), f.readOnly || !f.writable);
  m.insert(QStringLiteral("writable"), f.writable);
  double lo = 0, hi = 0;
  fieldRange(f, &lo, &hi);
  QString kind;
  switch (f.kind) {
    case Kind::Text:
      kind = f.address ? QStringLiteral("address") : QStringLiteral("text");
      m.insert(QStringLiteral("maxBytes"), int(hi));
      break;
    case Kind::Bool8:
    case Kind::Bool16:
    case Kind::Bool32: kind = QStringLiteral("bool"); break;
    case Kind::ColorRgb: kind = QStringLiteral("color"); break;
    case Kind::IPv4: kind = QStringLiteral("address"); break;
    case Kind::Mac: kind = QStringLiteral("mac"); break;
    default: {
      if (f.options != nullptr) {
        kind = QStringLiteral("enum");
        m.insert(QStringLiteral("options"), QString::fromLatin1(f.options));
        break;
      }
      const bool isFloat = f.kind == Kind::F32 || f.scale != 0.0;
      kind = isFloat ? QStringLiteral("float") : QStringLiteral("int");
      m.insert(QStringLiteral("min"), lo);
      m.insert(QStringLiteral("max"), hi);
      m.insert(QStringLiteral("minOpen"), f.loOpen);
      int places = 0;
      if (isFloat) {
        places = f.decimals;
        if (places < 0) places = f.scale != 0.0 ? std::max(0, int(std::lround(-std::log10(f.scale)))) : 1;
      }
      m.insert(QStringLiteral("decimals"), places);
      m.insert(QStringLiteral("nearest"), f.nearest);
      m.insert(QStringLiteral("step"), f.step != 0.0 ? f.step : std::pow(10.0, -places));
    }
  }
  m.insert(QStringLiteral("kind"), kind);
  return m;
}

QVariantMap fieldInfoIn(const Field* table, int count, const QString& property) {
  for (int i = 0; i < count; ++i)
    if (property == QLatin1String(table[i].property)) return describeField(table[i]);
  return {};
}

QVariantList fieldInfosIn(const Field* table, int count) {
  QVariantList list;
  for (int i = 0; i < count; ++i) list.append(describeField(table[i]));
  return list;
}

bool textFits(const QString& text, int width) {
  return text.toUtf8().size() <= textBytes(width);
}

}  // namespace fields
