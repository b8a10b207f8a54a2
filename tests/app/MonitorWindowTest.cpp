/*
 * Runs the whole program on Qt windows with a fake clock and screen and a settings file in a
 * temporary folder. Most tests start it through StartProgram, act on the form or its window, and
 * then look at three things: the trace of named steps, the form's state and the settings file
 * written on closing. Timer handlers are mostly called directly, so a test need not wait for a
 * tick. The Qt application and its screen are real and shared by the tests, so sizes told to the
 * fake screen can differ from the screen the windows are shown on.
 */
#include "QtProgram.h"
#include "app/ProgramEntry.h"
#include "app/SettingsFileLocation.h"
#include "app/qt/QtMonitorWindow.h"
#include "app/qt/QtPixelImage.h"
#include "monitor/TForm1.h"
#include "options/qt/TFormOptions.h"
#include "platform/FileStore.h"
#include "platform/fake/FakePlatform.h"
#include "platform/linux/EpollEventLoop.h"
#include "platform/qt/QtJoinedLoop.h"
#include "settings/ProfileFile.h"
#include "settings/SettingsFile.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace brennix;

using brennix::FakeClock;
using brennix::FakeScreen;
using brennix::ProfileFile;
using brennix::WindowBounds;

namespace {

// A program started in a private folder: its settings file sits beside a pretend executable.
class Program : public ::testing::Test {
protected:
    // Settings that a test wants read must be written with WriteIni before this call, since the
    // configuration is read during the start.
    void Start(brennix::ScreenSize size = {1920, 1080}) {
        screen.SetSize(size);
        StartProgram(
            TPlatform{.clock = clock,
                      .screen = screen,
                      .settingsPath = dir.file("brennix.ini"),
                      .trace = [this](std::string_view step) { steps.emplace_back(step); }},
            program);
    }
    TForm1& form() { return *program.Form1; }
    TQtMonitorWindow& window() { return QtWindow(program); }
    void WriteIni(const std::string& body) {
        ASSERT_TRUE(brennix::WriteFileAtomically(ini(), "[Brennix]\n" + body));
    }
    std::string ini() const { return dir.file("brennix.ini"); }
    std::string IniText() const {
        std::string text;
        brennix::ReadWholeFile(ini(), text);
        return text;
    }

