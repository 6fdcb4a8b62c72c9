// What the device tool's view tests share: the warnings the views print while they run, the
// views' objects found by name, and the editors and table cells compared with the field tables
// they show.
#pragma once

#include <gtest/gtest.h>

#include <QMap>
#include <QObject>
#include <QQuickItem>
#include <QSet>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtGlobal>

namespace devicetest {

// Collects every warning (and worse) Qt reports while it lives, and passes each on.
class WarningCollector {
 public:
  WarningCollector() : previous_(qInstallMessageHandler(&WarningCollector::collect)) { current() = this; }
  ~WarningCollector() { stop(); }
  void stop() {
    if (current() != this) return;
    qInstallMessageHandler(previous_);
    current() = nullptr;
  }
  // The warnings about a view file, less those of icons the test build does not carry.
  QStringList qmlWarnings() const {
    QStringList out;
    for (const QString& w : warnings_)
      if (w.contains(QStringLiteral(".qml")) && !w.contains(QStringLiteral("qrc:/Icons/"))) out << w;
    return out;
  }

 private:
  static WarningCollector*& current() {
    static WarningCollector* c = nullptr;
    return c;
  }
  static void collect(QtMsgType type, const QMessageLogContext& ctx, const QString& msg) {
    WarningCollector* c = current();
    if (!c) return;
    if (type != QtDebugMsg && type != QtInfoMsg) c->warnings_ << msg;
    if (c->previous_) c->previous_(type, ctx, msg);
  }
  QtMessageHandler previous_;
  QStringList warnings_;
};

inline QObject* child(QObject* root, const char* name) {
  QObject* o = root->findChild<QObject*>(QString::fromLatin1(name));
  EXPECT_NE(o, nullptr) << name;
  return o;
}

// Visits `root`, its QObject children and visual children (a Repeater's or a list's delegates are
// visual children only), breadth first, until `visit` returns true.
template <typename Visit>
inline void walkTree(QObject* root, Visit visit) {
  QList<QObject*> next{root};
  QSet<QObject*> seen{root};
  while (!next.isEmpty()) {
    QObject* o = next.takeFirst();
    if (visit(o)) return;
    QList<QObject*> kids = o->children();
    if (auto* item = qobject_cast<QQuickItem*>(o))
      for (QQuickItem* c : item->childItems()) kids << c;
    for (QObject* c : kids)
      if (!seen.contains(c)) {
        seen.insert(c);
        next << c;
      }
  }
}

// The first object named `name` under `root` (see walkTree).
inline QObject* findInTree(QObject* root, const QString& name) {
  QObject* found = nullptr;
  walkTree(root, [&](QObject* o) {
    if (o != root && o->objectName() == name) found = o;
    return found != nullptr;
  });
  return found;
}

// The Kiv control an editor is (the QML type it is or derives from): "XInputInt" and so on.
inline QString controlOf(const QObject* editor) {
  for (const QMetaObject* mo = editor->metaObject(); mo; mo = mo->superClass()) {
    const QString name = QString::fromLatin1(mo->className()).section(QLatin1Char('_'), 0, 0);
    if (name.startsWith(QLatin1String("XInput"))) return name;
  }
  return QString();
}

// Where the editors under `view` and the field table of `model` (its fieldInfos) disagree:
// control, read-only flag, range, decimals, text length. The editor of a field is the object named
// `prefix` + the property, or, when `names` is given, only the fields it lists, each by the name
// it gives. A field shown nowhere is left out; `shown` counts the others.
inline QStringList viewDisagreements(QObject* view, QObject* model, int* shown, const QString& prefix = QString(),
                                     const QMap<QString, QString>& names = {}) {
  QStringList out;
  QVariantList infos;
  if (!QMetaObject::invokeMethod(model, "fieldInfos", Q_RETURN_ARG(QVariantList, infos)))
    return {QStringLiteral("%1: no fieldInfos").arg(QString::fromLatin1(model->metaObject()->className()))};
  for (const QVariant& v : infos) {
    const QVariantMap info = v.toMap();
    const QString name = info.value(QStringLiteral("property")).toString();
    if (!names.isEmpty() && !names.contains(name)) continue;
    const QObject* editor = findInTree(view, names.isEmpty() ? prefix + name : names.value(name));
    if (!editor) continue;
    ++*shown;
    const QString kind = info.value(QStringLiteral("kind")).toString(), control = controlOf(editor);
    const auto differs = [&](const char* what, const QVariant& shownValue, const QVariant& table) {
      out << QStringLiteral("%1.%2 %3: view %4, table %5")
                 .arg(view->objectName(), name, QLatin1String(what), shownValue.toString(), table.toString());
    };
    static const QMap<QString, QStringList> controls = {
        {QStringLiteral("int"), {QStringLiteral("XInputInt"), QStringLiteral("XInputFloatSlider")}},
        {QStringLiteral("float"), {QStringLiteral("XInputFloat")}},
        {QStringLiteral("text"), {QStringLiteral("XInputString")}},
        {QStringLiteral("address"), {QStringLiteral("XInputString")}},
        {QStringLiteral("mac"), {QStringLiteral("XInputString")}},
        {QStringLiteral("enum"), {QStringLiteral("XInputEnum")}},
        {QStringLiteral("bool"), {QStringLiteral("XInputBool")}},
        {QStringLiteral("color"), {QStringLiteral("XInputColor")}}};
    if (!controls.value(kind).contains(control)) differs("control", control, kind);
    const bool readOnly = info.value(QStringLiteral("readOnly")).toBool();
    if (editor->property("xreadonly").toBool() != readOnly) differs("read-only", editor->property("xreadonly"), readOnly);
    if (readOnly) continue;  // no typing: no limits to keep
    const QVariant lo = info.value(QStringLiteral("min")), hi = info.value(QStringLiteral("max"));
    const QVariant places = info.value(QStringLiteral("decimals"));
    if (control == QLatin1String("XInputFloatSlider")) {
      if (editor->property("xmin").toDouble() != lo.toDouble()) differs("min", editor->property("xmin"), lo);
      if (editor->property("xmax").toDouble() != hi.toDouble()) differs("max", editor->property("xmax"), hi);
      if (editor->property("xformat") != places) differs("decimals", editor->property("xformat"), places);
    } else if (kind == QLatin1String("int") || kind == QLatin1String("float")) {
      if (editor->property("xrule_rangeType").toInt() != 3) differs("range rule", editor->property("xrule_rangeType"), 3);
      // The editor keeps its limits in its own type (a float's in single precision at most).
      if (float(editor->property("xrule_rangeMin").toDouble()) != float(lo.toDouble()))
        differs("min", editor->property("xrule_rangeMin"), lo);
      if (float(editor->property("xrule_rangeMax").toDouble()) != float(hi.toDouble()))
        differs("max", editor->property("xrule_rangeMax"), hi);
      if (kind == QLatin1String("float") && editor->property("xformat") != places)
        differs("decimals", editor->property("xformat"), places);
      const bool minOpen = info.value(QStringLiteral("minOpen")).toBool();
      if (kind == QLatin1String("float") && editor->property("xrule_minOpen").toBool() != minOpen)
        differs("open min", editor->property("xrule_minOpen"), minOpen);
    } else if (kind == QLatin1String("text")) {
      const QVariant bytes = info.value(QStringLiteral("maxBytes"));
      if (editor->property("xrule_maxBytes") != bytes) differs("bytes", editor->property("xrule_maxBytes"), bytes);
    }
  }
  return out;
}

// Where the table cells under `view` (a cell: an `xtarget` row and the `xprop` it shows; list
// delegates are visual children only) and their rows' field tables (the row's fieldInfo of the
// property) disagree: range, decimals, whole numbers. `cells` counts the cells compared.
inline QStringList cellDisagreements(QObject* view, int* cells) {
  QStringList out;
  walkTree(view, [&](QObject* o) {
    const QString prop = o->property("xprop").toString();
    QObject* row = o->property("xtarget").value<QObject*>();
    if (!o->property("xcellValid").isValid() || prop.isEmpty() || row == nullptr) return false;
    ++*cells;
    QVariantMap info;
    QMetaObject::invokeMethod(row, "fieldInfo", Q_RETURN_ARG(QVariantMap, info), Q_ARG(QString, prop));
    const auto differs = [&](const char* what, const QVariant& shownValue, const QVariant& table) {
      out << QStringLiteral("%1 cell %2 %3: view %4, table %5")
                 .arg(view->objectName(), prop, QLatin1String(what), shownValue.toString(), table.toString());
    };
    if (info.isEmpty()) {
      differs("field", prop, QString());
      return false;
    }
    if (o->property("xmin").toDouble() != info.value(QStringLiteral("min")).toDouble())
      differs("min", o->property("xmin"), info.value(QStringLiteral("min")));
    if (o->property("xmax").toDouble() != info.value(QStringLiteral("max")).toDouble())
      differs("max", o->property("xmax"), info.value(QStringLiteral("max")));
    if (o->property("xformat").toInt() != info.value(QStringLiteral("decimals")).toInt())
      differs("decimals", o->property("xformat"), info.value(QStringLiteral("decimals")));
    const bool whole = info.value(QStringLiteral("kind")).toString() == QLatin1String("int");
    if (o->property("xintegral").toBool() != whole) differs("whole numbers", o->property("xintegral"), whole);
    return false;
  });
  return out;
}

}  // namespace devicetest
