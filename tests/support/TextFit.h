// Whether a view's own words read whole: every visible Text item below a root that shows the
// program's words (a text of its translation, or one built around one) is not cut with an
// ellipsis, is not wider or taller than its place, does not run out of its pop-up (across, and
// where asked also above or below) or a clipping parent, is not in a tiny font, and no two of them with different words read alike once cut.
// Texts with none of the program's words (file, item and camera names) are the user's: they may
// be cut, but no two names may read alike once cut (a name cut by the view itself says what it
// cuts in its property `xwhole`), and a view cuts one only where it has no room for it.
// A text that wraps breaks its lines where words end (a path may break anywhere).
#pragma once

#include <algorithm>

#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>
#include <QSet>
#include <QStringList>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <functional>

namespace ostrel::test {

// The translations of a .ts file: the words the program shows.
inline QSet<QString> translatedWords(const QString& tsFile) {
  QSet<QString> words;
  QFile f(tsFile);
  if (!f.open(QIODevice::ReadOnly)) return words;
  QXmlStreamReader xml(&f);
  while (!xml.atEnd())
    if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("translation")) {
      const QString t = xml.readElementText().trimmed();
      if (!t.isEmpty()) words.insert(t);
    }
  return words;
}

class TextFit {
 public:
  explicit TextFit(QSet<QString> words) : words_(std::move(words)) { index(); }

  // Words the program shows as they stand, untranslated (the palettes' names, say).
  void addWords(const QStringList& words) {
    for (const QString& w : words) words_.insert(w);
    parts_.clear();
    index();
  }

 private:
  void index() {
    for (const QString& w : std::as_const(words_)) {
      bool ascii = true;
      for (QChar c : w) ascii = ascii && c.unicode() < 128;
      // A word short enough to be part of a name by chance only counts when it is the whole text.
      if (w.size() >= (ascii ? 4 : 2)) parts_.append(w);
    }
  }

 public:

  // The smallest text a person reads without effort: most of the program's own font.
  static int smallestPixels() { return int(QFontInfo(QGuiApplication::font()).pixelSize() * 0.85); }

  // The program's own words: a translation, or a text that holds one.
  bool ownWords(const QString& text) const {
    const QString t = text.trimmed();
    if (t.isEmpty()) return false;
    if (words_.contains(t)) return true;
    for (const QString& p : parts_)
      if (t.contains(p)) return true;
    return false;
  }

  // Every fault below `root`, "where: text (what is wrong)"; `where` names the view.
  QStringList check(QQuickItem* root, const QString& where) const {
    QStringList faults;
    QHash<QString, QString> shownAs;  // the text as it shows -> the whole text
    walk(root, root, root, where, &faults, &shownAs);
    return faults;
  }

  int seen() const { return seen_; }

  // Whether a text that a clipping parent cuts at its top or bottom is a fault too: views that
  // are not meant to be scrolled to be read (a control panel) show whole lines.
  void setVerticalCuts(bool on) { verticalCuts_ = on; }
  // Whether a text must also lie within its pop-up's height (a notice's lines, a dialog's last
  // line): one that no clipping parent scrolls may not run above or below the box it is shown in.
  void setPopupHeights(bool on) { popupHeights_ = on; }
  // Whether a read-only value box whose text holds no letter (a number, a date and time, an
  // address: a value the view writes out itself, whose length it knows) must show it whole.
  void setWholeValues(bool on) { wholeValues_ = on; }

 private:
  // A pop-up, or the dialog box the Kiv pop-up frames inside its window-wide layer.
  static bool isPopupItem(const QQuickItem* item) {
    return item->inherits("QQuickPopupItem") || item->objectName() == QLatin1String("xinterBox");
  }

  void walk(QQuickItem* item, QQuickItem* frame, QQuickItem* root, const QString& where, QStringList* faults,
            QHash<QString, QString>* shownAs) const {
    if (item == nullptr || !item->isVisible() || item->opacity() <= 0.0) return;
    if (isPopupItem(item)) frame = item;
    if (item->inherits("QQuickText")) checkText(item, frame, root, where, faults, shownAs);
    if (item->inherits("QQuickComboBox")) checkEntries(item, where, faults);
    if (item->inherits("QQuickTextInput")) checkBox(item, frame, where, faults);
    for (QQuickItem* c : item->childItems()) walk(c, frame, root, where, faults, shownAs);
  }

