#include "ItemGeometryMap.h"

#include <QGuiApplication>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSaveFile>
#include <QTimer>
#include <cmath>
#include <vector>

namespace {

constexpr int kPeriodMs = 200;
constexpr const char* kVariable = "OSTREL_E2E_GEOMETRY";

// One named item as a frame shows it, in its window's (scene) pixels.
struct Shown {
  QString name;
  QRect rect;
  QStringList path;
};
using Frame = std::vector<Shown>;

// The toolkit draws its file and folder dialogs itself and names none of their buttons: the accept
// button of such a dialog's button box is "fileDialogAccept" or "folderDialogAccept".
QString dialogAcceptName(const QQuickItem* button) {
  if (!button->inherits("QQuickAbstractButton")) return {};
  QQuickItem* box = button->parentItem();
  for (int up = 0; box != nullptr && up < 4 && !box->inherits("QQuickDialogButtonBox"); ++up)
    box = box->parentItem();
  if (box == nullptr || !box->inherits("QQuickDialogButtonBox")) return {};
  // The dialog is the popup whose box holds the button box.
  const QObject* dialog = nullptr;
  for (const QQuickItem* up = box; up != nullptr && dialog == nullptr; up = up->parentItem())
    if (up->parent() != nullptr && qobject_cast<const QQuickItem*>(up->parent()) == nullptr) dialog = up->parent();
  const char* name = nullptr;
  if (dialog != nullptr && dialog->inherits("QQuickFileDialogImpl")) name = "fileDialogAccept";
  if (dialog != nullptr && dialog->inherits("QQuickFolderDialogImpl")) name = "folderDialogAccept";
  if (name == nullptr) return {};
  // The accept button is the box's Open button (QPlatformDialogHelper::Open), which the dialog
  // relabels; the call runs here, while the GUI thread waits for the scene's synchronisation.
  const int open = 0x00002000;
  QObject* accept = nullptr;
  if (!QMetaObject::invokeMethod(box, "standardButton", Qt::DirectConnection,
                                 QGenericReturnArgument("QQuickAbstractButton*", &accept),
                                 QGenericArgument("QPlatformDialogHelper::StandardButton", &open)))
    return {};
  return accept == button ? QString::fromLatin1(name) : QString();
}

// An unnamed item whose QObject parent is no item (a popup's box: the popup) takes that one's name.
QString nameOf(const QQuickItem* item) {
  if (!item->objectName().isEmpty()) return item->objectName();
  const QObject* owner = item->parent();
  if (owner != nullptr && qobject_cast<const QQuickItem*>(owner) == nullptr) return owner->objectName();
  return dialogAcceptName(item);
}

void collect(const QQuickItem* item, QStringList* path, Frame* frame) {
  if (!item->isVisible() || item->opacity() <= 0.0) return;
  const QString name = nameOf(item);
  if (!name.isEmpty()) {
    // The item's own rectangle: a text field's bounding rectangle is that of its text only, and
    // an empty one's next to nothing.
    const QRectF r = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    frame->push_back({name,
                      QRect(int(std::lround(r.x())), int(std::lround(r.y())), int(std::lround(r.width())),
                            int(std::lround(r.height()))),
                      *path});
    path->append(name);
  }
  for (const QQuickItem* child : item->childItems()) collect(child, path, frame);
  if (!name.isEmpty()) path->removeLast();
}

// Keeps, per window, the items of the frame last put on the screen: they are read while the scene
// is synchronised for a frame (the GUI thread waits then, whichever thread renders) and become the
// window's map once that frame is swapped, so the map never runs ahead of the screen. The file is
// written after each swap, and every window draws a frame five times a second, changed or not: a
// reader takes a rectangle once two writes agree, which keeps it from clicking a popup still moving
// in, and a write is never a repeat of an older frame while the scene holds changes not yet drawn.
class GeometryMap : public QObject {
 public:
  explicit GeometryMap(const QString& file) : QObject(QCoreApplication::instance()), file_(file) {
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this] {
      track();
      for (QQuickWindow* w : std::as_const(order_))
        if (w->isVisible()) w->update();
    });
    timer->start(kPeriodMs);
    track();
  }

 private:
  struct Window {
    QPointer<QQuickWindow> window;
    Frame synced;  // render side: the frame being drawn
    Frame shown;   // the frame on the screen (guarded by mutex_)
    bool hasFrame = false;
  };

  // Follows every Qt Quick window; one that is already on the screen draws a frame at once so its
  // map does not wait for its next change.
  void track() {
    for (QWindow* w : QGuiApplication::topLevelWindows()) {
      auto* quick = qobject_cast<QQuickWindow*>(w);
      if (quick == nullptr || windows_.contains(quick)) continue;
      auto* state = new Window{quick, {}, {}, false};
      windows_.insert(quick, state);
      order_.append(quick);
      connect(
          quick, &QQuickWindow::afterSynchronizing, this,
          [state] {
            state->synced.clear();
            QStringList path;
            if (state->window) collect(state->window->contentItem(), &path, &state->synced);
          },
          Qt::DirectConnection);
      connect(
          quick, &QQuickWindow::frameSwapped, this,
          [this, state] {
            {
              QMutexLocker lock(&mutex_);
              state->shown = state->synced;
              state->hasFrame = true;
            }
            QMetaObject::invokeMethod(this, [this] { write(); }, Qt::QueuedConnection);
          },
          Qt::DirectConnection);
      connect(quick, &QObject::destroyed, this, [this, quick] {
        QMutexLocker lock(&mutex_);
        delete windows_.take(quick);
        order_.removeAll(quick);
      });
      quick->update();
    }
  }

  void write() {
    QJsonArray windows;
    QJsonObject items;
    QMutexLocker lock(&mutex_);
    for (QQuickWindow* key : order_) {
      Window* state = windows_.value(key);
      QQuickWindow* quick = state->window.data();
      if (quick == nullptr || !quick->isVisible() || !state->hasFrame) continue;
      const QPoint origin = quick->mapToGlobal(QPoint(0, 0));
      const int index = int(windows.size());
      windows.append(QJsonObject{{"title", quick->title()},
                                 {"objectName", quick->objectName()},
                                 {"x", origin.x()},
                                 {"y", origin.y()},
                                 {"w", quick->width()},
                                 {"h", quick->height()}});
      for (const Shown& s : state->shown) {
        QJsonArray list = items.value(s.name).toArray();
        list.append(QJsonObject{{"x", origin.x() + s.rect.x()},
                                {"y", origin.y() + s.rect.y()},
                                {"w", s.rect.width()},
                                {"h", s.rect.height()},
                                {"window", index},
                                {"path", QJsonArray::fromStringList(s.path)}});
        items.insert(s.name, list);
      }
    }
    lock.unlock();
    QSaveFile out(file_);
    if (!out.open(QIODevice::WriteOnly)) return;
    out.write(QJsonDocument(QJsonObject{{"seq", ++seq_}, {"windows", windows}, {"items", items}})
                  .toJson(QJsonDocument::Compact));
    out.commit();
  }

  const QString file_;
  qint64 seq_ = 0;
  QMutex mutex_;
  QHash<QQuickWindow*, Window*> windows_;
  QList<QQuickWindow*> order_;  // in the order the windows were first seen
};

}  // namespace

void installItemGeometryMap() {
  const QString file = qEnvironmentVariable(kVariable);
  if (file.isEmpty() || QCoreApplication::instance() == nullptr) return;
  new GeometryMap(file);
}
