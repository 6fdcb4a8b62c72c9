// Every device type the manager registers can be created from QML, and the calibration editors'
// views show a simulated camera's tables, take only numbers into their cells and send what the
// person typed; the bad-point view saves and loads its points.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlListReference>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTranslator>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include "CApp.h"
#include "CCustEditor.h"
#include "CDeviceManager.h"
#include "CaliPython.h"
#include "NetKit.h"
#include "OstrelSDK.h"
#include "ViewKit.h"
#include "WaitUntil.h"
#include "camsim/CameraSim.h"
#include "camsim/Wire.h"
#include "foundation_qt/StatusText.h"

namespace {

QStringList g_warnings;
QtMessageHandler g_previous = nullptr;

void collect(QtMsgType type, const QMessageLogContext& ctx, const QString& msg) {
  if (type != QtDebugMsg && type != QtInfoMsg) g_warnings << msg;
  if (g_previous) g_previous(type, ctx, msg);
}

const char kWrapper[] = R"(
import QtQuick
import QtQuick.Window
import Ostrel 1.0
import "Basic"
Window {
    id: top
    width: 1200; height: 800
    visible: true
    property var node: null
    property var msgs: []
    function notifyError(type, msg) { msgs.push(type + ":" + msg) }
    function selectedNode() { return node }
    Component.onCompleted: App.main = top
    // What the main window's own buttons do for the editors the chooser does not open.
    function openView(name) { return App.openView(name) !== null }
    function fileDialogOpen() { return App.fileDialog.visible }
    CaliChooser { objectName: "chooser" }
}
)";

// A view the shared cache made (under the window's content item) and opened.
QObject* openedView(QObject* top, const char* name) {
  QObject* view = top->findChild<QObject*>(QString::fromLatin1(name));
  EXPECT_NE(view, nullptr) << name << " was not made by the view cache";
  if (view != nullptr) {
    EXPECT_TRUE(view->property("opened").toBool()) << name << " is not open";
  }
  return view;
}

QObject* child(QObject* root, const QString& name) {
  QObject* o = root->findChild<QObject*>(name);
  EXPECT_NE(o, nullptr) << name.toStdString();
  return o;
}

void click(QObject* root, const char* button) {
  if (QObject* b = child(root, QString::fromLatin1(button))) QMetaObject::invokeMethod(b, "clicked");
}

// An item by name among the visual descendants (list delegates are no QObject children).
QObject* findItem(QObject* root, const QString& name) {
  if (root->objectName() == name) return root;
  QList<QObject*> next = root->children();
  if (auto* item = qobject_cast<QQuickItem*>(root))
    for (QQuickItem* c : item->childItems()) next << c;
  for (QObject* c : next)
    if (QObject* found = findItem(c, name)) return found;
  return nullptr;
}