  static QString boxName(const QQuickItem* box) {
    if (!box->objectName().isEmpty()) return box->objectName();
    if (box->parent() && !box->parent()->objectName().isEmpty()) return box->parent()->objectName();
    return box->parentItem() ? box->parentItem()->objectName() : QString();
  }

  // A value box lies inside its pop-up, and a text it wraps into lines fits its height: in a
  // one-line box a long text scrolls on one line instead of being cut above and below.
  void checkBox(QQuickItem* box, QQuickItem* frame, const QString& where, QStringList* faults) const {
    const qreal room = box->height() - box->property("topPadding").toReal() - box->property("bottomPadding").toReal();
    const qreal ch = box->property("contentHeight").toReal();
    if (box->property("wrapMode").toInt() != 0 && !box->property("text").toString().isEmpty() && ch > room + 2.0)
      faults->append(where + QStringLiteral(": the value box %1 wraps \"%2\" into %3 px of lines in %4 px")
                                 .arg(boxName(box), box->property("text").toString()).arg(ch).arg(room));
    const QString text = box->property("text").toString();
    if (wholeValues_ && box->property("readOnly").toBool() && !text.isEmpty() &&
        std::none_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); })) {
      const qreal across =
          box->width() - box->property("leftPadding").toReal() - box->property("rightPadding").toReal();
      const qreal cw = box->property("contentWidth").toReal();
      if (cw > across + 1.0)
        faults->append(where + QStringLiteral(": the value box %1 cuts \"%2\" (%3 px in %4 px)")
                                   .arg(boxName(box), text).arg(cw).arg(across));
    }
    if (frame->width() <= 0) return;
    const QRectF r = box->mapRectToItem(frame, QRectF(0, 0, box->width(), box->height()));
    if (r.left() < -1.0 || r.right() > frame->width() + 1.0)
      faults->append(where + QStringLiteral(": the value box %1 sticks out of its pop-up (%2..%3 of %4 px)")
                                 .arg(boxName(box)).arg(r.left()).arg(r.right()).arg(frame->width()));
  }

 public:
  // Puts `text` into every shown text field of a labelled text input below `root` (a name as long
  // as a record holds, where a person types or the camera sends one) and gives back what each held,
  // for restoreBoxes.
  static QList<QPair<QQuickItem*, QString>> fillTextBoxes(QQuickItem* root, const QString& text) {
    QList<QPair<QQuickItem*, QString>> held;
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
      if (item == nullptr || !item->isVisible()) return;
      if (item->inherits("QQuickTextInput") && item->parent() && isTextInput(item->parent())) {
        held.append({item, item->property("text").toString()});
        item->setProperty("text", text);
      }
      for (QQuickItem* c : item->childItems()) walk(c);
    };
    walk(root);
    return held;
  }
  // A labelled text input, or a control built on one (the QML type or one it derives from).
  static bool isTextInput(const QObject* o) {
    for (const QMetaObject* mo = o->metaObject(); mo; mo = mo->superClass())
      if (QString::fromLatin1(mo->className()).startsWith(QLatin1String("XInputString"))) return true;
    return false;
  }
  static void restoreBoxes(const QList<QPair<QQuickItem*, QString>>& held) {
    for (const auto& [box, text] : held) box->setProperty("text", text);
  }

 private:

  // A combo box shows its chosen entry in its box: each entry of the program's words fits there.
  void checkEntries(QQuickItem* combo, const QString& where, QStringList* faults) const {
    auto* box = qvariant_cast<QQuickItem*>(combo->property("contentItem"));
    if (box == nullptr || !box->inherits("QQuickText")) return;
    const qreal room = box->width() - box->property("leftPadding").toReal() - box->property("rightPadding").toReal();
    const QFontMetricsF fm(box->property("font").value<QFont>());
    const int count = combo->property("count").toInt();
    QHash<QString, QString> shownAs;
    for (int i = 0; i < count; ++i) {
      QString entry;
      QMetaObject::invokeMethod(combo, "textAt", Q_RETURN_ARG(QString, entry), Q_ARG(int, i));
      if (!ownWords(entry)) continue;
      ++seen_;
      const qreal w = fm.horizontalAdvance(entry);
      if (w <= room + 1.0) continue;
      const QString shown = fm.elidedText(entry, Qt::ElideRight, room);
      faults->append(where + QStringLiteral(": entry \"%1\" is %2 px wide in a box of %3 px").arg(entry).arg(w).arg(room));
      const QString before = shownAs.value(shown);
      if (!before.isNull())
        faults->append(where + QStringLiteral(": entry \"%1\" reads alike with \"%2\" as \"%3\"").arg(entry, before, shown));
      shownAs.insert(shown, entry);
    }
  }

  // The least room between a pop-up's side and the lines of a text that wraps there.
  static constexpr qreal kMargin = 6.0;

  void checkText(QQuickItem* item, QQuickItem* frame, QQuickItem* root, const QString& where, QStringList* faults,
                 QHash<QString, QString>* shownAs) const {
    const QString text = item->property("text").toString();
    const QVariant wholeName = item->property("xwhole");
    if (!ownWords(wholeName.isValid() ? wholeName.toString() : text)) {
      checkName(item, text, wholeName, where, faults, shownAs);
      return;
    }
    ++seen_;
    const QString name = where + QStringLiteral(": \"") + text + QLatin1Char('"');
    const QFont font = item->property("font").value<QFont>();
    const qreal w = item->width();
    const qreal h = item->height();
    const qreal cw = item->property("contentWidth").toReal();
    const qreal ch = item->property("contentHeight").toReal();
    const bool truncated = item->property("truncated").toBool();
    const bool wraps = item->property("wrapMode").toInt() != 0;
    QString shown = text;
    if (wholeName.isValid() && wholeName.toString() != text) {
      // Cut by the view itself: the program's own words are never cut.
      faults->append(where + QStringLiteral(": \"%1\" is cut to \"%2\"").arg(wholeName.toString(), text));
    } else if (truncated) {
      faults->append(name + QStringLiteral(" is cut to fit %1 px").arg(w));
      shown = QFontMetricsF(font).elidedText(text, Qt::ElideRight, w);
    } else if (!wraps && item->implicitWidth() > w + 1.0) {
      faults->append(name + QStringLiteral(" is %1 px wide in a place of %2 px").arg(item->implicitWidth()).arg(w));
    } else if (h > 0 && ch > h + 2.0) {
      faults->append(name + QStringLiteral(" is %1 px tall in a place of %2 px").arg(ch).arg(h));
    }
    if (wraps && w > 0) {
      const QString broken = brokenWord(text, font, w, item->property("wrapMode").toInt());
      if (!broken.isEmpty()) faults->append(name + QStringLiteral(" breaks a word as \"%1\"").arg(broken));
    }
    if (QFontInfo(font).pixelSize() < smallestPixels())
      faults->append(name + QStringLiteral(" is in a %1 px font").arg(QFontInfo(font).pixelSize()));
    // Where the words are painted, by the text's alignment.
    const int ha = item->property("effectiveHorizontalAlignment").toInt();
    const int va = item->property("verticalAlignment").toInt();
    const qreal pw = std::min(cw, truncated ? w : cw);
    const qreal left = (ha & Qt::AlignRight) ? w - pw : (ha & Qt::AlignHCenter) ? (w - pw) / 2 : 0.0;
    const qreal top = (va & Qt::AlignBottom) ? h - ch : (va & Qt::AlignVCenter) ? (h - ch) / 2 : 0.0;
    const QRectF painted(left, top, pw, ch);
    const QRectF inFrame = item->mapRectToItem(frame, painted);
    // A window's root item that was never laid out has no size: the window's is the place.
    const qreal frameWidth = frame->width() > 0 || frame->window() == nullptr ? frame->width() : frame->window()->width();
    if (inFrame.left() < -1.0 || inFrame.right() > frameWidth + 1.0)
      faults->append(name + QStringLiteral(" runs out of its view (%1..%2 of %3 px)")
                                .arg(inFrame.left()).arg(inFrame.right()).arg(frameWidth));
    else if (frame != root && wraps && (inFrame.left() < kMargin || inFrame.right() > frameWidth - kMargin))
      faults->append(name + QStringLiteral(" touches the side of its pop-up (%1..%2 of %3 px)")
                                .arg(inFrame.left()).arg(inFrame.right()).arg(frameWidth));
    if (popupHeights_ && frame != root && frame->height() > 0 && (inFrame.top() < -1.0 || inFrame.bottom() > frame->height() + 1.0)) {
      bool scrolled = false;
      for (QQuickItem* p = item->parentItem(); p != nullptr && p != frame; p = p->parentItem()) scrolled = scrolled || p->clip();
      if (!scrolled)
        faults->append(name + QStringLiteral(" runs out of its pop-up's height (%1..%2 of %3 px)")
                                  .arg(inFrame.top()).arg(inFrame.bottom()).arg(frame->height()));
    }
    // A clipping parent cuts what lies across its side; what lies wholly outside is scrolled away.
    for (QQuickItem* p = item->parentItem(); p != nullptr && p != frame; p = p->parentItem()) {
      if (!p->clip()) continue;
      const QRectF r = item->mapRectToItem(p, painted);
      const bool across = r.right() > 0 && r.left() < p->width() && r.bottom() > 0 && r.top() < p->height();
      if (across && (r.left() < -1.0 || r.right() > p->width() + 1.0))
        faults->append(name + QStringLiteral(" is cut by a clipping parent %1 px wide at %2..%3")
                                  .arg(p->width()).arg(r.left()).arg(r.right()));
      else if (verticalCuts_ && across && (r.top() < -1.0 || r.bottom() > p->height() + 1.0))
        faults->append(name + QStringLiteral(" is cut by a clipping parent %1 px high at %2..%3")
                                  .arg(p->height()).arg(r.top()).arg(r.bottom()));
    }
    const QString before = shownAs->value(shown);
    if (!before.isNull() && before != text)
      faults->append(name + QStringLiteral(" reads alike with \"%1\" as \"%2\"").arg(before, shown));
    else
      shownAs->insert(shown, text);
  }

  // A user's name that shows cut, by the text item's elision or by the view, reads unlike every
  // other name and text shown.
  void checkName(QQuickItem* item, const QString& text, const QVariant& wholeName, const QString& where,
                 QStringList* faults, QHash<QString, QString>* shownAs) const {
    const QString whole = wholeName.isValid() ? wholeName.toString() : text;
    const bool truncated = item->property("truncated").toBool();
    if (whole.trimmed().isEmpty() || (!truncated && whole == text)) return;
    ++seen_;
    if (whole != text) {
      const QString fits = roomFor(item, whole);
      if (!fits.isEmpty())
        faults->append(where + QStringLiteral(": \"%1\" is cut to \"%2\" though %3").arg(whole, text, fits));
    }
    QString shown = text;
    if (truncated) {
      const qreal room = item->width() - item->property("leftPadding").toReal() - item->property("rightPadding").toReal();
      const auto mode = static_cast<Qt::TextElideMode>(item->property("elide").toInt());
      shown = QFontMetricsF(item->property("font").value<QFont>()).elidedText(text, mode, room);
    }
    const QString before = shownAs->value(shown);
    if (!before.isNull() && before != whole)
      faults->append(where + QStringLiteral(": \"%1\" reads alike with \"%2\" as \"%3\"").arg(whole, before, shown));
    else
      shownAs->insert(shown, whole);
  }

  // Where a name that its view cut would have read whole, in words; empty when it had no room.
  // Its own place (less its padding) may hold it; or free room beside it, or beside the control
  // it is the text of; or the line of a row or grid it stands in: the whole texts of that line's
  // cells, side by side, fit the width the row or grid is given (its parent's, less the margin it
  // keeps on its left on both sides).
  static QString roomFor(QQuickItem* item, const QString& whole) {
    const QFontMetricsF fm(item->property("font").value<QFont>());
    const qreal need = fm.horizontalAdvance(whole);
    const qreal own = item->width() - item->property("leftPadding").toReal() - item->property("rightPadding").toReal();
    if (need <= own - 1.0) return QStringLiteral("it fits its %1 px").arg(own);
    // Room left free beside it, or beside the control it is the text of (a combo box's): what
    // lies to the right of it in its parent, up to the parent's side. A background or a mouse
    // area spread over the whole parent takes none.
    const qreal extra = need - own + 1.0;
    QQuickItem* beside = item;
    for (int level = 0; level < 2 && beside->parentItem() != nullptr; ++level, beside = beside->parentItem()) {
      QQuickItem* p = beside->parentItem();
      qreal right = beside->x() + beside->width();
      for (QQuickItem* c : p->childItems()) {
        if (c == beside || !c->isVisible() || c->width() <= 0) continue;
        if (c->x() <= 0.5 && c->width() >= p->width() - 0.5) continue;
        if (c->y() >= beside->y() + beside->height() || c->y() + c->height() <= beside->y()) continue;
        right = std::max(right, c->x() + c->width());
      }
      if (extra <= p->width() - right)
        return QStringLiteral("%1 px lie free beside it").arg(p->width() - right);
    }
    QQuickItem* line = item->parentItem();
    if (line == nullptr || line->parentItem() == nullptr ||
        !(line->inherits("QQuickGrid") || line->inherits("QQuickRow")))
      return QString();
    qreal sum = 0;
    int cells = 0;
    for (QQuickItem* c : line->childItems()) {
      if (!c->isVisible() || std::abs(c->y() - item->y()) > 1.0) continue;
      const QVariant w = c->property("xwhole");
      const QFontMetricsF cm(c->property("font").value<QFont>());
      sum += w.isValid() ? cm.horizontalAdvance(w.toString()) + 2.0 : c->implicitWidth();
      ++cells;
    }
    sum += line->property("spacing").toReal() * std::max(0, cells - 1);
    const qreal given = line->parentItem()->width() - 2.0 * line->x();
    if (sum <= given) return QStringLiteral("its line of %1 texts takes %2 of %3 px").arg(cells).arg(sum).arg(given);
    return QString();
  }

  // The first line end that falls inside a word, as "end|start", laid out as Qt Quick's Text
  // lays it out (its wrap modes are those of QTextOption); empty when every line ends where a
  // line may end (between words, after a hyphen, between ideographs) or inside a path.
  static QString brokenWord(const QString& shownText, const QFont& font, qreal width, int wrapMode) {
    // A Text shows a newline of its plain text as a line separator: a line of its own, no break.
    QString text = shownText;
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(static_cast<QTextOption::WrapMode>(wrapMode));
    layout.setTextOption(option);
    layout.beginLayout();
    QList<int> ends;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(width);
      ends.append(line.textStart() + line.textLength());
    }
    layout.endLayout();
    QTextBoundaryFinder lines(QTextBoundaryFinder::Line, text);
    for (int end : ends) {
      if (end <= 0 || end >= text.size() || text[end - 1] == QChar::LineSeparator) continue;
      lines.setPosition(end);
      if (lines.isAtBoundary()) continue;
      // The token the line end falls in: a path breaks anywhere.
      int a = end, b = end;
      while (a > 0 && !text[a - 1].isSpace()) --a;
      while (b < text.size() && !text[b].isSpace()) ++b;
      if (text.mid(a, b - a).contains(QLatin1Char('/'))) continue;
      return text.mid(a, end - a) + QLatin1Char('|') + text.mid(end, b - end);
    }
    return QString();
  }

  QSet<QString> words_;
  QStringList parts_;
  mutable int seen_ = 0;
  bool verticalCuts_ = false;
  bool popupHeights_ = false;
  bool wholeValues_ = false;
};

}  // namespace ostrel::test
