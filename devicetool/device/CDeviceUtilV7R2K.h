// The detector utility of the V7R2K cameras: logs in, reads the QM detector register set into a
// block of text and trims the detector's bias voltage offset. GUI thread, synchronous calls.
#pragma once

#include <QObject>
#include <QString>

#include "OstrelSDK.h"

class CDeviceUtilV7R2K : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString deviceId READ deviceId NOTIFY deviceIdChanged)
  // The address of the camera logged in to (the one a late answer comes from).
  Q_PROPERTY(QString deviceIp READ deviceIp NOTIFY deviceIpChanged)
  Q_PROPERTY(QString fpaInfo READ fpaInfo NOTIFY fpaInfoChanged)
  Q_PROPERTY(double volOffset READ volOffset WRITE setVolOffset NOTIFY volOffsetChanged)
  // The offsets the command takes, in volts with kVolOffsetDecimals decimals: the input's limits.
  Q_PROPERTY(double volOffsetMin READ volOffsetMin CONSTANT)
  Q_PROPERTY(double volOffsetMax READ volOffsetMax CONSTANT)
  Q_PROPERTY(int volOffsetDecimals READ volOffsetDecimals CONSTANT)
  // An offset sent by startVolOffset, or a read of startReadBack, whose answer has not come yet.
  Q_PROPERTY(bool waiting READ waiting NOTIFY waitingChanged)

 public:
  explicit CDeviceUtilV7R2K(QObject* parent = nullptr);
  ~CDeviceUtilV7R2K() override;

  QString deviceId() const { return deviceId_; }
  QString deviceIp() const { return deviceIp_; }
  QString fpaInfo() const { return fpaInfo_; }
  double volOffset() const { return volOffset_; }
  static constexpr int kVolOffsetDecimals = 3;
  static double volOffsetMin();
  static double volOffsetMax();
  static int volOffsetDecimals() { return kVolOffsetDecimals; }
  void setVolOffset(double v);

  // Logs in to `ip` and reads the register set. The result (0 or more) keeps the login; -2 for a
  // camera whose software id lacks "QPX", or the camera link's code, log out again; -7 while a
  // Set waits for its answer.
  Q_INVOKABLE int init(const QString& ip);
  Q_INVOKABLE void free();
  // Sends `volOffset` as the detector's voltage offset. -7 without login; -8 for a value that is
  // not a finite number or whose count does not fit the register (nothing is sent); else the
  // command's result. While `volOffset` is still the value read, the count read goes back as it
  // came. After a sent offset the register set is read again, so `fpaInfo` shows what the camera
  // holds (a failed read leaves the text and is logged).
  Q_INVOKABLE int applyVolOffset();

  // applyVolOffset without holding the GUI thread: the command and the read after it run on the
  // thread pool, and volOffsetDone(result) tells the end on the GUI thread (`waiting` meanwhile).
  // Returns 0 when started; -7 without login or while a Set waits, -8 as applyVolOffset (then no
  // volOffsetDone follows). volOffsetDone carries the volts sent.
  Q_INVOKABLE int startVolOffset();
  // Reads the register set again on the thread pool (after a Set that got no answer, what the
  // camera holds is known only so): `fpaInfo` and `volOffset` become what it holds, and
  // readBackDone(result) tells the end on the GUI thread. 0 when started; -7 without login or
  // while a Set or read waits (then no readBackDone follows).
  Q_INVOKABLE int startReadBack();
  bool waiting() const { return waiting_; }

  // The register text of a record.
  static QString registerText(const FPAInfoQMRecord& record);

 signals:
  void deviceIdChanged();
  void deviceIpChanged();
  void fpaInfoChanged();
  void volOffsetChanged();
  void waitingChanged();
  void volOffsetDone(int result, double volts);
  void readBackDone(int result);

 private:
  // Takes a register set read from the camera: the text, and the count read.
  void takeRecord(const FPAInfoQMRecord& record);
  // The command of the offset to send; false (logged) when its count does not fit.
  bool offsetRequest(ControlInfoX* x);
  // Sends the command and reads the register set again (any thread); `read` is the read's result.
  static int sendAndRead(int loginId, ControlInfoX x, FPAInfoQMRecord* rec, int* read);
  // The end of a sent offset on the GUI thread: the register text and the offset shown become
  // what the camera holds.
  int takeSent(int r, int read, const FPAInfoQMRecord& rec, int countSent);
  // A read of the register set taken: text and offset as the camera holds them.
  void takeRead(const FPAInfoQMRecord& rec);
  // The end of a wait on the GUI thread: `waiting` false, and the login given back when the view
  // closed meanwhile.
  void endWait();

  int loginId_ = -1;
  LoginInfo login_{};
  CameraBasicInfoRecord camera_{};
  FPAInfoQMRecord fpa_{};
  QString deviceId_, deviceIp_, fpaInfo_;
  double volOffset_ = 0;
  // The offset as read (count and the volts shown for it); no count while nothing was read.
  int readCount_ = 0;
  double readVolts_ = 0;
  bool haveRead_ = false;
  bool waiting_ = false;
  bool freeAfterWait_ = false;  // the view closed while a Set waited: log out at its end
};
