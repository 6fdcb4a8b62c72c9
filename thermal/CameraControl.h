// A live camera's lens, filter-wheel, light and pan-tilt controls as both programs' camera pad uses
// them: the commands, the positions the camera answers with, the 255 presets, and the pan-tilt
// speed and light level the pad offers. The device tool's live device and the workstation's
// pan-tilt module each hold one and give it only how to reach their camera (Link).
//
// A command never waits on the GUI thread: it is started on the program's worker and its method
// returns at once (0 sent, -8 an argument outside argumentRange, -7 while a command runs or the
// program cannot send); the program reports the end with finish(), which updates the positions a
// reply carries and emits `done` with the SDK's result. A number outside its command's range is
// refused with one log line and nothing is sent (never wrapped into a byte nor clamped).
#pragma once

#include <QList>
#include <QObject>
#include <QSize>
#include <QVariantMap>
#include <functional>

#include "CPtzPreset.h"
#include "ControlCommands.h"

class CameraControl : public QObject {
  Q_OBJECT
  // A command was sent and its answer has not arrived yet.
  Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
  Q_PROPERTY(int ptzPan READ ptzPan NOTIFY ptzPanChanged)
  Q_PROPERTY(int ptzTilt READ ptzTilt NOTIFY ptzTiltChanged)
  Q_PROPERTY(int xfCur READ xfCur NOTIFY xfCurChanged)
  Q_PROPERTY(int filterCur READ filterCur NOTIFY filterCurChanged)
  Q_PROPERTY(int ptzSpeed READ ptzSpeed WRITE setPtzSpeed NOTIFY ptzSpeedChanged)
  Q_PROPERTY(int ptzLight READ ptzLight WRITE setPtzLight NOTIFY ptzLightChanged)
  Q_PROPERTY(QList<QObject*> ptzPresetList READ ptzPresetList CONSTANT)

 public:
  static constexpr int kPresetCount = 255;

  // One command's exchange with the camera, run on a worker with the camera's login: the SDK's
  // result. The record it fills lives until finish() has read it.
  using Exchange = std::function<int(int login)>;
  struct Link {
    // Starts the exchange on a worker and returns 0, or refuses with a negative code (-7 while
    // the program cannot send) and starts nothing. Once the exchange ended the program calls
    // finish() on the GUI thread with its result, later than this call.
    std::function<int(Exchange)> post;
    // The size of the picture the camera sends (the default autofocus region's frame).
    std::function<QSize()> frameSize;
  };

  explicit CameraControl(Link link, QObject* parent = nullptr);

  bool busy() const { return busy_; }
  int ptzPan() const { return ptzPan_; }
  int ptzTilt() const { return ptzTilt_; }
  int xfCur() const { return xfCur_; }
  int filterCur() const { return filterCur_; }
  int ptzSpeed() const { return ptzSpeed_; }
  int ptzLight() const { return ptzLight_; }
  // A speed or level outside what its command takes is not kept.
  void setPtzSpeed(int v);
  void setPtzLight(int v);
  QList<QObject*> ptzPresetList() const;

  Q_INVOKABLE int ptzControl(int act, int arg);
  Q_INVOKABLE int ptzGetPTZ();
  Q_INVOKABLE int ptzSetPTZ(int pan, int tilt, int zoom);
  Q_INVOKABLE int focusMFDelta(int delta);
  Q_INVOKABLE int focusMFConti(int dir);
  // The region of `item` when it is a rectangle measurement item, else the middle half of the
  // frame.
  Q_INVOKABLE int focusAF(QObject* item);
  Q_INVOKABLE int focusXFRel(int step);
  Q_INVOKABLE int focusXFAbs(int position);
  // After a reset the wheel's position counts as 0.
  Q_INVOKABLE int filterReset(int timeMax);
  // -1 only reads the wheel's position.
  Q_INVOKABLE int filterGoto(int position);

  // The numbers the command method `method` takes as the argument the views type or slide (for
  // ptzControl, that of the sub-command `act`): {min, max}; empty for a method without such an
  // argument or a pan-tilt sub-command the views do not send.
  Q_INVOKABLE QVariantMap argumentRange(const QString& method, int act = -1) const;
  // Whether `value` is an argument the method takes (filterGoto also takes -1).
  static bool takes(const char* method, int act, int value);

 public slots:
  // The running command's exchange ended with `result` (GUI thread); ignored when none runs.
  void finish(int result);

 signals:
  void busyChanged();
  void ptzPanChanged();
  void ptzTiltChanged();
  void xfCurChanged();
  void filterCurChanged();
  void ptzSpeedChanged();
  void ptzLightChanged();
  // A command's answer arrived (the SDK's result; -1 for a reply of another type). The positions
  // it carried have changed before.
  void done(int result);

 private:
  using Reply = std::function<void(const ControlInfoX&)>;
  int send(const ControlInfo& record);
  int send(const ControlInfoX& record, Reply onReply = {});
  int start(Exchange exchange, std::function<void(int)> then);
  int refuse(const char* method, int value) const;
  void setInt(int* field, int v, void (CameraControl::*changed)());

  Link link_;
  mutable QList<QObject*> presets_;
  bool busy_ = false;
  std::function<void(int)> then_;
  int ptzPan_ = 0, ptzTilt_ = 0, xfCur_ = 0, filterCur_ = 0;
  int ptzSpeed_ = 50, ptzLight_ = 0;
};
