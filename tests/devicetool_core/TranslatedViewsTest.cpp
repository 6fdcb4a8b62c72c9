// The device tool in words: with the built translation of a language in the configuration folder,
// or with none there (the tool's built-in copy), and that language in the settings, the main
// window, its pages and tabs, every popup view and every channel panel, and the option lists show
// no translation id in place of a text; and each of them shows its own words whole (TextFit.h).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlListReference>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSet>
#include <QTextLayout>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtEndian>
#include <functional>
#include <memory>

#include "AppFolders.h"
#include "CApp.h"
#include "CCommonManager.h"
#include "CDeviceUtilV7R2K.h"
#include "NetKit.h"
#include "TextFit.h"

namespace {

// The popup views the main window opens, built beside it as App.openView and the chooser do.
const char kPopups[] = R"(
import QtQuick
import QtQuick.Window
import "Basic"
Window {
    width: 1200; height: 800
    visible: true
    DeviceConfig { objectName: "DeviceConfig" }
    AppConfig { objectName: "AppConfig" }
    Temp2Energy { objectName: "Temp2Energy" }
    DeviceWeiJu { objectName: "DeviceWeiJu" }
    DeviceFixDist { objectName: "DeviceFixDist" }
    DeviceCust { objectName: "DeviceCust" }
    DeviceCom { objectName: "DeviceCom" }
    DeviceXCali { objectName: "DeviceXCali" }
    DeviceChart { objectName: "DeviceChart" }
    DeviceUtilV7R2K { objectName: "DeviceUtilV7R2K" }
    CaliChooser { objectName: "CaliChooser" }
}
)";

// The ids a person could not read as words: with "_" or a small letter before a capital.
QSet<QString> unreadableIds(const QString& tsFile) {
  QSet<QString> ids;
  QFile f(tsFile);
  if (!f.open(QIODevice::ReadOnly)) return ids;
  QXmlStreamReader xml(&f);
  static const QRegularExpression camel(QStringLiteral("[a-z][A-Z]"));
  while (!xml.atEnd())
    if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("message")) {
      const QString id = xml.attributes().value(QLatin1String("id")).toString();
      if (id.contains(QLatin1Char('_')) || id.contains(camel)) ids.insert(id);
    }
  return ids;
}

class TextWalker {
 public:
  TextWalker(const QSet<QString>& ids, const ostrel::test::TextFit* fit) : ids_(ids), fit_(fit) {}

