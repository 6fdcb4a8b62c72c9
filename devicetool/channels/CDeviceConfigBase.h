// Base of the device tool's channel classes. Each class describes its record once, as a
// table {property, offset, kind, scale, writable} with how its editor shows each field (range,
// decimals, read-only, option list; fields/FieldInfo.h); loading and storing follow that table
// through the shared conversion rules (devicetool/ValueConvert.h). The panels read the
// editors' side through fieldInfo / fieldInfos and write no limit of their own.
#pragma once

#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <cmath>
#include <cstdint>
#include <vector>

#include "fields/FieldInfo.h"

class CDeviceConfigBase : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool edit_isvalid READ edit_isvalid WRITE setEdit_isvalid NOTIFY edit_isvalidChanged)
  // The floating-point properties whose value is not a finite number (as the camera sent it):
  // the fields to mark; toRecord refuses while any is listed.
  Q_PROPERTY(QStringList invalidFields READ invalidFields NOTIFY invalidFieldsChanged)

 public:
  // The rows of a record's table: the one field vocabulary both programs share.
  using Kind = fields::Kind;
  using Field = fields::Field;

  CDeviceConfigBase(const Field* fields, int fieldCount, int recordSize, QObject* parent = nullptr);

  bool edit_isvalid() const { return edit_isvalid_; }
  void setEdit_isvalid(bool v);
  QStringList invalidFields() const;

  // Loads every property from a channel record without modifying it; a property emits only when
  // its value changes. -8 when `size` is below the record size (nothing changes).
  virtual int fromRecord(const void* record, unsigned size);
  // Stores the writable properties into a channel record: a field is written only when the
  // property differs from what the field holds, so an untouched record goes back byte for byte.
  // Bytes no property covers keep what the buffer held. -8 when `size` is below the record size,
  // and -8 with nothing written when an address or MAC text is not a strict address (a wrapped or
  // guessed address would send the camera to another host), and -8 with nothing written while a
  // floating-point property is not finite (a camera's NaN or infinity never goes back to it) or a
  // text is longer than its field (overlongTexts), or while a field the table marks strict
  // (refusedOutside) would be written with a value outside its range.
  virtual int toRecord(void* record, unsigned size);
  // The class defaults into the object's own record image, then fromRecord of it.
  Q_INVOKABLE virtual int reset();

  // The record image the configurer reads into and writes from.
  uint8_t* recordData() { return image_.data(); }
  unsigned recordSize() const { return unsigned(image_.size()); }
  const Field* fields(int* count) const {
    *count = fieldCount_;
    return fields_;
  }
  // The range of a field's values as the editors show them (scaled), for inputs' limits: the
  // table's own range where it gives one, else all the field holds; for a text field the range of
  // its length in UTF-8 bytes (the last byte of the field is its NUL).
  static void fieldRange(const Field& f, double* lo, double* hi);
  // How the editor of `property` shows it, from the table: {property, kind ("int", "float",
  // "text", "enum", "bool", "color", "address", "mac"), min, max, minOpen (numbers: min itself is
  // out of range when true), decimals (floats),
  // readOnly, writable (stored back), maxBytes (texts), options (enums: the list's name)}; empty when the
  // property is no field of the record.
  Q_INVOKABLE QVariantMap fieldInfo(const QString& property) const;
  // fieldInfo of every field, in the table's order.
  Q_INVOKABLE QVariantList fieldInfos() const;
  // The same descriptions of any table, for the calibration rows and editors that keep their
  // values themselves: one field, a property's field of `table` (empty when none), every field.
  static QVariantMap describeField(const Field& f);
  static QVariantMap fieldInfoIn(const Field* table, int count, const QString& property);
  static QVariantList fieldInfosIn(const Field* table, int count);
  // Whether a number is one the field's editor takes: finite, within the range (above an open
  // minimum).
  static bool inRange(const Field& f, double v);
  // The table row of `property`, or null.
  static const Field* findField(const Field* table, int count, const char* property);
  // The most UTF-8 bytes the text field of `property` holds (its width less the NUL); -1 when the
  // property is no text field. The limit of the property's input.
  Q_INVOKABLE int textLimit(const QString& property) const;
  // The writable text properties longer than their field holds (a text is never cut: what is
  // sent is what is shown), leaving out a text that is still the one read, which the record held
  // as it is. toRecord refuses while any is listed.
  Q_INVOKABLE QStringList overlongTexts() const;

 signals:
  void edit_isvalidChanged();
  void invalidFieldsChanged();

 protected:
  // The setter of a floating-point property: a value that is not finite is refused, except while
  // a record loads, where the camera's own value is kept so that it shows and cannot go back.
  template <class T>
  void setFloatProperty(float* field, float v, void (T::*changed)()) {
    if (!std::isfinite(v) && !loading_) return;
    if (*field == v) return;
    const bool wasFinite = std::isfinite(*field);
    *field = v;
    emit(static_cast<T*>(this)->*changed)();
    if (wasFinite != bool(std::isfinite(v))) emit invalidFieldsChanged();
  }

  // Writes the class defaults into a zeroed image.
  virtual void writeDefaults(uint8_t* image);

 private:
  QVariant readField(const uint8_t* record, const Field& f) const;
  void writeField(uint8_t* record, const Field& f, const QVariant& v) const;

  const Field* fields_;
  int fieldCount_;
  std::vector<uint8_t> image_;
  bool edit_isvalid_ = false;
  bool loading_ = false;              // fromRecord is writing the properties
  std::vector<QString> loadedTexts_;  // per field: the text the last fromRecord read
};
