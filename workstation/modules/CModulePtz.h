// The pan-tilt and lens module: drives a live camera's pan-tilt head, lens focus and filter wheel
// through its camera control (CameraControl), whose commands run on the global thread pool while
// the GUI thread goes on; one command at a time.
//
// The camera's login is read when each command starts, so a camera that logged in again is
// reached under its new login, and a closed camera is refused with -7. A command's answer reaches
// the control on the GUI thread as the continuation of its task, only while the module lives.
#pragma once

#include <QFuture>
#include <QPointer>

#include "CameraControl.h"
#include "modules/CModule.h"

class CModuleInputIr;

class CModulePtz : public CModule {
  Q_OBJECT
  Q_PROPERTY(CModuleInputIr* ir READ ir NOTIFY irChanged)
  Q_PROPERTY(CameraControl* control READ control CONSTANT)

 public:
  explicit CModulePtz(QObject* parent = nullptr);
  // Waits for a running command's task (it still uses the camera's login), then detaches and
  // unbinds.
  ~CModulePtz() override;

  static int aliveCount();

  CModuleInputIr* ir() const;
  CameraControl* control() { return &control_; }
  // The SDK login the next command would use: -1 when unbound or the camera is not open.
  int currentHandle() const;

  // A chart-less module: attaching lists it in the frame only.
  int init(CInputBase* input, CFrame* frame) override;
  void detach() override;
  void saveModuleData() override;
  void loadModuleData() override;

  // Binds to a live camera module that has no pan-tilt module yet; ignored otherwise.
  Q_INVOKABLE void ir_create(QObject* module);
  Q_INVOKABLE void ir_delete(QObject* module = nullptr);

 signals:
  void irChanged();

 private:
  // Starts one exchange on the pool under the bound camera's login; -7 when no open camera is
  // bound.
  int post(CameraControl::Exchange exchange);
  QSize frameSize() const;
  void unbind();

  CameraControl control_;
  QPointer<CModuleInputIr> ir_;
  QFuture<int> running_;  // the last command's task
};