    TempDir dir;
    FakeClock clock;
    FakeScreen screen;
    std::vector<std::string> steps;
    // Declared last and so destroyed first: the platform it was started with has a trace callback
    // that appends to the steps above.
    TProgram program = QtProgram();
};

TEST_F(Program, StartsInTheFixedOrderAndOnlyThenSamples) {
    Start();
    // The whole list is compared, so a start-up step that is added, dropped or moved fails here.
    // SetFormStyle is expected on both sides of Show.
    const std::vector<std::string> expected{"FormCreate",    "config_read",    "SetFormStyle",
                                            "Show",          "SetFormStyle",   "MakeShadedPalettes",
                                            "DrawGraph",     "CreateTrayIcon", "GetAdapters",
                                            "AdapterChange", "OptionsShown"};
    EXPECT_EQ(steps, expected);
    EXPECT_TRUE(form().Timer1.IsActive()) << "the options window starts the sampling timer";
    EXPECT_EQ(form().IniFileName, ini());
    EXPECT_EQ(form().LastTick, clock.NowMs());
    EXPECT_EQ(window().windowTitle().toStdString(), "--- Brennix v1.5 --- 9. may 2017 ---");
    EXPECT_EQ(form().MenuEntry("mTitle").caption, "--- Brennix v1.5 --- 9. may 2017 ---");
}

// A person waits for the monitor's first frame: the history store, the options window and
// sampling come after it is painted, in the same order of steps, and the start finishes once
// even when no frame is ever painted.
TEST_F(Program, StartsAroundTheFirstFrame) {
    const std::vector<std::string> monitorSteps{"FormCreate", "config_read",   "SetFormStyle",
                                                "Show",       "SetFormStyle",  "MakeShadedPalettes",
                                                "DrawGraph",  "CreateTrayIcon"};
    // The second round covers the fallback: no frame arrives, and the start must be finished by
    // the end of the wait instead.
    for (const bool painted : {true, false}) {
        TempDir caseDir;
        std::vector<std::string> caseSteps;
        TProgram p = QtProgram();
        int finished = 0;
        TPlatform platform{
            .clock = clock,
            .screen = screen,
            .settingsPath = caseDir.file("brennix.ini"),
            .trace = [&caseSteps](std::string_view step) { caseSteps.emplace_back(step); }};
        // Switched on so that the test can see when the history opens: not before the first frame,
        // but by the end of the start.
        platform.keepHistory = true;
        brennix::EpollEventLoop loop;
        // Qt's loop serves it, as in the program once the toolkit is loaded.
        const auto joined = brennix::JoinLoop(loop);
        const auto shown = StartProgramAroundFirstFrame(std::move(platform), p, loop, [&] {
            ++finished;
            caseSteps.emplace_back("beforeFinish");
        });
        // At this point the monitor is already complete, while the options window, the history and
        // the sampling timer must all still be absent.
        EXPECT_EQ(caseSteps, monitorSteps) << painted;
        EXPECT_EQ(OptionsOf(p), nullptr) << painted;
        EXPECT_FALSE(p.Form1->KeepsHistory()) << painted;
        EXPECT_FALSE(p.Form1->Timer1.IsActive()) << painted;
        // Queued, as the program has it: the frame reaches the screen when the paint returns.
        QObject::connect(
            &QtWindow(p), &TQtMonitorWindow::firstFramePainted, &QtWindow(p),
            [&caseSteps, shown] {
                // Recorded before the callback is called, so the trace shows the paint ahead of
                // the steps it sets off.
                caseSteps.emplace_back("painted");
                shown();
            },
            Qt::QueuedConnection);
        if (!painted) {
            QtWindow(p).hide(); // before the window system asked for a paint
        }
        // A painted frame finishes the start at once, not when the wait for it runs out.
        const int wait = painted ? kFirstFrameWaitMs - 200 : kFirstFrameWaitMs + 2000;
        ASSERT_TRUE(QTest::qWaitFor([&] { return finished > 0; }, wait)) << painted;
        // Waits past the fallback's time as well, so that a second finish, caused by the wait
        // running out after a paint, would show in the count.
        QTest::qWait(kFirstFrameWaitMs + 100);
        EXPECT_EQ(finished, 1) << painted;
        auto expected = monitorSteps;
        if (painted) {
            expected.emplace_back("painted");
        }
        // The callback runs before the remaining steps, which then come in the same order as in a
        // start without the split.
        expected.insert(expected.end(),
                        {"beforeFinish", "GetAdapters", "AdapterChange", "OptionsShown"});
        EXPECT_EQ(caseSteps, expected) << painted;
        ASSERT_NE(OptionsOf(p), nullptr) << painted;
        EXPECT_EQ(QtWindow(p).FormOptions(), OptionsOf(p)) << painted;
        EXPECT_TRUE(p.Form1->KeepsHistory()) << painted;
        EXPECT_TRUE(p.Form1->Timer1.IsActive()) << painted;
        // Finishing again must not run the callback a second time.
        FinishStart(p); // as a second start asking for the options window does
        EXPECT_EQ(finished, 1) << painted;
    }
}

TEST_F(Program, MonitorAloneDoesNotSample) {
    TQtMonitorWindow window;
    // The form is built directly, without StartProgram, which shows that sampling is begun by the
    // program's start and not by the form's constructor.
    TForm1 alone(
        TPlatform{.clock = clock, .screen = screen, .settingsPath = dir.file("brennix.ini")},
        window);
    EXPECT_FALSE(alone.Timer1.IsActive());
    EXPECT_FALSE(alone.SamplingStarted());
    EXPECT_EQ(window.FormOptions(), nullptr);
}

TEST_F(Program, FirstRunShowsTheOptionsWindow) {
    struct Case {
        const char* ini; // nullptr: no file at all
        bool firstRun;
    };
    // A stored position of 50000, far outside the 1920 wide screen, is treated like a missing
    // file; an ordinary position of 100 is not.
    const Case cases[] = {{nullptr, true}, {"ScreenX=50000\n", true}, {"ScreenX=100\n", false}};
    for (const auto& c : cases) {
        TempDir caseDir;
        if (c.ini != nullptr) {
            ASSERT_TRUE(brennix::WriteFileAtomically(caseDir.file("brennix.ini"),
                                                     std::string("[Brennix]\n") + c.ini));
        }
        TProgram p = QtProgram();
        StartProgram(TPlatform{.clock = clock,
                               .screen = screen,
                               .settingsPath = caseDir.file("brennix.ini")},
                     p);
        EXPECT_EQ(p.Form1->showoptions, c.firstRun) << (c.ini ? c.ini : "no file");
        // Made when first needed: shown on a first run, not made at all otherwise.
        EXPECT_EQ(OptionsOf(p) != nullptr, c.firstRun) << (c.ini ? c.ini : "no file");
        // The null check has to come first, because in the last case no options window exists to
        // be asked.
        EXPECT_EQ(OptionsOf(p) != nullptr && OptionsOf(p)->isVisible(), c.firstRun)
            << (c.ini ? c.ini : "no file");
        EXPECT_TRUE(p.Form1->Timer1.IsActive()) << "sampling needs no options window";
    }
}

TEST_F(Program, FirstRunPlacesTheOptionsWindowAtTheLowerRight) {
    // The screen the windows are shown on, which is large enough for the rule's place.
    const QSize real = QGuiApplication::primaryScreen()->size();
    // The fake screen gets the real screen's size, so the computed place is also one the window
    // can really take.
    Start({real.width(), real.height()});
    const QRect options = OptionsOf(program)->frameGeometry();
    const QRect monitor = window().frameGeometry();
    // The options window ends where the default monitor begins. On a 1920 x 1080 screen with a 160
    // x 67 monitor, its right edge is at 1920 - 160 - 32 = 1728 and its lower edge at 1080 - 67 -
    // 32 = 981.
    EXPECT_EQ(options.left(), real.width() - options.width() - monitor.width() - 32);
    EXPECT_EQ(options.top(), real.height() - options.height() - monitor.height() - 32);
}

// Where the rule's place lies off the screen (here the settings speak of a larger screen
// than the one the windows are on), the whole window is kept on the free part of it.
TEST_F(Program, FirstRunKeepsTheOptionsWindowOnTheScreen) {
    Start({1920, 1080});
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect options = OptionsOf(program)->frameGeometry();
    // A precondition of the case: the real screen must be clearly narrower than the 1920 pixels
    // the program was told, or nothing would have to be moved.
    ASSERT_GT(1920 - options.width(), area.right());
    EXPECT_TRUE(area.contains(options)) << options.x() << "," << options.y();
    // The window is moved only as far as needed, so it ends flush with the free area's right edge.
    EXPECT_EQ(options.right(), area.right());
}

// Hide on mouse-over waits while a menu is open: showing the window under the menu would
// close the menu.
TEST_F(Program, AnOpenMenuHoldsHidingOnMouseOver) {
    // The window covers x from 100 to 259 and y from 100 to 166, so the cursor position (500, 400)
    // used further down lies outside it.
    WriteIni("ScreenX=100\nScreenY=100\nScreenW=160\nScreenH=67\nHideOnMouseOver=TRUE\n");
    Start();
    ASSERT_TRUE(form().TimerWindow.IsActive());
    QCursor::setPos(window().frameGeometry().center());
    form().TimerWindowTimer();
    // The window must really be hidden here, or the check under the open menu would prove nothing.
    ASSERT_FALSE(window().isVisible()) << "the cursor rests on it";
    QCursor::setPos(500, 400);
    window().displaypopup->popup(QPoint(500, 400));
    // Makes sure that Qt counts the menu as open before the next tick is tried.
    ASSERT_EQ(QApplication::activePopupWidget(), window().displaypopup);
    form().TimerWindowTimer();
    EXPECT_FALSE(window().isVisible()) << "held while the menu is open";
    window().displaypopup->close();
    form().TimerWindowTimer();
    EXPECT_TRUE(window().isVisible()) << "the first tick after the menu closed";
}

TEST_F(Program, DefaultBoundsOnTwoScreens) {
    struct Case {
        brennix::ScreenSize screen;
        WindowBounds bounds;
    };
    // The expected sizes fit a twelfth of the screen's width and a sixteenth of its height,
    // rounded down, with 32 pixels left at the right and below. For 1366 x 768 that is 113 x 48,
    // at 1366 - 113 - 32 = 1221 and 768 - 48 - 32 = 688.
    for (const auto& c :
         {Case{{1920, 1080}, {1728, 981, 160, 67}}, Case{{1366, 768}, {1221, 688, 113, 48}}}) {
        TempDir caseDir;
        FakeScreen caseScreen(c.screen);
        TProgram p = QtProgram();
        StartProgram(TPlatform{.clock = clock,
                               .screen = caseScreen,
                               .settingsPath = caseDir.file("brennix.ini")},
                     p);
        EXPECT_EQ(p.Form1->OuterBounds(), c.bounds);
        EXPECT_EQ(QtImageOver(p.Form1->Display).size(), QSize(c.bounds.width, c.bounds.height));
        // The history is as wide as the screen, not as the small default picture.
        EXPECT_EQ(p.Form1->HistoryWidth, c.screen.width);
        EXPECT_EQ(p.Form1->Timer1.Interval(), 1000);
    }
}

TEST_F(Program, SizeLimitsAndHistoryWidth) {
    Start({1366, 768});
    // Far above the limit in both directions, so width and height are both cut: 1366 + 2 and 768 +
    // 2.
    window().resize(4000, 4000);
    EXPECT_EQ(window().size(), QSize(1368, 770)) << "at most the screen + 2";
    EXPECT_EQ(form().HistoryWidth, 1368) << "a picture wider than the screen widens the walk";
    window().resize(2, 2);
    EXPECT_EQ(window().size(), QSize(8, 8)) << "at least 8 x 8";
    // Once the picture is narrow again, the width falls back to the screen's and does not stay at
    // 1368.
    EXPECT_EQ(form().HistoryWidth, 1366);
}

TEST_F(Program, PaintCopiesOnlyACompletePicture) {
    Start();
    // Waits until the window is really on the screen, so the grabs below do not race with its
    // first showing.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
    EXPECT_TRUE(form().bdrawn) << "start-up draws a complete first frame";
    form().bdrawn = false; // as before the first complete frame
    // Qt does not fill the window before a paint: the paint itself shows the window's
    // background until there is a picture.
    const QColor background = window().grab().toImage().pixelColor(5, 5);
    EXPECT_EQ(background, window().palette().window().color());
    // A colour found nowhere else in the test: seeing it in a grab proves that the picture was
    // copied, and not seeing it proves that the paint held it back.
    form().Display.Fill(0xFFFF0000u);
    EXPECT_EQ(window().grab().toImage().pixelColor(5, 5), background) << "not drawn yet";
    form().bdrawn = true;
    EXPECT_EQ(window().grab().toImage().pixelColor(5, 5), QColor(255, 0, 0));
    // Drops the start-up steps, so that the comparison below sees only what the resize causes.
    steps.clear();
    window().resize(200, 80);
    EXPECT_EQ(QtImageOver(form().Display).size(), QSize(200, 80));
    // The new picture gets its palettes and a complete frame at once, not at the next tick
    // (the start-up frame outlines the whole picture in the label colour), and that frame
    // is what the window shows.
    EXPECT_EQ(steps, (std::vector<std::string>{"MakeShadedPalettes", "DrawGraph"}));
    // Must hold before the last grab, because a paint without a complete picture shows the
    // background.
    ASSERT_TRUE(form().bdrawn);
    const auto outline = form().Display.Pixel(0, 0);
    EXPECT_NE(outline, 0xFFFF0000u);
    // The last pixel of a 200 x 80 picture. Together with (0, 0) it shows that the outline reaches
    // opposite corners of the new size.
    EXPECT_EQ(form().Display.Pixel(199, 79), outline);
    // QImage compares formats as well as pixels, so the grab is first brought to the one expected
    // of the picture.
    EXPECT_EQ(window().grab().toImage().convertToFormat(QImage::Format_RGB32),
              QtImageOver(form().Display));
}

TEST_F(Program, TickSamplesThenDraws) {
    Start();
    steps.clear();
    form().Timer1Timer();
    EXPECT_EQ(steps, (std::vector<std::string>{"UpdateInterfaces", "DrawGraph"}));
}

TEST_F(Program, EveryClosePathSavesAndEndsTheProgram) {
    // The actions are plain function pointers, so their lambdas capture nothing and get the form
    // and the window as parameters, even where one of them is not used.
    struct Case {
        const char* name;
        void (*close)(TForm1&, TQtMonitorWindow&);
        bool closes;
    };
    const Case cases[] = {
        {"window close",
         []([[maybe_unused]] TForm1& f, [[maybe_unused]] TQtMonitorWindow& w) { w.close(); }, true},
        {"Alt+X",
         []([[maybe_unused]] TForm1& f, [[maybe_unused]] TQtMonitorWindow& w) {
             f.FormKeyUp(Qt::Key_X, brennix::kAlt);
         },
         true},
        {"Ctrl+X",
         []([[maybe_unused]] TForm1& f, [[maybe_unused]] TQtMonitorWindow& w) {
             f.FormKeyUp(Qt::Key_X, brennix::kCtrl);
         },
         true},
        {"Ctrl released first",
         []([[maybe_unused]] TForm1& f, [[maybe_unused]] TQtMonitorWindow& w) {
             // The modifier is present at the press but gone at the release. The chord must still
             // close the program, so looking at the release alone would not be enough.
             QTest::keyPress(&w, Qt::Key_X, Qt::ControlModifier);
             QTest::keyRelease(&w, Qt::Key_X, Qt::NoModifier);
         },
         true},
        {"Alt released before X, as tools send a chord",
         []([[maybe_unused]] TForm1& f, [[maybe_unused]] TQtMonitorWindow& w) {
             // The modifier has key events of its own here, and its release arrives between the
             // press and the release of X.
             QTest::keyPress(&w, Qt::Key_Alt, Qt::AltModifier);
             QTest::keyPress(&w, Qt::Key_X, Qt::AltModifier);
             QTest::keyRelease(&w, Qt::Key_Alt, Qt::NoModifier);
             QTest::keyRelease(&w, Qt::Key_X, Qt::NoModifier);
         },
         true},
        {"Shift released before X",
         []([[maybe_unused]] TForm1& f, [[maybe_unused]] TQtMonitorWindow& w) {
             // The counterpart to the case above: the same order of events with Shift must not
             // close the program.
             QTest::keyPress(&w, Qt::Key_Shift, Qt::ShiftModifier);
             QTest::keyPress(&w, Qt::Key_X, Qt::ShiftModifier);
             QTest::keyRelease(&w, Qt::Key_Shift, Qt::NoModifier);
             QTest::keyRelease(&w, Qt::Key_X, Qt::NoModifier);
         },
         false},
        {"session end",
         []([[maybe_unused]] TForm1& f, [[maybe_unused]] TQtMonitorWindow& w) {
             // The query alone must already save and stop the program, since this case sends no
             // second message.
             EXPECT_EQ(f.WMQueryEndSession(), 1);
         },
         true},
        {"session end, both messages",
         []([[maybe_unused]] TForm1& f, [[maybe_unused]] TQtMonitorWindow& w) {
             EXPECT_EQ(f.WMQueryEndSession(), 1);
             EXPECT_EQ(f.WMEndSession(), 1);
         },
         true},
        {"X alone",
         []([[maybe_unused]] TForm1& f, [[maybe_unused]] TQtMonitorWindow& w) {
             f.FormKeyUp(Qt::Key_X, 0);
         },
         false},
        {"Shift+X",
         []([[maybe_unused]] TForm1& f, [[maybe_unused]] TQtMonitorWindow& w) {
             f.FormKeyUp(Qt::Key_X, brennix::kShift);
         },
         false},
    };
    for (const auto& c : cases) {
        TempDir caseDir;
        TProgram p = QtProgram();
        std::vector<std::string> trace;
        StartProgram(TPlatform{.clock = clock,
                               .screen = screen,
                               .settingsPath = caseDir.file("brennix.ini"),
                               .trace = [&trace](std::string_view s) { trace.emplace_back(s); }},
                     p);
        // Clears the start-up steps, so that a config_write found below comes from the close.
        trace.clear();
        c.close(*p.Form1, QtWindow(p));
        const bool saved = std::find(trace.begin(), trace.end(), "config_write") != trace.end();
        EXPECT_EQ(saved, c.closes) << c.name;
        EXPECT_EQ(p.Form1->Timer1.IsActive(), !c.closes) << c.name;
        std::string text;
        // The folder starts out empty, so whether the file can be read tells whether closing wrote
        // it. For the keys that must not close, it also shows that nothing was saved.
        EXPECT_EQ(brennix::ReadWholeFile(caseDir.file("brennix.ini"), text), c.closes) << c.name;
        if (c.closes) {
            // A saved file must hold the complete set of keys, including those still at their
            // defaults.
            for (const auto key : brennix::SettingsKeyOrder()) {
                EXPECT_TRUE(ProfileFile(text).HasKey("Brennix", key)) << c.name << " " << key;
            }
            EXPECT_TRUE(p.Form1->TrayBitmap.IsNull());
        }
    }
}

TEST_F(Program, ClosingTwiceStoresTheSameValues) {
    Start();
    form().WSessDLCurr = 1000;
    // This is 4294967000. With the session's 1000 bytes the total becomes 4294968000, which no
    // longer fits in 32 bits.
    form().TotDL = (1ull << 32) - 296;
    form().FormClose();
    const auto first = IniText();
    // If the session were added again, the total would be 4294969000 and the two texts would
    // differ.
    form().FormClose();
    EXPECT_EQ(IniText(), first);
    EXPECT_NE(first.find("TotalBytesDL=4294968000\n"), std::string::npos)
        << "64-bit totals, and the session is not counted twice";
}

TEST_F(Program, ClosingMovesAWindowBackFromBeyondTheTopLeft) {
    Start();
    // Negative in both directions, so left and top must each be corrected. The window itself
    // moves, not just the stored values.
    form().SetOuterBounds({-100, -20, 160, 67});
    form().config_write();
    EXPECT_EQ(form().OuterBounds().left, 0);
    EXPECT_EQ(form().OuterBounds().top, 0);
    EXPECT_NE(IniText().find("ScreenX=0\nScreenY=0\n"), std::string::npos);
}

TEST_F(Program, StoredSettingsComeBack) {
    // Each value checks a conversion: the interval of 0 is raised to 250, half of 255 is rounded
    // down to 127, and 5000000000 needs more than 32 bits.
    WriteIni("ScreenX=100\nScreenY=200\nScreenW=300\nScreenH=90\nUpdateInterval=0\n"
             "Transparency=50\nHideOnMouseOver=TRUE\nTotalBytesUL=5000000000\n");
    Start();
    EXPECT_EQ(form().OuterBounds(), (WindowBounds{100, 200, 300, 90}));
    EXPECT_EQ(form().Timer1.Interval(), 250) << "an interval of 0 would never tick";
    EXPECT_EQ(form().AlphaBlendValue, 127);
    EXPECT_TRUE(form().AlphaBlend);
    EXPECT_TRUE(form().TimerWindow.IsActive());
    EXPECT_EQ(form().TotUL, 5000000000ull);
}

TEST_F(Program, GarbageSettingsStartWithDefaultsAndAreRewrittenClean) {
    ASSERT_TRUE(brennix::WriteFileAtomically(ini(), std::string("\x00\x01\xff[Brennix\n=x\n[", 13) +
                                                        "Brennix]\nColorBG=#zz\nPixelWidth=-9\n"));
    Start();
    EXPECT_EQ(form().ColBG, 0x303030u);
    EXPECT_EQ(form().PixelWidth, 1);
    window().close();
    TSettingsFields back;
    brennix::StoredValues stored;
    // Reads the file back through the program's own reader, so the test covers what the next start
    // would get and not only the text.
    brennix::ReadSettings(ProfileFile(IniText()), screen.PrimarySize(), back, stored);
    EXPECT_EQ(back.ColBG, 0x303030u);
    // These are the default bounds for 1920 x 1080, so no damaged position or size has been
    // carried along.
    EXPECT_EQ(stored.bounds, (WindowBounds{1728, 981, 160, 67}));
    EXPECT_NE(IniText().find("ColorBG=$00303030\n"), std::string::npos);
}

TEST_F(Program, AFolderThatCannotBeWrittenIsNoError) {
    // /proc refuses new files even to root.
    TProgram p = QtProgram();
    StartProgram(
        TPlatform{.clock = clock, .screen = screen, .settingsPath = "/proc/brennix/brennix.ini"},
        p);
    EXPECT_EQ(p.Form1->IniFileName, "/proc/brennix/brennix.ini");
    EXPECT_TRUE(p.Form1->showoptions);
    // The save cannot succeed here, but closing must go through all the same and stop the sampling
    // timer.
    QtWindow(p).close();
    EXPECT_FALSE(p.Form1->Timer1.IsActive());
}

TEST(SettingsFileLocation, AnUnknownExecutableFallsBackToTheApplicationPath) {
    // The test program's folder in the build tree is writable, so the file is kept beside it.
    const std::string beside = (QCoreApplication::applicationDirPath() + "/" +
                                QCoreApplication::applicationName() + ".ini")
                                   .toStdString();
    EXPECT_EQ(LocateSettingsFile(""), beside);
    // An explicit executable path must lead to the same file as the fallback: the executable's own
    // path with .ini added.
    EXPECT_EQ(LocateSettingsFile(QCoreApplication::applicationFilePath().toStdString()), beside);
    // A folder that cannot be written sends the file to the user's configuration folder.
    EXPECT_NE(LocateSettingsFile("/proc/brennix"), "/proc/brennix.ini");
}

} // namespace