  // The view's own words that do not read whole, each fault once.
  // The same with a name of 31 bytes, as long as the camera's records hold, in every text field.
  void readWhole(QQuickItem* root, const QString& where) {
    // The rows and columns place their items when the window is next drawn.
    QCoreApplication::processEvents();
    for (const QString& f : fit_->check(root, where)) unread_.insert(f);
    const auto held = ostrel::test::TextFit::fillTextBoxes(root, QStringLiteral("Thermal camera north gate 01-2B"));
    QCoreApplication::processEvents();
    for (const QString& f : fit_->check(root, where + QStringLiteral(" (long names)"))) unread_.insert(f);
    // A picture of each view so filled, where OSTREL_VIEWS_SHOTS names a folder.
    const QString dir = qEnvironmentVariable("OSTREL_VIEWS_SHOTS");
    if (!dir.isEmpty() && root->window() && !held.isEmpty())
      root->window()->grabWindow().save(dir + QLatin1Char('/') + QString(where).replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9.]")), QStringLiteral("_")) +
                                        QStringLiteral("-long.png"));
    ostrel::test::TextFit::restoreBoxes(held);
  }
  QStringList unread() const {
    QStringList l(unread_.begin(), unread_.end());
    l.sort();
    return l;
  }

  // Every text a visible item shows or offers as its tool tip, with where it was seen.
  void walk(QQuickItem* item, const QString& where) {
    if (item == nullptr || !item->isVisible()) return;
    for (const char* p : {"text", "xtext", "xtip", "xname", "xtitle", "title", "placeholderText"}) {
      const QVariant v = item->property(p);
      if (v.typeId() == QMetaType::QString)
        check(v.toString(), where + QLatin1Char(' ') + item->metaObject()->className() + QLatin1Char('.') +
                                QLatin1String(p));
    }
    const QVariant names = item->property("xnames");
    for (const QVariant& n : names.toList()) check(n.toString(), where + QStringLiteral(" tab"));
    for (QQuickItem* c : item->childItems()) walk(c, where);
  }

  // Each page of every tab bar in turn, and the whole window on each.
  void walkWithTabs(QQuickItem* root, const QString& where) {
    walk(root, where);
    readWhole(root, where);
    QList<QQuickItem*> tabs;
    findTabs(root, &tabs);
    for (QQuickItem* t : tabs) {
      const int count = int(t->property("xnames").toList().size());
      const QVariant before = t->property("xcurrentIndex");
      for (int i = 0; i < count; ++i) {
        t->setProperty("xcurrentIndex", i);
        walk(root, where + QStringLiteral(" tab %1").arg(i));
        readWhole(root, where + QStringLiteral(" tab %1").arg(i));
        // A page with tabs of its own (the configuration page's): each of them on this page.
        for (QQuickItem* inner : tabs) {
          if (inner == t) continue;
          const int innerCount = int(inner->property("xnames").toList().size());
          const QVariant innerBefore = inner->property("xcurrentIndex");
          for (int j = 0; j < innerCount; ++j) {
            inner->setProperty("xcurrentIndex", j);
            readWhole(root, where + QStringLiteral(" tab %1.%2").arg(i).arg(j));
          }
          inner->setProperty("xcurrentIndex", innerBefore);
        }
      }
      t->setProperty("xcurrentIndex", before);
    }
  }

  void check(const QString& text, const QString& where) {
    ++seen_;
    // Only the ids: the detector's register names ("x2_srg") and the option names shown as
    // written ("TCP_RTU") look alike but are the texts.
    if (ids_.contains(text)) found_.insert(where + QStringLiteral(": ") + text);
  }

  int seen() const { return seen_; }
  QStringList found() const {
    QStringList l(found_.begin(), found_.end());
    l.sort();
    return l;
  }

 private:
  static void findTabs(QQuickItem* item, QList<QQuickItem*>* out) {
    if (item->property("xnames").isValid() && item->property("xcurrentIndex").isValid()) out->append(item);
    for (QQuickItem* c : item->childItems()) findTabs(c, out);
  }
  QSet<QString> ids_;
  QSet<QString> found_;
  const ostrel::test::TextFit* fit_;
  QSet<QString> unread_;
  int seen_ = 0;
};

// With OSTREL_VIEWS_SHOTS set, a picture of the window for a person to look at.
void shoot(QQuickWindow* window, const QString& name) {
  const QString dir = qEnvironmentVariable("OSTREL_VIEWS_SHOTS");
  if (!dir.isEmpty()) window->grabWindow().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Where a text's lines break inside a word or number ("cint 3" / "0,") or run below its box:
// the lines laid out as the item lays them out (its font, width and wrap mode, a paragraph per
// line of the text).
QStringList brokenLines(QQuickItem* item, const QString& where) {
  QStringList faults;
  const QString text = item->property("text").toString();
  const QFont font = item->property("font").value<QFont>();
  QTextOption option;
  option.setWrapMode(QTextOption::WrapMode(item->property("wrapMode").toInt()));
  qreal height = 0;
  const auto inWord = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('[') || c == QLatin1Char(']') || c == QLatin1Char('-'); };
  for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
    QTextLayout layout(paragraph, font);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(item->width());
      height += line.height();
      const int at = line.textStart();
      if (at > 0 && at < paragraph.size() && inWord(paragraph[at - 1]) && inWord(paragraph[at]))
        faults << QStringLiteral("%1: \"%2\" breaks inside \"%3|%4\"").arg(where, paragraph, paragraph.mid(std::max(0, at - 6), std::min(at, 6)), paragraph.mid(at, 6));
    }
    layout.endLayout();
  }
  if (height > item->height() + 1.0)
    faults << QStringLiteral("%1: %2 px of lines in %3 px").arg(where).arg(height).arg(item->height());
  return faults;
}