// The text box of a table cell ("r<row>c<column>"), once the list made the row.
QObject* cellBox(QObject* table, int row, int col) {
  const QString name = QStringLiteral("r%1c%2").arg(row).arg(col);
  QObject* cell = nullptr;
  EXPECT_TRUE(devicetest::waitUntil([&] { return (cell = findItem(table, name)) != nullptr; }))
      << name.toStdString();
  return cell ? cell->findChild<QObject*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void typeInto(QObject* box, const QString& text) {
  box->setProperty("text", text);
  QMetaObject::invokeMethod(box, "editingFinished");
}

TEST(CaliViews, EveryTypeIsCreatableAndTheEditorsShowAndSendTheirTables) {
  if (qmlTypeId("Ostrel", 1, 0, "CApp") >= 0) GTEST_SKIP() << "the views need a process of their own (as ctest runs them)";
  // No translator (the tool would fall back on its built-in one): texts are checked by their ids,
  // and one check below installs English for itself.
  auto* app = new calorset::CApp(nullptr, nullptr);
  qmlRegisterSingletonInstance("Ostrel", 1, 0, "CApp", app);
  ASSERT_EQ(app->init(), 0);

  g_warnings.clear();
  g_previous = qInstallMessageHandler(collect);
  auto engine = std::make_unique<QQmlEngine>();
  engine->addImportPath(QStringLiteral(OSTREL_BUILD_QML_DIR));
  const char* const types[] = {"CDeviceNode", "CDeviceConfiger", "CCustPoint", "CCustFile", "CCustEditor",
                               "CComPoint", "CComEditor", "CWeiJuItem", "CWeiJuFile", "CWeiJuEditor",
                               "CFixDistItem", "CFixDistFile", "CFixDistEditor", "CDeviceUtilV7R2K",
                               "CDeviceManager", "CPtzPreset", "CDevice", "TempDataState", "CCameraBasicInfo",
                               "CFixInfo", "CCameraNetworkInfo", "CCameraTimeInfo", "CTvoutInfo",
                               "CCameraOSDInfo", "CSerialPortInfo", "CGpioInfo", "CFFCInfo", "CDestripInfo",
                               "CDenoiseInfo", "CCameraPluginInfo", "CGB28181Info"};
  for (const char* t : types) {
    QQmlComponent c(engine.get());
    c.setData(QByteArray("import Ostrel 1.0\n") + t + " {}\n", QUrl());
    std::unique_ptr<QObject> o(c.create());
    EXPECT_NE(o, nullptr) << t << ": " << c.errorString().toStdString();
  }

  const std::string addr = ostrel::test::loopbackAddress(44, 86);
  camsim::CameraSimOptions opt;
  opt.address = addr;
  // "QF": two custom ranges; "QPX": the detector the voltage utility serves.
  opt.identity.softwareId = "SW-QF-QPX-3";
  opt.tempStream = false;
  opt.snapshot = false;
  camsim::CameraSim sim(opt);
  ASSERT_EQ(sim.start(), 0);
  for (int b : {3, 4, 5, 7}) {
    const QByteArray s = caliPy(QStringLiteral("out.write(cb.seeds()[%1])").arg(b));
    sim.command().transfers().putBlock(b, std::vector<uint8_t>(s.begin(), s.end()));
  }
  CDeviceManager* dm = app->deviceManager();
  dm->node_create(QString::fromStdString(addr));
  ASSERT_EQ(dm->nodes().size(), 1);

  QQmlComponent component(engine.get());
  // Beside the program's own views in the resources, so that the views and the wrapper share
  // one App and the cache finds each view where the program does.
  ASSERT_TRUE(QFile::exists(QStringLiteral(":/Views/DeviceWeiJu.qml")));
  component.setData(kWrapper, QUrl(QStringLiteral("qrc:/Views/CaliViewsWrapper.qml")));
  std::unique_ptr<QObject> top(component.create());
  ASSERT_NE(top, nullptr) << component.errorString().toStdString();
  top->setProperty("node", QVariant::fromValue<QObject*>(dm->nodes()[0]));

  // The chooser logs the lens editor in and opens its view through the shared view cache.
  QObject* chooser = child(top.get(), QStringLiteral("chooser"));
  ASSERT_TRUE(chooser);
  // A view that cannot be loaded gives the editor's login back at once (the next login takes the
  // same slot again), since no view's closing would ever release it.
  const auto nextSlot = [&addr] {
    LoginInfo li{};
    std::strncpy(li.ip, addr.c_str(), sizeof li.ip - 1);
    CameraBasicInfoRecord rec{};
    const int id = Ostrel_Login(&li, &rec);
    if (id >= 0) Ostrel_Logout(id);
    return id;
  };
  const int freeSlot = nextSlot();
  ASSERT_GE(freeSlot, 0);
  QVariant refused;
  ASSERT_TRUE(QMetaObject::invokeMethod(chooser, "openEditor", Q_RETURN_ARG(QVariant, refused),
                                        Q_ARG(QVariant, QVariant::fromValue<QObject*>(dm->weijuEditor())),
                                        Q_ARG(QVariant, QStringLiteral("NoSuchView"))));
  EXPECT_EQ(refused.toInt(), -200);
  EXPECT_FALSE(dm->weijuEditor()->loggedIn());
  EXPECT_EQ(nextSlot(), freeSlot);
  EXPECT_EQ(top->findChild<QObject*>(QStringLiteral("deviceWeiJu")), nullptr);
  click(chooser, "btnDeviceWeiJu");
  ASSERT_TRUE(dm->weijuEditor()->loggedIn());
  QObject* weiju = openedView(top.get(), "deviceWeiJu");
  ASSERT_TRUE(weiju);
  // The dialog names the camera it writes to.
  EXPECT_EQ(weiju->property("xtitle").toString().toStdString(),
            "DeviceWeiJu: " + dm->nodes()[0]->deviceId().toStdString() + " (" + addr + ")");
  // Every editor and table cell of the four editors' views shows its field as the record's or
  // row's table describes it (checked as each view opens).
  QStringList disagreements;
  int shownFields = 0, shownCells = 0;
  disagreements << devicetest::viewDisagreements(
      weiju, dm->weijuEditor()->file(), &shownFields, QString(),
      {{"cali_mode", "inMode"}, {"len1_env_count", "inEnvCount"}, {"len1_shell0", "inShell0"},
       {"len1_shell1", "inShell1"}, {"len1_shell2", "inShell2"}, {"len1_shell3", "inShell3"},
       {"len1_bb_count", "inLen1Count"}, {"len2_bb_count", "inLen2Count"}});
  disagreements << devicetest::cellDisagreements(weiju, &shownCells);
  QObject* len1 = child(weiju, QStringLiteral("len1Table"));
  QObject* bb1 = cellBox(len1, 1, 0);
  ASSERT_NE(bb1, nullptr);
  EXPECT_EQ(bb1->property("text").toString(), QStringLiteral("30.0"));
  EXPECT_TRUE(bb1->property("enabled").toBool());
  EXPECT_FALSE(cellBox(len1, 3, 0)->property("enabled").toBool());  // row 4 of a count of 3
  // Text that is no number stays as typed and marks the cell; the row keeps its value.
  QQuickItem* bb1Cell = qobject_cast<QQuickItem*>(bb1)->parentItem();
  typeInto(bb1, QStringLiteral("abc"));
  EXPECT_EQ(bb1->property("text").toString(), QStringLiteral("abc"));
  EXPECT_FALSE(bb1Cell->property("xcellValid").toBool());
  // A number with more decimals than the cell takes is refused, and its tip says the rule.
  typeInto(bb1, QStringLiteral("50.75"));
  EXPECT_FALSE(bb1Cell->property("xcellValid").toBool());
  EXPECT_EQ(bb1Cell->property("xtip").toString(), bb1Cell->property("xrule").toString());
  EXPECT_TRUE(bb1Cell->property("xrule").toString().endsWith(QStringLiteral(" ValueDecimals 1")))
      << bb1Cell->property("xrule").toString().toStdString();
  typeInto(bb1, QStringLiteral("nan"));
  EXPECT_EQ(bb1->property("text").toString(), QStringLiteral("nan"));
  EXPECT_FLOAT_EQ(dm->weijuEditor()->file()->len1(1)->blackbody(), 30.0f);
  typeInto(bb1, QStringLiteral("40"));
  EXPECT_EQ(bb1->property("text").toString(), QStringLiteral("40.0"));
  EXPECT_TRUE(bb1Cell->property("xcellValid").toBool());
  click(weiju, "btnSet");
  ASSERT_TRUE(sim.command().transfers().waitFinished(sim.log().countType(78) + sim.log().countType(80), 20000));
  std::vector<uint8_t> block;
  ASSERT_TRUE(sim.command().transfers().block(5, &block));
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(block.data()), qsizetype(block.size())),
            caliPy(QStringLiteral("p = cb.without_row(cb.seed_weiju(), 1)\n"
                              "p['rows1'][1] = (40.0, *p['rows1'][1][1:]); out.write(cb.weiju(**p))")));
  // A value the camera holds as infinity in a row in use (row 3 of 3) is no value to send: Set
  // sends nothing. NaN in a row not in use (row 16) blocks nothing: once row 3 is mended, the one
  // upload that follows carries row 16 as the camera sent it.
  const QByteArray nanBlock = caliPy(QStringLiteral(
      "p = cb.seed_weiju(); p['rows1'][15] = (float('nan'), *p['rows1'][15][1:])\n"
      "p['rows1'][2] = (p['rows1'][2][0], float('inf'), *p['rows1'][2][2:]); out.write(cb.weiju(**p))"));
  sim.command().transfers().putBlock(5, std::vector<uint8_t>(nanBlock.begin(), nanBlock.end()));
  click(weiju, "btnGet");
  ASSERT_TRUE(std::isnan(dm->weijuEditor()->file()->len1(15)->blackbody()));
  CWeiJuItem* third = dm->weijuEditor()->file()->len1(2);
  ASSERT_TRUE(std::isinf(third->temp0()));
  const uint64_t uploads = sim.log().countType(80);
  click(weiju, "btnSet");
  third->setTemp0(45.0f);
  click(weiju, "btnSet");
  ASSERT_TRUE(sim.command().transfers().waitFinished(sim.log().countType(78) + sim.log().countType(80), 20000));
  EXPECT_EQ(sim.log().countType(80), uploads + 1);
  {
    std::vector<uint8_t> held;
    ASSERT_TRUE(sim.command().transfers().block(5, &held));
    // Row 16's blackbody in the first shell table (12-byte entries from byte 128): the camera's NaN.
    EXPECT_EQ(std::memcmp(held.data() + 128 + 12 * 15, nanBlock.constData() + 128 + 12 * 15, 4), 0);
    float t = 0;
    std::memcpy(&t, held.data() + 128 + 12 * 2 + 4, 4);
    EXPECT_EQ(t, 45.0f);
  }
  // A typed value beyond the table's range marks its cell and is not sent either.
  typeInto(bb1, QStringLiteral("-9999999"));
  EXPECT_FALSE(bb1->parent()->property("xcellValid").toBool());
  click(weiju, "btnSet");
  typeInto(bb1, QStringLiteral("40"));
  EXPECT_TRUE(bb1->parent()->property("xcellValid").toBool());
  click(weiju, "btnSet");
  ASSERT_TRUE(sim.command().transfers().waitFinished(sim.log().countType(78) + sim.log().countType(80), 20000));
  EXPECT_EQ(sim.log().countType(80), uploads + 2);
  // Infinity in the lens-2 table (its row 2 in use) while "Lens 1, stage 2" is chosen: Set and
  // Save name the mode, row and column that hold it, send nothing, ask for no file name, and the
  // mode chosen stays.
  {
    QTranslator english;
    ASSERT_TRUE(english.load(QStringLiteral(OSTREL_CALORSET_QM_DIR "/Calorset.en_US.qm")));
    QCoreApplication::installTranslator(&english);
    const QByteArray lens2 = caliPy(QStringLiteral(
        "p = cb.seed_weiju(); p['rows2'][1] = (float('inf'), p['rows2'][1][1]); out.write(cb.weiju(**p))"));
    sim.command().transfers().putBlock(5, std::vector<uint8_t>(lens2.begin(), lens2.end()));
    click(weiju, "btnGet");
    ASSERT_TRUE(std::isinf(dm->weijuEditor()->file()->len2(1)->blackbody()));
    top->setProperty("msgs", QVariantList());
    click(weiju, "btnSet");
    click(weiju, "btnSave");
    // The mode as the list names it (named when the view first showed the list).
    const QString mode =
        QQmlListReference(dm->weijuEditor(), "caliModeList").at(2)->property("name").toString();
    const QString named =
        QStringLiteral("2:Invalid value under Calib. mode \"%1\": row 2, Blackbody ℃").arg(mode);
    EXPECT_EQ(top->property("msgs").toStringList().join(QLatin1Char('|')).toStdString(),
              (named + QLatin1Char('|') + named).toStdString());
    EXPECT_EQ(child(weiju, QStringLiteral("inMode"))->property("xvalue").toInt(), 2);
    QVariant dialogOpen;
    QMetaObject::invokeMethod(top.get(), "fileDialogOpen", Q_RETURN_ARG(QVariant, dialogOpen));
    EXPECT_FALSE(dialogOpen.toBool());
    ASSERT_TRUE(
        sim.command().transfers().waitFinished(sim.log().countType(78) + sim.log().countType(80), 20000));
    EXPECT_EQ(sim.log().countType(80), uploads + 2);
    QCoreApplication::removeTranslator(&english);
  }
  QMetaObject::invokeMethod(weiju, "close");
  EXPECT_FALSE(dm->weijuEditor()->loggedIn());

  // The distance view; the custom view with both ranges of a "QF" camera.
  click(chooser, "btnDeviceFixDist");
  QObject* fixdist = openedView(top.get(), "deviceFixDist");
  ASSERT_TRUE(fixdist);
  disagreements << devicetest::viewDisagreements(
      fixdist, dm->fixdistEditor()->file(), &shownFields, QString(),
      {{"distCount", "inDistCount"}, {"bbCount", "inBbCount"}, {"dist0", "inDist0"}, {"dist1", "inDist1"},
       {"dist2", "inDist2"}, {"dist3", "inDist3"}, {"dist4", "inDist4"}});
  disagreements << devicetest::cellDisagreements(fixdist, &shownCells);
  EXPECT_EQ(cellBox(child(fixdist, QStringLiteral("distTable")), 2, 4)->property("text").toString(),
            QStringLiteral("37.0"));
  QMetaObject::invokeMethod(fixdist, "close");
  ASSERT_EQ(dm->custEditor()->init(QString::fromStdString(addr)), 0);
  QVariant opened;
  QMetaObject::invokeMethod(top.get(), "openView", Q_RETURN_ARG(QVariant, opened), Q_ARG(QVariant, QStringLiteral("DeviceCust")));
  ASSERT_TRUE(opened.toBool());
  QObject* cust = openedView(top.get(), "deviceCust");
  ASSERT_TRUE(cust);
  EXPECT_TRUE(child(cust, QStringLiteral("btnSwitch"))->property("visible").toBool());
  QObject* cust2 = child(cust, QStringLiteral("cust2"));
  for (QObject* file : {child(cust, QStringLiteral("cust1")), cust2}) {
    disagreements << devicetest::viewDisagreements(file, file->property("xmodel").value<QObject*>(), &shownFields,
                                                   QString(), {{"note", "inNote"}, {"itemCount", "inItemCount"}});
    disagreements << devicetest::cellDisagreements(file, &shownCells);
  }
  EXPECT_EQ(child(cust2, QStringLiteral("inNote"))->property("xvalue").toString(), QStringLiteral("second range"));
  // A note beyond its 255 bytes is marked and Set sends nothing (it is never cut); a note that
  // fits goes out, and the time shown is then the one the camera holds, not the one read.
  {
    QObject* cust1 = child(cust, QStringLiteral("cust1"));
    QObject* note = child(cust1, QStringLiteral("inNote"));
    QObject* stamp = child(cust1, QStringLiteral("inTimestamp"));
    const QString readTime = stamp->property("xvalue").toString();
    const uint64_t before = sim.log().countType(80);
    note->setProperty("xvalue", QString(128, QChar(0x00E9)));  // 128 characters, 256 bytes
    EXPECT_FALSE(note->property("xrule_isInputValid").toBool());
    click(cust1, "btnSet");
    note->setProperty("xvalue", QString(127, QChar(0x00E9)) + QLatin1Char('n'));  // 255 bytes
    EXPECT_TRUE(note->property("xrule_isInputValid").toBool());
    click(cust1, "btnSet");
    ASSERT_TRUE(
        sim.command().transfers().waitFinished(sim.log().countType(78) + sim.log().countType(80), 20000));
    EXPECT_EQ(sim.log().countType(80), before + 1);
    std::vector<uint8_t> held;
    ASSERT_TRUE(sim.command().transfers().block(3, &held));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(held.data()) + 8),
              (QString(127, QChar(0x00E9)) + QLatin1Char('n')).toUtf8());
    uint64_t filetime = 0;
    std::memcpy(&filetime, held.data(), 8);
    EXPECT_EQ(stamp->property("xvalue").toString().toStdString(),
              CCustFile::filetimeText(filetime).toStdString());
    EXPECT_NE(stamp->property("xvalue").toString().toStdString(), readTime.toStdString());
  }
  QMetaObject::invokeMethod(cust, "close");

  // The bad-point view: three points added, saved, cleared and loaded back.
  QMetaObject::invokeMethod(top.get(), "openView", Q_RETURN_ARG(QVariant, opened), Q_ARG(QVariant, QStringLiteral("DeviceCom")));
  ASSERT_TRUE(opened.toBool());
  QObject* com = openedView(top.get(), "deviceCom");
  ASSERT_TRUE(com);
  disagreements << devicetest::viewDisagreements(com, dm->comEditor(), &shownFields, QString(),
                                                 {{"deviceWidth", "inWidth"}, {"deviceHeight", "inHeight"}});
  disagreements << devicetest::viewDisagreements(com, com->property("m_point").value<QObject*>(), &shownFields,
                                                 QString(), {{"x", "inX"}, {"y", "inY"}});
  EXPECT_TRUE(disagreements.isEmpty()) << disagreements.join(QLatin1Char('\n')).toStdString();
  // Lens 8, distance 7, custom 2 x 2, bad points 4; the cells of every row the tables made.
  EXPECT_EQ(shownFields, 23);
  EXPECT_GT(shownCells, 0);
  const int pts[3][2] = {{5, 7}, {639, 511}, {100, 0}};
  for (const auto& p : pts) {
    child(com, QStringLiteral("inX"))->setProperty("xvalue", p[0]);
    child(com, QStringLiteral("inY"))->setProperty("xvalue", p[1]);
    click(com, "btnAdd");
  }
  click(com, "btnAdd");  // the same point again is refused
  ASSERT_EQ(dm->comEditor()->points().size(), 3);
  child(com, QStringLiteral("inDeviceId"))->setProperty("xvalue", QStringLiteral("CAMSIM-0001"));
  child(com, QStringLiteral("inWidth"))->setProperty("xvalue", 640);
  child(com, QStringLiteral("inHeight"))->setProperty("xvalue", 512);
  // A point's range is the detector's: what the tip says is what Add takes.
  EXPECT_EQ(child(com, QStringLiteral("inX"))->property("xtip").toString().toStdString(), " ValueRange [0, 639]");
  QTemporaryDir dir;
  const QString fn = dir.filePath(QStringLiteral("three.bad"));
  QMetaObject::invokeMethod(com, "fn_save_bad", Q_ARG(QVariant, fn));
  QFile f(fn);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), caliPy(QStringLiteral("import struct\nout.write(struct.pack('<32s3i6H', b'CAMSIM-0001', 640, "
                                           "512, 3, 5, 7, 639, 511, 100, 0))")));
  click(com, "btnDelete");
  EXPECT_EQ(dm->comEditor()->points().size(), 2);
  QMetaObject::invokeMethod(com, "fn_open_bad", Q_ARG(QVariant, fn));
  ASSERT_EQ(dm->comEditor()->points().size(), 3);
  EXPECT_EQ(dm->comEditor()->points()[1]->x(), 639);
  QMetaObject::invokeMethod(com, "close");

  // The detector utility: 99 V, whose count (81081) does not fit the signed 16-bit register, is
  // marked where it is typed and Set sends nothing; 1 V goes out as 819 counts and the register
  // text then shows the offset the camera holds.
  ASSERT_GE(dm->utilV7R2K()->init(QString::fromStdString(addr)), 0);
  QMetaObject::invokeMethod(top.get(), "openView", Q_RETURN_ARG(QVariant, opened),
                            Q_ARG(QVariant, QStringLiteral("DeviceUtilV7R2K")));
  ASSERT_TRUE(opened.toBool());
  QObject* util = openedView(top.get(), "deviceUtilV7R2K");
  ASSERT_TRUE(util);
  EXPECT_EQ(util->property("xtitle").toString().toStdString(),
            "V7R2K: " + dm->utilV7R2K()->deviceId().toStdString() + " (" + addr + ")");
  QObject* volOffset = child(util, QStringLiteral("inVolOffset"));
  QObject* volField = nullptr;
  for (QQuickItem* i : volOffset->findChildren<QQuickItem*>())
    if (i->metaObject()->indexOfSignal("editingFinished()") >= 0) volField = i;
  ASSERT_TRUE(volField);
  const auto offsetsSent = [&] {
    std::vector<int32_t> out;
    for (const auto& o : sim.log().snapshot())
      if (o.type == 56 && o.bytes.size() >= 12 && camsim::readI32(o.bytes.data(), o.bytes.size(), 4) == 16)
        out.push_back(camsim::readI32(o.bytes.data(), o.bytes.size(), 8));
    return out;
  };
  const size_t sentBefore = offsetsSent().size();
  typeInto(volField, QStringLiteral("99"));
  EXPECT_FALSE(volOffset->property("xrule_isInputValid").toBool());
  click(util, "btnVolOffsetSet");
  // More decimals than the field shows: refused as typed, never rounded.
  typeInto(volField, QStringLiteral("1.0005"));
  EXPECT_FALSE(volOffset->property("xrule_isInputValid").toBool());
  click(util, "btnVolOffsetSet");
  // 1.001 V is 819.8 counts: the register takes 819, and the field then shows what it holds.
  typeInto(volField, QStringLiteral("1.001"));
  click(util, "btnVolOffsetSet");
  ASSERT_TRUE(devicetest::waitUntil([&] { return !dm->utilV7R2K()->waiting() && offsetsSent().size() > sentBefore; }));
  const std::vector<int32_t> offsets = offsetsSent();
  ASSERT_EQ(offsets.size(), sentBefore + 1);
  EXPECT_EQ(offsets.back(), 819);
  EXPECT_DOUBLE_EQ(volOffset->property("xvalue").toDouble(), 819 * 5.0 / 4095);
  EXPECT_TRUE(dm->utilV7R2K()
                  ->fpaInfo()
                  .split(QLatin1Char('\n'))
                  .value(2)
                  .startsWith(QStringLiteral("vol_offset 819[1.000],")))
      << dm->utilV7R2K()->fpaInfo().toStdString();
  // A camera that takes the offset and closes without answering: it may have applied it.
  {
    camsim::CommandFaults faults;
    faults.shortReplyBytes = 0;  // the camera takes the request and closes without answering
    sim.command().setFaults(faults);
    const int code = dm->utilV7R2K()->applyVolOffset();
    EXPECT_LT(code, 0);
    EXPECT_EQ(code, -97);
    // A Set without its answer says that it waits; the view may close meanwhile. The late notice
    // names the camera and the offset, and says that the value may have been applied.
    const std::string camera =
        dm->utilV7R2K()->deviceId().toStdString() + " (" + addr + "), VolOffset 1.000 V: ";
    top->setProperty("msgs", QVariantList());
    click(util, "btnVolOffsetSet");
    EXPECT_TRUE(child(util, QStringLiteral("volOffsetWaiting"))->property("visible").toBool());
    QMetaObject::invokeMethod(util, "close");
    ASSERT_TRUE(devicetest::waitUntil([&] { return !dm->utilV7R2K()->waiting(); }));
    EXPECT_EQ(top->property("msgs").toStringList().join(QLatin1Char('|')).toStdString(),
              "3:" + camera + "SetNoAnswer");
    sim.command().setFaults({});
  }
  // "Read back" reads the register set again: the field shows the offset the camera holds.
  ASSERT_GE(dm->utilV7R2K()->init(QString::fromStdString(addr)), 0);
  QMetaObject::invokeMethod(top.get(), "openView", Q_RETURN_ARG(QVariant, opened),
                            Q_ARG(QVariant, QStringLiteral("DeviceUtilV7R2K")));
  ASSERT_TRUE(opened.toBool());
  {
    // The camera now holds 1638 counts (2 V) as its offset.
    std::vector<uint8_t> qm = sim.state().record(120);
    qm[18] = uint8_t(1638 & 0xFF);
    qm[19] = uint8_t(1638 >> 8);
    ASSERT_TRUE(sim.state().setRecord(120, qm));
  }
  top->setProperty("msgs", QVariantList());
  click(util, "btnVolOffsetRead");
  ASSERT_TRUE(devicetest::waitUntil([&] { return !top->property("msgs").toStringList().isEmpty(); }));
  EXPECT_DOUBLE_EQ(volOffset->property("xvalue").toDouble(), 1638 * 5.0 / 4095);
  EXPECT_EQ(top->property("msgs").toStringList().join(QLatin1Char('|')).toStdString(),
            "0:" + dm->utilV7R2K()->deviceId().toStdString() + " (" + addr + "), VolOffset 2.000 V: Success");
  QMetaObject::invokeMethod(util, "close");

  top.reset();
  engine.reset();
  qInstallMessageHandler(g_previous);
  QStringList qmlWarnings;
  for (const QString& w : g_warnings)
    if (w.contains(QStringLiteral(".qml"))) qmlWarnings << w;
  EXPECT_TRUE(qmlWarnings.isEmpty()) << qmlWarnings.join(QLatin1Char('\n')).toStdString();
  sim.stop();
  delete app;
}

}  // namespace
