// Colour mixing (the rule the theme's shades follow) and local path <-> file URL conversion.
#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class XUtil : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  explicit XUtil(QObject* parent = nullptr);

  // Channel-wise (c0 - c1) * alpha + c1 on red, green and blue in single precision; the inputs'
  // alpha is ignored and the result is opaque. Neither alpha nor the channels are clamped.
  Q_INVOKABLE QColor mix(const QColor& c0, const QColor& c1, float alpha) const;
  // c1 moved towards rgb(20, 20, 20) by the fraction alpha.
  Q_INVOKABLE QColor mix_dark(const QColor& c1, float alpha) const;
  // c1 moved towards white by the fraction alpha.
  Q_INVOKABLE QColor mix_white(const QColor& c1, float alpha) const;

  // Local path to file URL text. Characters with a meaning in URLs ('#', '?', '%') are escaped,
  // so the URL names exactly this file; an empty path gives the empty text.
  Q_INVOKABLE QString os2url(const QString& path) const;
  // File URL (a url value or its text) to local path; escapes are decoded once. Text that is not
  // a file URL is handed back unchanged, so a plain path passes through as it is.
  Q_INVOKABLE QString url2os(const QVariant& url) const;

  // A name (file name, path, camera address) cut in its middle to fit `width` pixels in `font`:
  // a short start, an ellipsis and as much of the end as fits, where names of one kind differ
  // (a recording's time and extension, a camera's address). A name that fits comes back whole;
  // surrogate pairs are never split.
  Q_INVOKABLE QString elideName(const QString& text, const QFont& font, qreal width) const;
  // The width `text` takes on one line in `font`, in pixels: what a view gives a text that is not
  // to be cut.
  Q_INVOKABLE qreal textWidth(const QString& text, const QFont& font) const;

  // Whether a file can be made in the folder `path`: it is there and a file created in it for a
  // moment succeeds (a read-only mount or a folder without write permission fails; the mode bits
  // alone would not tell a read-only mount).
  Q_INVOKABLE bool folderWritable(const QString& path) const;

  // What a notice says about a result code: "Success", or "Fail", the code and its meaning, in
  // the installed language.
  Q_INVOKABLE QString resultText(int code) const;
  // The meaning of a failure code alone ("invalid value" for -8); empty for an unknown code.
  Q_INVOKABLE QString statusMeaning(int code) const;

  // The text a number field shows for `v`: with `decimals` decimals when that text reads back as
  // `v`, else the shortest text that does (so a held value is never shown as another one: -1.4429
  // is not "-1.4", 4.65e-25 not "0.0"). A value that is a single-precision number reads back when
  // the text gives that single-precision number. "NaN", "Infinity" and "-Infinity" otherwise.
  Q_INVOKABLE QString numberText(double v, int decimals) const;
  // Whether the finite `v` is written whole with at most `decimals` decimals: a typed number the
  // field can show as it is.
  Q_INVOKABLE bool fitsDecimals(double v, int decimals) const;

 private:
  const QColor dark_{20, 20, 20, 255};
  const QColor white_{255, 255, 255, 255};
};