// The settings record with only the language changed from the defaults.
void writeSettings(int language) {
  QByteArray rec(1048, '\0');
  qToLittleEndian<quint32>(20240408u, rec.data());
  qToLittleEndian<qint32>(language, rec.data() + 4);
  const QByteArray dir = QStringLiteral("%1/Calorset-Data").arg(calorset::appDir()).toUtf8();
  std::memcpy(rec.data() + 8, dir.constData(), size_t(std::min<qsizetype>(dir.size(), 1023)));
  qToLittleEndian<qint32>(500, rec.data() + 1036);
  qToLittleEndian<qint32>(1, rec.data() + 1040);
  qToLittleEndian<qint32>(100, rec.data() + 1044);
  QFile f(calorset::configDir() + QStringLiteral("/AppConfig.bin"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  ASSERT_EQ(f.write(rec), 1048);
}

// `withFile`: the built translations (the tool's own and the shared one) lie in the configuration
// folder; without them the tool speaks through its built-in copies.
void checkLanguage(const char* locale, bool withFile) {
  // The main window refreshes the device list: its discovery goes to an address of this suite
  // where nobody listens.
  qputenv("OSTREL_DISCOVER_BROADCAST", QByteArray::fromStdString(ostrel::test::loopbackAddress(44, 109)));
  for (const char* file : {"Calorset", "Thermal"}) {
    const QString name = QStringLiteral("%1.%2.qm").arg(QLatin1String(file), QLatin1String(locale));
    QFile::remove(calorset::configDir() + QLatin1Char('/') + name);
    if (withFile) {
      ASSERT_TRUE(QFile::copy(QStringLiteral(OSTREL_CALORSET_QM_DIR "/") + name,
                              calorset::configDir() + QLatin1Char('/') + name));
    }
  }
  // English is language 1; Chinese is the tool's own default, with no settings file at all.
  if (QLatin1String(locale) == QLatin1String("en_US"))
    writeSettings(1);
  else
    QFile::remove(calorset::configDir() + QStringLiteral("/AppConfig.bin"));

  static QTranslator translator;
  auto* app = new calorset::CApp(nullptr, &translator);
  qmlRegisterSingletonInstance("Ostrel", 1, 0, "CApp", app);
  ASSERT_EQ(app->init(), 0);
  ASSERT_FALSE(translator.isEmpty()) << "no translation loaded for " << locale;

  const QString own = QStringLiteral(OSTREL_CALORSET_TS_DIR "/Calorset_%1.ts").arg(QLatin1String(locale));
  const QString shared = QStringLiteral(OSTREL_SHARED_TS_DIR "/Thermal_%1.ts").arg(QLatin1String(locale));
  const QSet<QString> ids = unreadableIds(own) + unreadableIds(shared);
  ASSERT_GT(ids.size(), 100);
  ostrel::test::TextFit fit(ostrel::test::translatedWords(own) + ostrel::test::translatedWords(shared));
  // A time, a number or an address in a read-only box is the view's to fit.
  fit.setWholeValues(true);
  // A notice or dialog shows its lines within its box.
  fit.setPopupHeights(true);
  TextWalker walker(ids, &fit);
  // The Kiv controls' own texts, from the shared translation the tool installs beside its own.
  for (const QString& id : unreadableIds(shared)) walker.check(qtTrId(id.toUtf8().constData()), QStringLiteral("Kiv"));

  // The option lists, translated when they were built.
  calorset::CCommonManager* common = app->commonManager();
  const QMetaObject* mo = common->metaObject();
  for (int p = mo->propertyOffset(); p < mo->propertyCount(); ++p) {
    QQmlListReference list(common, mo->property(p).name());
    if (!list.isValid()) continue;
    for (qsizetype i = 0; i < list.count(); ++i) {
      // The option names are the tool's own words too, some of them not translated ("LWIR, ...").
      fit.addWords({list.at(i)->property("name").toString()});
      for (const char* field : {"name", "desc"})
        if (QVariant v = list.at(i)->property(field); v.isValid())
          walker.check(v.toString(), QStringLiteral("%1[%2].%3")
                                         .arg(QLatin1String(mo->property(p).name()))
                                         .arg(i)
                                         .arg(QLatin1String(field)));
    }
  }

  auto engine = std::make_unique<QQmlEngine>();
  engine->addImportPath(QStringLiteral(OSTREL_BUILD_QML_DIR));
  QQmlComponent mainComponent(engine.get(),
                              QUrl::fromLocalFile(QStringLiteral(OSTREL_VIEWS_DIR "/Main.qml")));
  std::unique_ptr<QObject> main(mainComponent.create());
  ASSERT_NE(main, nullptr) << mainComponent.errorString().toStdString();
  auto* mainWindow = qobject_cast<QQuickWindow*>(main.get());
  ASSERT_NE(mainWindow, nullptr);
  // The zoom lens's gear box and its label, as a camera with a zoom lens shows them.
  std::function<QQuickItem*(QQuickItem*)> findGear = [&](QQuickItem* item) -> QQuickItem* {
    if (item->objectName() == QLatin1String("gearCombo")) return item;
    for (QQuickItem* c : item->childItems())
      if (QQuickItem* f = findGear(c)) return f;
    return nullptr;
  };
  QQuickItem* gearCombo = findGear(mainWindow->contentItem());
  ASSERT_NE(gearCombo, nullptr);
  gearCombo->setVisible(true);
  walker.walkWithTabs(mainWindow->contentItem(), QStringLiteral("Main"));
  // Labels that once were bare register-like words speak the language: the program's own words,
  // in Chinese with Chinese characters.
  const bool chinese = QLatin1String(locale) == QLatin1String("zh_CN");
  const auto speaks = [&](QQuickItem* under, const char* name, const char* property = nullptr) {
    std::function<QQuickItem*(QQuickItem*)> find = [&](QQuickItem* i) -> QQuickItem* {
      if (i->objectName() == QLatin1String(name)) return i;
      for (QQuickItem* c : i->childItems())
        if (QQuickItem* f = find(c)) return f;
      return nullptr;
    };
    QQuickItem* item = find(under);
    ASSERT_NE(item, nullptr) << name;
    // A text field's words are its value.
    const QString text =
        item->property(property ? property : item->property("xvalue").isValid() ? "xvalue" : "text").toString();
    static const QRegularExpression cjk(QStringLiteral("[\\x{4e00}-\\x{9fff}]"));
    EXPECT_TRUE(fit.ownWords(text) && (!chinese || text.contains(cjk))) << name << ": \"" << text.toStdString() << '"';
  };
  speaks(mainWindow->contentItem(), "ptzPanHead");
  speaks(mainWindow->contentItem(), "ptzTiltHead");
  // The question before a command on a camera names the camera in its title and says what the
  // command will do; the longest notices the tool shows (a late answer names camera and value)
  // read whole in their box, a bad input's notice with its rule among them.
  QMetaObject::invokeMethod(main.get(), "confirmOp",
                            Q_ARG(QVariant, qtTrId("RestoreFactory") + QStringLiteral("---CAMSIM-0001")),
                            Q_ARG(QVariant, qtTrId("RestoreFactoryNote")), Q_ARG(QVariant, QVariant()));
  walker.readWhole(mainWindow->contentItem(), QStringLiteral("Main/confirm"));
  speaks(mainWindow->contentItem(), "confirmMessage");
  shoot(mainWindow, QStringLiteral("confirm"));
  const QString lateAnswer = QStringLiteral("CAMSIM-0001 (127.255.255.254), ") + qtTrId("VolOffset") +
                             QStringLiteral(" -40.010 V: ") + qtTrId("SetNoAnswer");
  for (const QString& notice : {qtTrId("InvalidInput") + QStringLiteral("\n") + qtTrId("ValueRange") +
                                  QStringLiteral(" [-2147483648, 2147483647]"),
                              qtTrId("CalcRefused"), qtTrId("CalcTransOrder"), lateAnswer}) {
    QMetaObject::invokeMethod(main.get(), "notifyError", Q_ARG(QVariant, 2), Q_ARG(QVariant, notice));
    walker.readWhole(mainWindow->contentItem(), QStringLiteral("Main/notice: ") + notice);
  }
  shoot(mainWindow, QStringLiteral("notice"));

  QQmlComponent popupComponent(engine.get());
  popupComponent.setData(kPopups,
                         QUrl::fromLocalFile(QStringLiteral(OSTREL_VIEWS_DIR "/TranslatedViews.qml")));
  std::unique_ptr<QObject> popups(popupComponent.create());
  ASSERT_NE(popups, nullptr) << popupComponent.errorString().toStdString();
  auto* popupWindow = qobject_cast<QQuickWindow*>(popups.get());
  ASSERT_NE(popupWindow, nullptr);
  for (const char* view :
       {"DeviceConfig", "AppConfig", "Temp2Energy", "DeviceWeiJu", "DeviceFixDist", "DeviceCust", "DeviceCom",
        "DeviceXCali", "DeviceChart", "DeviceUtilV7R2K", "CaliChooser"}) {
    QObject* popup = popups->findChild<QObject*>(QLatin1String(view));
    ASSERT_NE(popup, nullptr) << view;
    if (QLatin1String(view) == QLatin1String("AppConfig"))
      QMetaObject::invokeMethod(popup, "xopen", Q_ARG(QVariant, 10), Q_ARG(QVariant, 10));
    else
      QMetaObject::invokeMethod(popup, "open");
    ASSERT_TRUE(popup->property("visible").toBool()) << view;
    if (QLatin1String(view) == QLatin1String("DeviceConfig")) {
      for (const char* panel :
           {"CameraBasicInfo", "FixInfo", "CameraNetworkInfo", "CameraTimeInfo", "TvoutInfo", "CameraOSDInfo",
            "SerialPortInfo", "GpioInfo", "FFCInfo", "DestripInfo", "DenoiseInfo", "CameraPluginInfo",
            "GB28181Info", "TestInfo"}) {
        QMetaObject::invokeMethod(popup, "setCurrentConfig", Q_ARG(QVariant, QLatin1String(panel)));
        walker.walk(popupWindow->contentItem(), QStringLiteral("DeviceConfig/%1").arg(QLatin1String(panel)));
        walker.readWhole(popupWindow->contentItem(), QStringLiteral("DeviceConfig/%1").arg(QLatin1String(panel)));
        shoot(popupWindow, QLatin1String(panel));
      }
    } else {
      walker.walkWithTabs(popupWindow->contentItem(), QLatin1String(view));
      shoot(popupWindow, QLatin1String(view));
    }
    // The calibration state in words with the widest numbers, and the import buttons of stage 2.
    if (QLatin1String(view) == QLatin1String("DeviceXCali")) {
      auto* info = popup->findChild<QQuickItem*>(QStringLiteral("XCaliState_info"));
      ASSERT_NE(info, nullptr);
      QMetaObject::invokeMethod(info, "init", Q_ARG(QVariant, qtTrId("XCaliState_line").arg(QStringLiteral("-2147483.6"),
                                QStringLiteral("-2147483.6"), QStringLiteral("1193046.5"))));
      walker.readWhole(popupWindow->contentItem(), QStringLiteral("DeviceXCali/state"));
      speaks(popupWindow->contentItem(), "XCaliState_info");
      shoot(popupWindow, QStringLiteral("DeviceXCali-state"));
      QMetaObject::invokeMethod(popup->findChild<QQuickItem*>(QStringLiteral("btnImportMode")), "clicked");
      walker.walkWithTabs(popupWindow->contentItem(), QStringLiteral("DeviceXCali/import"));
      for (const char* b : {"btnImport0", "btnImport3"}) speaks(popupWindow->contentItem(), b);
      speaks(popupWindow->contentItem(), "item_count", "xname");
      shoot(popupWindow, QStringLiteral("DeviceXCali-import"));
      QMetaObject::invokeMethod(popup->findChild<QQuickItem*>(QStringLiteral("btnImportMode")), "clicked");
    }
    // A correction table's time stamp, as the camera's clock writes it, reads whole.
    if (QLatin1String(view) == QLatin1String("DeviceCust")) {
      const auto stamps = popup->findChildren<QQuickItem*>(QStringLiteral("inTimestamp"));
      ASSERT_EQ(stamps.size(), 2);
      for (QQuickItem* stamp : stamps)
        QMetaObject::invokeMethod(stamp, "init", Q_ARG(QVariant, QStringLiteral("2024-01-02 03:04:25")));
      walker.readWhole(popupWindow->contentItem(), QStringLiteral("DeviceCust/timestamp"));
      shoot(popupWindow, QStringLiteral("DeviceCust-timestamp"));
    }
    // The VNR detector's registers (a camera of detector type 508 to 512) on the first stage's page.
    if (QLatin1String(view) == QLatin1String("DeviceXCali") && QLatin1String(locale) == QLatin1String("en_US")) {
      auto* vnr = popup->findChild<QQuickItem*>(QStringLiteral("fpaInfoVNR"));
      auto* qj = popup->findChild<QQuickItem*>(QStringLiteral("fpaInfoQJ"));
      ASSERT_TRUE(vnr && qj);
      popup->setProperty("cfg_subView", 1);
      qj->setVisible(false);
      vnr->setVisible(true);
      walker.readWhole(popupWindow->contentItem(), QStringLiteral("DeviceXCali/VNR"));
      shoot(popupWindow, QStringLiteral("DeviceXCali-VNR"));
      vnr->setVisible(false);
      qj->setVisible(true);
      popup->setProperty("cfg_subView", 0);
    }
    // The detector utility's register text with its widest numbers reads whole, value by value.
    if (QLatin1String(view) == QLatin1String("DeviceUtilV7R2K")) {
      auto* info = popup->findChild<QQuickItem*>(QStringLiteral("fpaInfo"));
      ASSERT_NE(info, nullptr);
      FPAInfoQMRecord record;
      std::memset(&record, 0xFF, sizeof record);
      info->setProperty("text", CDeviceUtilV7R2K::registerText(record));
      QCoreApplication::processEvents();
      const QStringList broken = brokenLines(info, QStringLiteral("DeviceUtilV7R2K"));
      EXPECT_TRUE(broken.isEmpty()) << broken.join(QLatin1Char('\n')).toStdString();
      // The line said while a Set waits for its answer lies inside the dialog.
      auto* waiting = popup->findChild<QQuickItem*>(QStringLiteral("volOffsetWaiting"));
      ASSERT_NE(waiting, nullptr);
      waiting->setVisible(true);
      // Its column places it when polished, as the next frame would.
      waiting->parentItem()->ensurePolished();
      walker.readWhole(popupWindow->contentItem(), QStringLiteral("DeviceUtilV7R2K/waiting"));
      shoot(popupWindow, QStringLiteral("DeviceUtilV7R2K-registers"));
    }
    QMetaObject::invokeMethod(popup, "close");
  }

  // Hundreds of texts were looked at, none of them an id.
  EXPECT_GT(walker.seen(), 400);
  EXPECT_TRUE(walker.found().isEmpty()) << walker.found().size() << " ids shown:\n"
                                        << walker.found().join(QLatin1Char('\n')).toStdString();
  // Hundreds of the tool's own words were looked at, each of them whole.
  EXPECT_GT(fit.seen(), 400);
  EXPECT_TRUE(walker.unread().isEmpty()) << walker.unread().size() << " texts do not read whole:\n"
                                         << walker.unread().join(QLatin1Char('\n')).toStdString();
  popups.reset();
  main.reset();
  engine.reset();
  QCoreApplication::removeTranslator(&translator);
  delete app;
}

// Each language in a process of its own: the option lists are translated once, at start-up.
TEST(TranslatedViews, EnglishShowsNoIds) {
  checkLanguage("en_US", true);
}

TEST(TranslatedViews, ChineseShowsNoIds) {
  checkLanguage("zh_CN", true);
}

// A copy of the tool in a folder without translation files still speaks in words.
TEST(TranslatedViews, EnglishWithoutFilesShowsNoIds) {
  checkLanguage("en_US", false);
}

TEST(TranslatedViews, ChineseWithoutFilesShowsNoIds) {
  checkLanguage("zh_CN", false);
}

}  // namespace
