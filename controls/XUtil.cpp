#include "XUtil.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QTemporaryFile>
#include <QUrl>
#include <algorithm>
#include <cmath>

#include "foundation_qt/StatusText.h"

XUtil::XUtil(QObject* parent) : QObject(parent) {}

QColor XUtil::mix(const QColor& c0, const QColor& c1, float alpha) const {
  const float r = (c0.redF() - c1.redF()) * alpha + c1.redF();
  const float g = (c0.greenF() - c1.greenF()) * alpha + c1.greenF();
  const float b = (c0.blueF() - c1.blueF()) * alpha + c1.blueF();
  return QColor::fromRgbF(r, g, b, 1.0f);
}

QColor XUtil::mix_dark(const QColor& c1, float alpha) const { return mix(dark_, c1, alpha); }

QColor XUtil::mix_white(const QColor& c1, float alpha) const { return mix(white_, c1, alpha); }

QString XUtil::os2url(const QString& path) const {
  if (path.isEmpty())
    return {};
  // Pretty form: spaces and non-ASCII letters stay readable, reserved characters are escaped.
  return QUrl::fromLocalFile(path).toString();
}

QString XUtil::url2os(const QVariant& value) const {
  QUrl url;
  if (value.metaType() == QMetaType::fromType<QUrl>()) {
    url = value.toUrl();
  } else {
    const QString text = value.toString();
    if (!text.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
      return text;
    // Tolerant parsing reads a stray '%' as the character itself instead of failing.
    url = QUrl(text, QUrl::TolerantMode);
  }
  if (url.isEmpty())
    return {};
  if (url.isLocalFile())
    return url.toLocalFile();
  return url.toString();
}

QString XUtil::resultText(int code) const { return ::resultText(code); }

QString XUtil::statusMeaning(int code) const { return ::statusMeaning(code); }

QString XUtil::elideName(const QString& text, const QFont& font, qreal width) const {
  const QFontMetricsF fm(font);
  // A pixel of slack: the text item lays out in whole pixels.
  const qreal room = width - 1.0;
  if (fm.horizontalAdvance(text) <= room) return text;
  const QString ellipsis(QChar(0x2026));
  const qreal left = room - fm.horizontalAdvance(ellipsis);
  if (left <= 0) return QString();
  // The start takes at most a quarter of the room, the end all that is left.
  auto fits = [&](qsizetype headLen, qsizetype tailLen, qreal limit) {
    return fm.horizontalAdvance(text.left(headLen)) + fm.horizontalAdvance(text.right(tailLen)) <= limit;
  };
  auto whole = [&](qsizetype i) { return i <= 0 || i >= text.size() || !text[i].isLowSurrogate(); };
  qsizetype head = 0;
  for (qsizetype n = 1; n < text.size(); ++n) {
    if (!whole(n)) continue;
    if (fm.horizontalAdvance(text.left(n)) > left / 4) break;
    head = n;
  }
  qsizetype tail = 0;
  for (qsizetype n = 1; head + n < text.size(); ++n) {
    if (!whole(text.size() - n)) continue;
    if (!fits(head, n, left)) break;
    tail = n;
  }
  return text.left(head) + ellipsis + text.right(tail);
}

qreal XUtil::textWidth(const QString& text, const QFont& font) const {
  return QFontMetricsF(font).horizontalAdvance(text);
}

QString XUtil::numberText(double v, int decimals) const {
  if (std::isnan(v)) return QStringLiteral("NaN");
  if (std::isinf(v)) return v > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
  const bool single = double(float(v)) == v;
  const auto readsBack = [&](const QString& t) {
    bool ok = false;
    const double r = t.toDouble(&ok);
    return ok && (r == v || (single && double(float(r)) == v));
  };
  const QString fixed = QString::number(v, 'f', std::clamp(decimals, 0, 17));
  if (readsBack(fixed)) return fixed;
  for (int p = 1; p < 17; ++p) {
    const QString t = QString::number(v, 'g', p);
    if (readsBack(t)) return t;
  }
  return QString::number(v, 'g', 17);
}

bool XUtil::fitsDecimals(double v, int decimals) const {
  if (!std::isfinite(v)) return false;
  return QString::number(v, 'f', std::clamp(decimals, 0, 17)).toDouble() == v;
}

bool XUtil::folderWritable(const QString& path) const {
  if (path.isEmpty() || !QFileInfo(path).isDir())
    return false;
  QTemporaryFile probe(QDir(path).filePath(QStringLiteral(".write-probe-XXXXXX")));
  return probe.open();
}
