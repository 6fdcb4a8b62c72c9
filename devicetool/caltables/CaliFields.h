// How the calibration editors show their values, described once per record or row type as the
// channel records describe theirs (fields/FieldInfo.h): kind, range, decimals, text length.
// The views take every limit from these tables through fieldInfo, and the models refuse what the
// tables refuse (their setters or their write checks), so no bound lives in a view alone. The
// classes load and store their values themselves: a table's offsets are the records' own
// (CaliRecords.h), for reading only.
#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include "fields/FieldInfo.h"

namespace califields {

using Field = fields::Field;

struct Table {
  const Field* fields;
  int count;
  QVariantMap info(const QString& property) const { return fields::fieldInfoIn(fields, count, property); }
  QVariantList infos() const { return fields::fieldInfosIn(fields, count); }
  // Whether `v` is a value the editor of `property` (a field of the table) takes.
  bool takes(const char* property, double v) const {
    const Field* f = fields::findField(fields, count, property);
    return f != nullptr && fields::inRange(*f, v);
  }
};

// A calibration table row's temperatures (lens, distance, custom and XCali points): the blackbody
// and the measured temperatures, typed in degrees Celsius with one decimal.
extern const Table kRowCells;
// The lens table's head: mode, shell count and temperatures, the two tables' row counts.
extern const Table kWeiJu;
// The distance table's head: the two counts and the five distances (whole metres, never negative).
extern const Table kFixDist;
// A custom correction table's note and point count.
extern const Table kCust;
// The bad-point list's frame size, and a point's coordinates (16 bits each in the file).
extern const Table kCom;
extern const Table kComPoint;

}  // namespace califields

// Declares the view-facing descriptions of a class's values from the table `t`: fieldInfo (as
// fields::fieldInfoIn, empty for a property the table does not hold) and fieldInfos.
#define CALI_FIELD_TABLE(t)                                                                           \
 public:                                                                                              \
  Q_INVOKABLE QVariantMap fieldInfo(const QString& property) const { return (t).info(property); }     \
  Q_INVOKABLE QVariantList fieldInfos() const { return (t).infos(); }                                 \
                                                                                                      \
 private:
