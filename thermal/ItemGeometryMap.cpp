#include "ItemGeometryMap.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSaveFile>
#include <QTimer>
#include <cmath>

namespace {

constexpr int kPeriodMs = 200;
constexpr const char* kVariable = "OSTREL_E2E_GEOMETRY";

// An unnamed item whose QObject parent is no item (a popup's box: the popup) takes that one's name.
QString nameOf(const QQuickItem* item) {
  if (!item->objectName().isEmpty()) return item->objectName();
  const QObject* owner = item->parent();
  if (owner != nullptr && qobject_cast<const QQuickItem*>(owner) == nullptr) return owner->objectName();
  return {};
}

void collect(const QQuickItem* item, const QPoint& origin, int window, QStringList* path,
             QJsonObject* items) {
  if (!item->isVisible() || item->opacity() <= 0.0) return;
  const QString name = nameOf(item);
  if (!name.isEmpty()) {
    // The item's own rectangle: a text field's bounding rectangle is that of its text only, and
    // an empty one's next to nothing.
    const QRectF r = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    QJsonObject entry{{"x", origin.x() + int(std::lround(r.x()))},
                      {"y", origin.y() + int(std::lround(r.y()))},
                      {"w", int(std::lround(r.width()))},
                      {"h", int(std::lround(r.height()))},
                      {"window", window},
                      {"path", QJsonArray::fromStringList(*path)}};
    QJsonArray list = items->value(name).toArray();
    list.append(entry);
    items->insert(name, list);
    path->append(name);
  }
  for (const QQuickItem* child : item->childItems()) collect(child, origin, window, path, items);
  if (!name.isEmpty()) path->removeLast();
}

void writeMap(const QString& file, qint64 seq) {
  QJsonArray windows;
  QJsonObject items;
  for (QWindow* w : QGuiApplication::topLevelWindows()) {
    auto* quick = qobject_cast<QQuickWindow*>(w);
    if (quick == nullptr || !quick->isVisible()) continue;
    const QPoint origin = quick->mapToGlobal(QPoint(0, 0));
    windows.append(QJsonObject{{"title", quick->title()},
                               {"objectName", quick->objectName()},
                               {"x", origin.x()},
                               {"y", origin.y()},
                               {"w", quick->width()},
                               {"h", quick->height()}});
    QStringList path;
    collect(quick->contentItem(), origin, int(windows.size()) - 1, &path, &items);
  }
  QSaveFile out(file);
  if (!out.open(QIODevice::WriteOnly)) return;
  out.write(QJsonDocument(QJsonObject{{"seq", seq}, {"windows", windows}, {"items", items}})
                .toJson(QJsonDocument::Compact));
  out.commit();
}

}  // namespace

void installItemGeometryMap() {
  const QString file = qEnvironmentVariable(kVariable);
  if (file.isEmpty() || QCoreApplication::instance() == nullptr) return;
  // Written every period, changed or not: a reader takes a rectangle once two writes agree, which
  // keeps it from clicking a popup still moving in.
  auto* timer = new QTimer(QCoreApplication::instance());
  QObject::connect(timer, &QTimer::timeout, timer,
                   [file, seq = qint64(1)]() mutable { writeMap(file, ++seq); });
  timer->start(kPeriodMs);
  writeMap(file, 1);
}
